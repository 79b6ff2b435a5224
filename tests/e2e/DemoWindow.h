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

// WM_NORMAL_HINTS as the window manager reads them.
struct DemoSizeHints {
  bool HasMin = false;  // PMinSize
  SIZE Min;
  bool HasMax = false;  // PMaxSize
  SIZE Max;
};

// Where the child runs: its display (empty: DISPLAY), its standard error
// (-1: the test's own) and what starts it: Wrapper's words come before the
// program's path (e.g. a shell that sets a limit and execs "$0"),
// Arguments after it; its standard output (-1: the test's own).
struct DemoLaunch {
  std::string Display;
  int StderrFd = -1;
  std::vector<std::string> Wrapper;
  int StdoutFd = -1;
  std::vector<std::string> Arguments;
};

class DemoWindow {
 public:
  // Starts Program and waits up to TimeoutMs for its top-level window with
  // this title to be mapped. Null (with the child stopped) when none came.
  static std::unique_ptr<DemoWindow> Start(const std::string& Program, const std::string& Title,
                                           int TimeoutMs, const DemoLaunch& Launch = {});
  // Starts Program without waiting for a window; null when it cannot start.
  static std::unique_ptr<DemoWindow> Launch(const std::string& Program,
                                            const DemoLaunch& Launch = {});
  // Waits up to TimeoutMs for a mapped top-level window of the child with
  // this title, or for the child to end; 0 when none came. The first one
  // found becomes the window the calls below act on by default.
  unsigned long WaitForWindow(const std::string& Title, int TimeoutMs);
  // Kills the child if it still runs.
  ~DemoWindow();

  DemoWindow(const DemoWindow&) = delete;
  DemoWindow& operator=(const DemoWindow&) = delete;

  // The window's client area in screen coordinates (Which: another of
  // the child's windows, 0 for the main one).
  RECT Geometry(unsigned long Which = 0);
  SIZE ScreenSize();
  DemoImage Capture(unsigned long Which = 0);
  DemoSizeHints NormalHints();
  // What the window manager's close button does: WM_DELETE_WINDOW.
  void RequestClose(unsigned long Which = 0);
  // What another client (or a window manager) may do: resizes the window.
  void Resize(int Width, int Height);
  // What another client may do: destroys the window under the program.
  void DestroyFromOutside();
  // Closes the test's own connection, before the server goes away under it
  // (Xlib would end the test on the next call).
  void Disconnect();
  // The child's exit status once it has ended within TimeoutMs, as a shell
  // reports it (128 + the signal when one killed it).
  std::optional<int> WaitForExit(int TimeoutMs);

 private:
  DemoWindow(void* Connection, pid_t Child) : FDpy(Connection), FChild(Child) {}
  unsigned long FindMapped(const std::string& Title);

  void* FDpy;
  pid_t FChild;
  unsigned long FXid = 0;
  bool FReaped = false;
  std::optional<int> FStatus;
};

// Polls Condition every 20 ms until it holds or TimeoutMs have passed.
bool PollUntil(int TimeoutMs, const std::function<bool()>& Condition);

// Runs an xdotool command line and waits for it; false when it failed.
bool Xdotool(const std::string& Arguments);
