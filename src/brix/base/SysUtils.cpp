/*
 * Formats in two passes, one to measure and one to write, and raises the silent exception.
 */
#include <brix/base/SysUtils.h>

#include <cstdarg>
#include <cstdio>

AnsiString Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the write.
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

// WriteErrorLine is the system's: base/posix/Os.cpp, base/win32/Os.cpp.
