// The real demo program in a child process, seen from outside through a
// connection of our own to the same X server: its window, its pixels, its
// exit status.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <brix/base/WinTypes.h>

// A snapshot of a window's pixels, 0x00RRGGBB.
struct DemoImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  std::uint32_t At(int X, int Y) const { return Pixels[std::size_t(Y) * Width + X]; }
};

class DemoWindow {
 public:
  // Starts Program and waits up to TimeoutMs for its top-level window with
  // this title to be mapped. Null (with the child stopped) when none came.
  static std::unique_ptr<DemoWindow> Start(const std::string& Program, const std::string& Title,
                                           int TimeoutMs);
  // Kills the child if it still runs.
  ~DemoWindow();

  DemoWindow(const DemoWindow&) = delete;
  DemoWindow& operator=(const DemoWindow&) = delete;

  // The window's client area in screen coordinates.
  RECT Geometry();
  SIZE ScreenSize();
  DemoImage Capture();
  // What the window manager's close button does: WM_DELETE_WINDOW.
  void RequestClose();
  // The child's exit status once it has ended within TimeoutMs; -1 when it
  // was killed by a signal.
  std::optional<int> WaitForExit(int TimeoutMs);

 private:
  DemoWindow(void* Connection, pid_t Child) : FDpy(Connection), FChild(Child) {}
  unsigned long FindMapped(const std::string& Title);

  void* FDpy;
  pid_t FChild;
  unsigned long FXid = 0;
  bool FReaped = false;
};

// Polls Condition every 20 ms until it holds or TimeoutMs have passed.
bool PollUntil(int TimeoutMs, const std::function<bool()>& Condition);

// Runs an xdotool command line and waits for it; false when it failed.
bool Xdotool(const std::string& Arguments);
