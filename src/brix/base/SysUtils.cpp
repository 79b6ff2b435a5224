#include <brix/base/SysUtils.h>

#ifndef _WIN32
#include <signal.h>
#endif

#include <cstdarg>
#include <cstdio>

AnsiString Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  AnsiString out;
  if (n > 0) {
    out.resize(std::size_t(n));
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  }
  va_end(args);
  return out;
}

void Abort() { throw EAbort(""); }

void WriteErrorLine(const char* caption, const char* text) noexcept {
#ifdef _WIN32
  // Windows has no SIGPIPE: a write to a closed pipe fails, and that is all.
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  std::fflush(stderr);
#else
  // SIGPIPE is ignored for the write alone; the program's own disposition
  // comes back afterwards.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  const bool swapped = sigaction(SIGPIPE, &ignore, &old) == 0;
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  std::fflush(stderr);
  if (swapped) sigaction(SIGPIPE, &old, nullptr);
#endif
}
