/// @file
/// The seam between the window system and whatever shows its windows. One
/// display is chosen per process: the platform's (Wayland or X11) by default, the
/// in-memory headless one when a test asks for it. Each is a library of its
/// own; everything above this interface is the same code for all.
///
/// Units: everything that crosses this interface is in logical pixels of 96
/// per inch (rectangles, points, sizes, the screen, pointer positions), with
/// one exception: Present's back buffer and rectangle are in the device
/// pixels of the surface's scale (see SurfaceScale and brix/graphics/Scale.h).
/// Each display converts its system's own units itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <brix/base/WinTypes.h>
#include <brix/graphics/Surface.h>

/// The window system: windows, messages, painting, timers and input over a
/// Display. Its Win32-style calls (WinUser.h) are declared outside the
/// namespace.
namespace win {

/// One top-level window's native counterpart; 0 is "none".
using SurfaceId = std::uint32_t;

/// The standard pointer shapes a display can show.
enum class CursorKind {
  Arrow,
  IBeam,
  Wait,
  Cross,
  UpArrow,
  SizeNWSE,
  SizeNESW,
  SizeWE,
  SizeNS,
  SizeAll,
  No,
  Hand,
  AppStarting,
  Help,
};

/// How a top-level surface is shown.
enum class ShowState { Hidden, Normal, Maximized, Minimized };

/// A pointer button.
enum class PointerButton { NoButton, Left, Right, Middle };

/// One thing that happened on the display, as NextEvent reports it; which
/// fields are set depends on the kind.
struct DisplayEvent {
  /// What happened; each value's note names the fields it sets.
  enum class Kind {
    Nothing,         ///< no event (also a pure delay in the headless queue)
    Exposed,         ///< rect: client area to present again
    Configured,      ///< rect: new client area in screen coordinates (size set by the user or WM)
    StateChanged,    ///< state: maximised/minimised/normal as the WM reports it
    PointerMove,     ///< pos/screen
    ButtonDown,      ///< button, pos/screen
    ButtonUp,        ///< button, pos/screen
    KeyDown,         ///< vk, ch
    KeyUp,           ///< vk
    CloseRequested,  ///< the user asked to close the window
    Destroyed,       ///< another program destroyed the surface; the display has forgotten it
    /// A popup menu's grab was refused or ended by the system (a click in
    /// another program, the compositor's popup_done): the menu must close.
    PopupDismissed,
    /// scale120: the surface's device scale changed (it moved to another
    /// output, the user changed the setting); its back buffer is remade at
    /// the new device size and painted anew, its logical size stays.
    ScaleChanged,
  };
  Kind kind = Kind::Nothing;                       ///< what happened
  SurfaceId surface = 0;                           ///< the surface it happened to, 0 when none
  POINT pos;                                       ///< relative to the surface's client area
  POINT screen;                                    ///< screen coordinates
  RECT rect;                                       ///< Exposed, Configured
  PointerButton button = PointerButton::NoButton;  ///< ButtonDown, ButtonUp
  UINT vk = 0;                                     ///< the virtual key (VK_*)
  char32_t ch = 0;                                 ///< the character a key press types, 0 for none
  ShowState state = ShowState::Normal;             ///< StateChanged
  std::uint64_t time = 0;                          ///< the display's monotonic clock, milliseconds
  int scale120 = 120;                              ///< ScaleChanged: the new scale, in 120ths
};

/// The local date and time.
struct WallClock {
  int year = 1970, month = 1, day = 1, weekday = 4;       ///< weekday: 0 = Sunday
  int hour = 0, minute = 0, second = 0, millisecond = 0;  ///< the time of day
};

/// What a surface is for.
enum class SurfaceKind {
  Toplevel,  ///< an ordinary window: framed, activated and given input by the system
  /// A popup of its owner (a hint): undecorated, placed by the program, never
  /// activated, and the pointer passes through it to what lies beneath. Only
  /// made where SupportsKind says so.
  Tooltip,
  /// A popup menu of its owner (a menu's window, or the menu a submenu
  /// opens from): undecorated, placed by the program, never activated, and
  /// holding the pointer and keyboard for as long as it shows, with the
  /// time or serial of the input event that opened it. Pointer input over
  /// the program's own surfaces still goes to them; input elsewhere comes to
  /// the menu. A grab the system refuses or ends is reported as
  /// PopupDismissed. Only made where SupportsKind says so.
  PopupMenu,
};

/// One entry of a menu the system draws itself (Display::SystemPopupMenu).
struct SystemMenuItem {
  std::string caption;     ///< the text with its `&` mnemonic, as the program gave it
  std::string shortCut;    ///< the shortcut's text, shown right-aligned; empty for none
  int id = 0;              ///< reported when the entry is chosen; never 0
  bool separator = false;  ///< a line instead of an entry
  bool checked = false;    ///< shows a check mark
  bool radio = false;      ///< the check mark is a bullet
  bool enabled = true;     ///< can be chosen
  bool isDefault = false;  ///< drawn bold
  std::vector<SystemMenuItem> submenu;  ///< entries of a submenu it opens; empty for none
};

/// What a new top-level surface looks like.
struct SurfaceParams {
  RECT clientRect;        ///< screen coordinates
  std::string title;      ///< the title bar text
  std::string className;  ///< for the WM's class hint
  bool resizable = true;  ///< the user may resize it
  bool decorated = true;  ///< false for menus and tooltips
  SurfaceId owner = 0;    ///< the owner window's surface (a dialog's main window), 0 for none
  SurfaceKind kind = SurfaceKind::Toplevel;  ///< what the surface is for
};

/// What the window system needs from whatever shows its windows: one
/// surface per top-level window, a present of back-buffer pixels, input
/// events, a clock. Implemented by X11Display, WaylandDisplay and
/// HeadlessDisplay; the process has one (see CurrentDisplay).
class Display {
 public:
  virtual ~Display() = default;

