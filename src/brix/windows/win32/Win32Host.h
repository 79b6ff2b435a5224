// The system's windows, seen through plain types only. The system's headers
// declare many of the names our headers declare (HWND, RECT, SendMessageA,
// ...), so Win32Host.cpp includes only theirs and Win32Display.cpp only ours;
// this interface between them uses neither.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace win::host {

/// A rectangle: left and top inside, right and bottom just outside.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

/// What happened to a host window; the kinds mirror the seam's events.
struct Event {
  enum Kind {
    Exposed,
    Configured,
    StateChanged,
    PointerMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    CloseRequested,
    Destroyed,
    ScaleChanged  ///< scale120 and box (the client area on screen) are the new ones
  };
  Kind kind = Exposed;
  std::uint32_t surface = 0;
  int x = 0, y = 0;              ///< client coordinates
  int screenX = 0, screenY = 0;  ///< screen coordinates
  Box box;                       ///< Exposed: client area; Configured: client area on screen
  int button = 0;                ///< 1 left, 2 right, 3 middle
  unsigned vk = 0;
  char32_t ch = 0;
  int state = 1;  ///< StateChanged: 1 normal, 2 maximised, 3 minimised
  std::uint64_t time = 0;
  /// The window's device scale when the event was made, in 120ths: the
  /// display converts the event's pixels with it.
  int scale120 = 120;
};

/// The rule between logical and device pixels (gfx::ToDevice and
/// gfx::ToLogical), handed in by the display: the host carries a window's
/// device sizes over to a new scale with it, and snaps sizes the user drags
/// to whole logical pixels.
struct ScaleRule {
  int (*toDevice)(int logical, int scale120) = nullptr;
  int (*toLogical)(int device, int scale120) = nullptr;
};

/// How a new host window looks.
struct WindowParams {
  Box client;  ///< screen coordinates
  std::string title;
  bool resizable = true;
  bool decorated = true;
  std::uint32_t owner = 0;
  /// A hint: a frameless popup of its owner that is never activated and that
  /// the pointer passes through.
  bool tooltip = false;
  /// The device scale `client` was reckoned at (0: the system's).
  int scale120 = 0;
};

/// One entry of a system popup menu (Host::TrackMenu).
struct MenuEntry {
  std::string caption;   ///< UTF-8, `&` before the mnemonic
  std::string shortCut;  ///< UTF-8, shown after a tab; empty for none
  int id = 0;
  bool separator = false;
  bool checked = false;
  bool radio = false;
  bool enabled = true;
  bool isDefault = false;
  std::vector<MenuEntry> submenu;
};

/// Memory the system would not give for a window's pixels (its DIB section,
/// or an icon's): what() says which call failed, in the system's words.
/// Nothing was written, and the window shows what it showed before.
struct OutOfMemory : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The real top-level windows of one process: one per surface id, each
/// painted from a DIB section that holds what was last presented.
///
/// Every pixel the host takes and gives is a device pixel of the system's.
/// A program whose manifest declares per-monitor awareness (and that the
/// system runs so) gets each window's own scale from the system (its DPI
/// over 96) and WM_DPICHANGED; any other program, and any host made without
/// a rule, has scale 120 everywhere, as the system scales such programs
/// itself.
class Host {
 public:
  explicit Host(const ScaleRule& rule = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void Create(std::uint32_t id, const WindowParams& params);
  void Destroy(std::uint32_t id);
  /// Copies `area` of a top-down 0xAARRGGBB image into the window's DIB
  /// section and shows it. Raises OutOfMemory when the section for that size
  /// cannot be had, once: later presents at that size do nothing, until
  /// another size is tried.
  void Present(std::uint32_t id, const std::uint32_t* pixels, int width, int height,
               const Box& area);
  void SetTitle(std::uint32_t id, const std::string& utf8);
  /// Straight-alpha ARGB pixels; width 0 removes the icon. Raises
  /// OutOfMemory when the icon cannot be made (the old one stays).
  void SetIcon(std::uint32_t id, const std::uint32_t* argb, int width, int height);
  /// The pointer shape over the window: a win::CursorKind value.
  void SetCursor(std::uint32_t id, int shape);
  /// Client sizes; a maximum of 0 or less is no limit.
  void SetSizeLimits(std::uint32_t id, int minWidth, int minHeight, int maxWidth, int maxHeight);
  /// 0 hidden, 1 normal, 2 maximised, 3 minimised.
  void SetShowState(std::uint32_t id, int state);
  void SetBounds(std::uint32_t id, const Box& client);

  /// The next event, waiting up to timeoutMs (negative: without limit).
  bool Next(Event& event, int timeoutMs);

  void Grab(std::uint32_t id);
  void Ungrab();
  /// Runs the system's own sizing loop on the window from `edge` (1..8, as
  /// the WMSZ_ values) until the user lets go; `serve` runs every few
  /// milliseconds and after each size change, with the events the loop
  /// produces queued for Next (which then reads no system messages).
  void RunSizeLoop(std::uint32_t id, int edge, const std::function<void()>& serve);
  bool AnyButtonDown() const;

  /// The window's device scale now, in 120ths (120 for an unknown window).
  int Scale(std::uint32_t id) const;
  /// The scale of the system's own DPI (the primary monitor's), for the
  /// screen's measures and for windows yet to be made.
  int SystemScale() const;
  /// Whether the program takes part in per-monitor scaling (see above).
  bool PerMonitor() const;

  int ScreenWidth() const;
  int ScreenHeight() const;
  /// The virtual screen: the rectangle that holds every monitor.
  Box VirtualScreen() const;
  /// The local date and time as the system keeps it (weekday 0 = Sunday).
  struct Time {
    int year, month, day, weekday, hour, minute, second, millisecond;
  };
  Time LocalTime() const;
  /// The show command the process was started with (SW_ values).
  int StartupShowCommand() const;
  /// The system's message box, owned by the window of `owner` (0: none),
  /// with `serve` run from within it as in RunSizeLoop; returns the ID of
  /// the button that closed it.
  int ShowMessageBox(std::uint32_t owner, const std::string& text, const std::string& caption,
                     unsigned type, const std::function<void()>& serve);
  /// The system's popup menu of `entries` at screen (x, y), aligned as
  /// `alignment` says (TPM_LEFTALIGN, TPM_CENTERALIGN or TPM_RIGHTALIGN),
  /// owned by the window of `owner` (0 or unknown: the first window there
  /// is), with `serve` run from within it as in RunSizeLoop. Returns the id
  /// of the entry chosen, 0 when none was (at once when there is no entry).
  int TrackMenu(std::uint32_t owner, const std::vector<MenuEntry>& entries, int x, int y,
                unsigned alignment, const std::function<void()>& serve);

  /// Asked when the system wants an object of a window (WM_GETOBJECT, with
  /// the window's surface and the system's window): the answer, or nothing
  /// to leave the request to the system.
  using ObjectRequest = std::function<std::optional<std::intptr_t>(
      std::uint32_t id, void* window, std::uintptr_t wParam, std::intptr_t lParam)>;
  void SetObjectRequestHandler(ObjectRequest handler);
  /// The system's window (an HWND) of a surface; null when there is none.
  void* SystemWindow(std::uint32_t id) const;

  /// For the Win32 display's test: while set, every DIB section comes back
  /// as the system's does when the address space is used up near its end
  /// (a handle, but no pixels).
  static void FailDibSectionsForTest(bool fail);

  struct Impl;

 private:
  std::unique_ptr<Impl> FImpl;
};

}  // namespace win::host
