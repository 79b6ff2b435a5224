/*
 * Supplies what a display inherits when it overrides nothing: the standard library's clocks, a
 * desktop made of the one screen ScreenSize reports, and refusals for popup surfaces and system
 * dialogs.
 */
#include <brix/windows/Display.h>

#include <chrono>
#include <ctime>

#include <brix/base/Os.h>

namespace win {

std::uint64_t Display::MonotonicMs() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WallClock Display::LocalTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  const std::tm tm = os::LocalTime(system_clock::to_time_t(now));
  // Taken from the same reading as the seconds: a second now() could already lie in the next one.
  int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
          tm.tm_hour,        tm.tm_min,     tm.tm_sec,  ms};
}

RECT Display::VirtualScreen() {
  const SIZE s = ScreenSize();
  return {0, 0, s.cx, s.cy};
}

bool Display::SupportsKind(SurfaceKind kind) { return kind == SurfaceKind::Toplevel; }

int Display::SurfaceScale(SurfaceId) { return 120; }

std::optional<int> Display::SystemMessageBox(SurfaceId, const std::string&, const std::string&,
                                             UINT) {
  return std::nullopt;
}

std::optional<int> Display::SystemPopupMenu(SurfaceId, const std::vector<SystemMenuItem>&, POINT,
                                            UINT) {
  return std::nullopt;
}

}  // namespace win