  /// Whether CreateSurface can make surfaces of `kind`. The default is
  /// toplevels alone: a display without a popup role of the system's must
  /// not fake one with an ordinary window.
  virtual bool SupportsKind(SurfaceKind kind);
  /// Makes a hidden surface (never 0) and forgets one.
  ///@{
  virtual SurfaceId CreateSurface(const SurfaceParams& params) = 0;
  virtual void DestroySurface(SurfaceId id) = 0;
  ///@}
  /// Shows `rect` of the window's back buffer. The one call in device
  /// pixels: the buffer is the client area at the surface's scale (its size
  /// gfx::DeviceSize of the logical client size and the scale SurfaceScale
  /// or the last ScaleChanged gave), and `rect` is in that buffer's pixels.
  virtual void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) = 0;
  /// The device scale of the surface now, in 120ths (120 is 1x, 240 2x):
  /// asked when the window's back buffer is first made; later changes come
  /// as ScaleChanged events. The default is 120.
  virtual int SurfaceScale(SurfaceId id);
  /// The title bar text.
  virtual void SetTitle(SurfaceId id, const std::string& title) = 0;
  /// ARGB pixels, straight alpha; an empty surface removes the icon.
  virtual void SetIcon(SurfaceId id, const gfx::Surface& icon) = 0;
  /// Whether SetIcon shows anything (true unless the display has no window
  /// icons): where it does not, a program need not decode its icon.
  virtual bool ShowsIcons() { return true; }
  /// The pointer shape over the surface.
  virtual void SetCursor(SurfaceId id, CursorKind shape) = 0;
  /// The sizes the user may resize to. Client sizes; 0 or less means "no
  /// limit" for the maximum.
  virtual void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) = 0;
  /// Shows, hides, maximises or minimises the surface.
  virtual void SetShowState(SurfaceId id, ShowState state) = 0;
  /// Moves and resizes the client area (screen coordinates).
  virtual void SetBounds(SurfaceId id, const RECT& clientRect) = 0;

  /// Waits up to timeoutMs (negative: without limit, 0: not at all) for the
  /// next event; false when none came.
  virtual bool NextEvent(DisplayEvent& event, int timeoutMs) = 0;

  /// Pointer grab for our own modal loops.
  ///@{
  virtual void GrabPointer(SurfaceId id) = 0;
  virtual void UngrabPointer() = 0;
  ///@}
  /// Hands an interactive resize from `edge` (WMSZ_*) to the window manager;
  /// false when there is none that can do it.
  virtual bool BeginSystemResize(SurfaceId id, int edge, POINT screenPt) = 0;
  /// Whether any pointer button is held (used while the WM runs a resize).
  virtual bool PointerButtonDown() = 0;

  /// The screen's size in pixels.
  virtual SIZE ScreenSize() = 0;
  /// The desktop: the rectangle that holds every monitor, in screen
  /// coordinates (on Windows the virtual screen, whose origin is left of or
  /// above the primary monitor's when a monitor lies there). A display of
  /// one screen reports that screen (the default: its origin and ScreenSize).
  virtual RECT VirtualScreen();
  /// Whether window positions are real places on the screen (true by
  /// default); false where the system keeps them from clients (Wayland).
  virtual bool KnowsScreenPositions() { return true; }
  /// Milliseconds of a clock that never goes back: timers run on it. The
  /// system's steady clock unless a display keeps time of its own.
  virtual std::uint64_t MonotonicMs();
  /// The local date and time: the system's unless a display keeps its own.
  virtual WallClock LocalTime();
  /// The show command the program was started with (SW_*).
  virtual int StartupShowCommand() = 0;
  /// Shows the system's own message box, owned by `owner`'s surface (0:
  /// none), where the display has one: MessageBoxA then uses it instead of
  /// drawing its own. Returns the ID of the button that closed it, 0 when
  /// the system could not show its box (MessageBoxA then writes the message
  /// to standard error, as without a display), or nothing when the display
  /// has no such box (the default).
  virtual std::optional<int> SystemMessageBox(SurfaceId owner, const std::string& text,
                                              const std::string& caption, UINT type);
  /// Shows the system's own popup menu of `items` at `screen`, owned by
  /// `owner`'s surface, where the display has one (Windows): the menu runs
  /// to its end (timers and paints go on meanwhile) and the result is the
  /// id of the entry chosen, 0 when none was. `alignment` is TPM_LEFTALIGN,
  /// TPM_CENTERALIGN or TPM_RIGHTALIGN. Nothing (the default) when the
  /// display has no menu of its own, so the program draws one.
  virtual std::optional<int> SystemPopupMenu(SurfaceId owner,
                                             const std::vector<SystemMenuItem>& items, POINT screen,
                                             UINT alignment);
};

/// Opens the display a program shows its windows on; throws EOSError when
/// there is none to be had.
using DisplayOpener = std::unique_ptr<Display> (*)();
/// Begins what its opener does ahead of the first use, where part of that is
/// waiting on the other side; fails silently (the opener reports it).
using DisplayPreparer = void (*)() noexcept;

}  // namespace win
