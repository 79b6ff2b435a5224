#!/usr/bin/env bash
# Checks the installed headers as a program meets them: each compiles alone
# (with -I, not as a system header) and without a warning under strict flags,
# with GCC and clang, and what the common accessors hand out can be used
# with the one header that declares them.
# Usage: scripts/check-headers.sh PREFIX
set -euo pipefail
prefix=${1:?usage: check-headers.sh PREFIX}
include="$prefix/include"
[ -d "$include/brix" ] || { echo "check-headers: no headers in $include/brix" >&2; exit 1; }
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror
       -fsyntax-only -I"$include" -x c++ -)

# Compiles the code on standard input with $cxx; $1 names it in errors.
compile() {
  local out
  if ! out=$("$cxx" "${flags[@]}" 2>&1); then
    printf '%s (%s):\n%s\n' "$1" "$cxx" "$out" >&2
    return 1
  fi
}

mapfile -t headers < <(cd "$include" && find brix -name '*.h' | sort)
[ "${#headers[@]}" -gt 0 ] || { echo "check-headers: no headers found" >&2; exit 1; }

# Accessor chains: header, then a function body that uses what it hands out.
uses=(
  'brix/vcl/Canvas.h|void f(TCanvas* c) { c->Font()->SetName("Sans"); }'
  'brix/vcl/CustomControl.h|void f(TCustomControl* c) { c->Canvas()->Font()->SetSize(9); }'
  'brix/vcl/Control.h|void f(TControl* c) { c->Font()->SetName("Sans"); c->Constraints()->SetMinHeight(1); (void)c->PopupMenu()->Items(); }'
  'brix/vcl/Form.h|void f(TForm* f) { (void)f->Icon()->Empty(); }'
  'brix/vcl/Bitmap.h|void f(TBitmap* b) { b->Canvas()->FillRect(RECT{0, 0, 1, 1}); }'
  'brix/vcl/Picture.h|void f(TPicture* p) { p->Bitmap()->SetSize(1, 1); (void)p->Icon()->Empty(); }'
  'brix/components/BrixStatusBar.h|void f(TBrixStatusBar* b) { b->MainBitmap()->LoadFromFile("x.bmp"); b->Panels()->Add()->Picture()->LoadFromFile("x.ico"); }'
)

# Every check with one compiler; the status says whether all passed.
check_with() {
  local cxx="$1" failed=0 h use
  for h in "${headers[@]}"; do
    printf '#include <%s>\n' "$h" | compile "$h alone" || failed=1
  done
  for use in "${uses[@]}"; do
    printf '#include <%s>\n%s\n' "${use%%|*}" "${use#*|}" | compile "${use%%|*} used alone" ||
      failed=1
  done
  return "$failed"
}

# The two compilers at once.
check_with g++ & gcc_job=$!
status=0
check_with clang++ || status=1
wait "$gcc_job" || status=1
[ "$status" = 0 ] || { echo "check-headers: the installed headers above do not stand alone" >&2; exit 1; }
echo "check-headers: ${#headers[@]} headers compile alone and cleanly with GCC and clang"
