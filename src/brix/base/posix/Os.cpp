#include <brix/base/Os.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include <brix/base/SysUtils.h>

namespace os {

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Asked once: the program's file does not change while it runs.
std::string ExecutablePath() {
  static const std::string path = [] {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return std::string(buffer, std::size_t(n));
    return std::string(program_invocation_name ? program_invocation_name : "");
  }();
  return path;
}

const char* PathSeparators() { return "/"; }

}  // namespace os

void WriteErrorLine(const char* caption, const char* text) noexcept {
  // SIGPIPE is ignored for the write alone; the program's own disposition
  // comes back afterwards.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  const bool swapped = sigaction(SIGPIPE, &ignore, &old) == 0;
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  // Flushed before the old disposition returns, so that buffered bytes also go out while SIGPIPE
  // is ignored.
  std::fflush(stderr);
  if (swapped) sigaction(SIGPIPE, &old, nullptr);
}
