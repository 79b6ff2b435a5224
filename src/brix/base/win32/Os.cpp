// Includes no system header beyond the C runtime's: <windows.h> clashes with
// the library's names.
#include <brix/base/Os.h>

#include <cstdio>
#include <cstdlib>

#include <brix/base/SysUtils.h>

namespace os {

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

// The C runtime's copy of the program's full path.
std::string ExecutablePath() { return _pgmptr ? _pgmptr : ""; }

const char* PathSeparators() { return "/\\"; }

}  // namespace os

void WriteErrorLine(const char* caption, const char* text) noexcept {
  // Windows has no SIGPIPE: a write to a closed pipe fails, and that is all.
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  std::fflush(stderr);
}
