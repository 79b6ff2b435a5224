// What the Wayland end-to-end tests see of a compositor from outside:
// child processes, screenshots (grim on sway, weston-screenshooter on
// weston), sway's window tree, and the virtual pointer helper. Everything
// runs under scripts/with-wayland.sh, which sets the environment read here.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wltest {

// Pixels 0x00RRGGBB, row by row.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  std::uint32_t At(int X, int Y) const { return Pixels[std::size_t(Y) * Width + X]; }
  // The part at (X, Y) of this size; the caller keeps it inside.
  Image Crop(int X, int Y, int W, int H) const;
};

struct Box {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const Box&) const = default;
};

// "sway" or "weston": the compositor with-wayland.sh started, empty outside it.
std::string Compositor();

// Runs a command line through sh and returns its standard output, or
// nothing when it failed.
std::optional<std::string> Run(const std::string& CommandLine);

// The whole output, with the pointer's image when WithCursor (grim -c; sway's
// headless output draws it into every screenshot anyway), in the output's
// own pixels; on sway, Output names one of several (grim -o), empty for the
// first. Empty (Width 0) when the screenshot tool failed.
Image Screenshot(bool WithCursor = false, const std::string& Output = {});

// An output of sway's that is enabled: its name, where it lies in the
// layout (logical pixels) and its scale.
struct SwayOutput {
  std::string Name;
  Box Rect;
  double Scale = 1;
};
std::vector<SwayOutput> SwayOutputs();

// A top-level window in sway's tree, found by its app_id (and its title,
// unless that is empty).
struct SwayWindow {
  std::string Title;
  std::string AppId;
  bool Floating = false;
  bool Focused = false;  // it has the seat's keyboard focus
  std::string Border;    // "normal": sway draws the frame; "csd": the client does
  Box Client;            // the client area in output coordinates
};
std::optional<SwayWindow> FindSwayWindow(const std::string& AppId, const std::string& Title = {});
// Runs a sway command (swaymsg); false when sway refused it.
bool SwayCommand(const std::string& Command);

// Polls Condition every 50 ms until it holds or TimeoutMs have passed.
bool PollUntil(int TimeoutMs, const std::function<bool()>& Condition);

// A program in a child process (found through PATH), its standard output and
// error kept in files, with the test's environment and Env's "NAME=value"
// entries.
class Child {
 public:
  explicit Child(const std::vector<std::string>& Argv, const std::vector<std::string>& Env = {});
  // Stops the child if it still runs: SIGTERM, then SIGKILL after 2 s.
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }
  // Its exit status once it has ended within TimeoutMs, as a shell reports it
  // (128 + the signal when one killed it).
  std::optional<int> WaitForExit(int TimeoutMs);
  std::string Stderr() const;
  std::string Stdout() const;

 private:
  pid_t FPid = -1;
  std::string FStderrPath;
  std::string FStdoutPath;
  bool FReaped = false;
};

// A weston nested in sway (scripts/with-wayland.sh weston --nested, an
// output of Size, "WxH"), running for as long as this lives. The virtual
// pointer reaches it through sway.
class NestedWeston {
 public:
  explicit NestedWeston(const std::string& Size);
  // Whether it answers; its launcher's error output when it does not.
  bool Started() const { return FEnv.size() == 2; }
  std::string Stderr() const { return FLauncher.Stderr(); }
  // The environment a client of it runs with ("NAME=value").
  const std::vector<std::string>& Env() const { return FEnv; }
  // Its own output (weston-screenshooter); empty when that failed.
  Image Screenshot() const;

 private:
  std::string FEnvFile;  // where the launcher writes Env
  Child FLauncher;
  std::vector<std::string> FEnv;
};

// The virtual pointer helper (sway): one device for the whole test. It is
// parked when the test ends.
class VirtualPointer {
 public:
  explicit VirtualPointer(const std::string& Helper);
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  bool Started() const { return FPid > 0; }
  // Each returns once the compositor has the event; false on an error.
  bool MoveTo(int X, int Y);
  bool MoveBy(int Dx, int Dy);
  // Button is an evdev code (linux/input-event-codes.h): BTN_LEFT unless given.
  bool Press(int Button = kLeftButton);
  bool Release(int Button = kLeftButton);
  static constexpr int kLeftButton = 0x110;
  static constexpr int kRightButton = 0x111;
  // To the output's top-left corner, where the tests put no window: sway's
  // headless output draws the pointer into every screenshot.
  bool Park() { return MoveTo(0, 0); }

 private:
  bool Send(const std::string& Line);
  pid_t FPid = -1;
  int FIn = -1;
  int FOut = -1;
};

// A cursor image of the user's theme (the default one, 24 px), as the
// client loads it: ARGB pixels and its hotspot. Empty when the theme has no
// such cursor.
struct CursorImage {
  Image Argb;
  int HotX = 0, HotY = 0;
};
CursorImage LoadThemeCursor(const std::string& Name);

// How well the pixels that differ between a screenshot with the pointer at
// (X, Y) and one without it there match Cursor's opaque pixels placed at its
// hotspot: the share of the cursor's area (opaque or transparent) on which
// they agree, 0 to 1.
double CursorMatch(const Image& With, const Image& Without, int X, int Y,
                   const CursorImage& Cursor);

}  // namespace wltest
