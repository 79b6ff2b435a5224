# Checks of a running program's bar against the skin's background image,
# for the install check and the Windows check. Source it, then call
# skin_column once and check_bar for each program; both are exported, so a
# `bash -c` on a private X server (scripts/with-xvfb.sh) can call them.

# A column of an image (ImageMagick's operators after the file) as
# "#RRGGBB" lines, top to bottom.
column_of() { convert "$@" -depth 8 txt:- | awk 'NR > 1 { print $3 }' | cut -c1-7; }

# The background image's 22 rows, into brix_bar_expected.
skin_column() {
  brix_bar_expected=$(column_of "$1")
  [ "$(wc -l <<<"$brix_bar_expected")" -eq 22 ] ||
    { echo "$1 is not 22 rows high" >&2; return 1; }
  export brix_bar_expected
}

# check_bar TITLE COLUMN COMMAND...: runs the command, waits (20 s at most)
# for its window by title, and checks that the bar's column COLUMN, where
# nothing is drawn on it, shows the background image. The window is the
# client area alone (no window manager).
check_bar() {
  local title="$1" x="$2" window= pid got= height shot
  shift 2
  shot=$(mktemp --suffix=.png)
  "$@" & pid=$!
  for _ in $(seq 1 200); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null || true
    rm -f "$shot"
    echo "$*: no window \"$title\"" >&2
    return 1
  fi
  for _ in $(seq 1 50); do
    import -window "$window" "$shot"
    height=$(identify -format %h "$shot")
    got=$(column_of "$shot" -crop "1x22+$x+$((height - 22))" +repage)
    [ "$got" = "$brix_bar_expected" ] && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" || true
  rm -f "$shot"
  if [ "$got" != "$brix_bar_expected" ]; then
    echo "$*: the bar's column $x shows" $got "instead of the background" $brix_bar_expected >&2
    return 1
  fi
  echo "$*: bar drawn from the skin"
}

export -f column_of check_bar
