/// @file
/// The in-memory display: surfaces are plain buffers, input is whatever a test
/// injects, the clock moves only when a test (or an idle wait) advances it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <brix/windows/Display.h>

namespace win {

/// A Display in memory, for tests: what the program presented, titled and
/// asked for stays readable, and input and time come from the test.
class HeadlessDisplay : public Display {
 public:
  /// What the display knows of one surface.
  struct SurfaceState {
    RECT clientRect;         ///< screen coordinates
    std::string title;       ///< the title bar text
    std::string className;   ///< the class hint
    gfx::Surface presented;  ///< what the last presents left on "screen", device pixels
    gfx::Surface icon;       ///< the icon set last
    CursorKind cursor = CursorKind::Arrow;     ///< the cursor set last
    SIZE minClient;                            ///< the size limits set last
    SIZE maxClient;                            ///< the size limits set last
    ShowState state = ShowState::Hidden;       ///< how it is shown
    int presentCount = 0;                      ///< how many presents it got
    SurfaceKind kind = SurfaceKind::Toplevel;  ///< what it was made for
    SurfaceId owner = 0;                       ///< the owner's surface, 0 for none
    int scale = 120;                           ///< the device scale, in 120ths
  };

  /// A 1920 x 1080 screen, the clock at 1000 ms, the local time
  /// 2024-01-01 12:00:00.
  HeadlessDisplay();

  // ---- injection (screen coordinates) ----
  /// Queues input. Pointer events go to the surface under the pointer (or
  /// the grabbing one) when the loop reads them; keys go to the topmost.
  ///@{
  void MovePointer(int x, int y);
  void PressButton(PointerButton button);
  void ReleaseButton(PointerButton button);
  ///@}
  /// Moves the pointer to the device pixel (x, y) of the surface's client
  /// area, as a display of a system that counts device pixels does: the
  /// position is converted to logical pixels (gfx::ToLogical at the
  /// surface's scale) before the window system sees it.
  void MovePointerToDevicePixel(SurfaceId id, int x, int y);
  /// Moves the pointer to (x, y), presses and releases the button.
  void Click(int x, int y, PointerButton button = PointerButton::Left);
  /// Queues a key press (ch: the character it types, 0 for none) or release.
  ///@{
  void PressKey(UINT vk, char32_t ch = 0);
  void ReleaseKey(UINT vk);
  ///@}
  void TypeKey(UINT vk, char32_t ch = 0);  ///< press and release
  /// Queues the user's request to close the surface's window.
  void RequestClose(SurfaceId id);
  /// Queues another program's destruction of the surface: it is gone once
  /// the loop reads the event.
  void DestroyFromOutside(SurfaceId id);
  /// Queued between input events: what follows arrives `ms` later, once the
  /// loop waits (the clock moves on as it waits).
  void InjectDelay(std::uint64_t ms);

  // ---- clock ----
  /// Moves the monotonic clock on (timers fall due by it).
  void AdvanceClock(std::uint64_t ms) { FNowMs += ms; }
  /// Sets the local time, which then runs with the monotonic clock.
  void SetLocalTime(const WallClock& time);
  /// What StartupShowCommand reports.
  void SetStartupShowCommand(int cmd) { FStartupShow = cmd; }
  /// Whether tooltip surfaces can be made (true by default); false plays a
  /// display that has no popup role for them.
  void SetTooltipsSupported(bool value) { FTooltips = value; }
  /// Whether popup-menu surfaces can be made (true by default).
  void SetPopupMenusSupported(bool value) { FPopupMenus = value; }
  /// Whether showing a popup menu gets its grab (true by default); false
  /// plays a system that refuses it, which reports PopupDismissed.
  void SetPopupGrabGranted(bool value) { FPopupGrabGranted = value; }
  /// Queues what a system sends when it ends a popup menu's grab (a click
  /// in another program).
  void DismissPopup(SurfaceId id);
  /// The device scale, in 120ths (120 is 1x, 240 2x), of surfaces made from
  /// now on and of every existing one: each existing surface whose scale
  /// changes gets a ScaleChanged event queued, and presents at the new
  /// scale once the window system has read it. 120 by default.
  void SetScale(int scale120);
  /// The same for one surface alone (a window moved to another screen).
  void SetSurfaceScale(SurfaceId id, int scale120);
  /// What ScreenSize reports.
  void SetScreenSize(SIZE size) { FScreen = size; }
  /// What VirtualScreen reports; an empty rectangle (the default) reports
  /// the screen itself.
  void SetVirtualScreen(const RECT& desktop) { FDesktop = desktop; }

  // ---- inspection ----
  /// A surface's state, or null for an unknown id.
  const SurfaceState* Find(SurfaceId id) const;
  /// The surfaces of `kind` that show, back to front.
  std::vector<SurfaceId> ShownSurfaces(SurfaceKind kind) const;
  /// Whether injected input (or a delay) is still queued.
  bool HasPendingInput() const { return !FQueue.empty(); }
  /// Where the pointer is.
  POINT Pointer() const { return FPointer; }
  /// The surface that grabbed the pointer, 0 when none.
  SurfaceId GrabbedSurface() const { return FGrab; }
  /// How often the program asked to hand a resize to the window manager
  /// (there is none here: each ask is refused).
  int SystemResizeRequests() const { return FSystemResizeRequests; }

  // ---- Display ----
  /// Toplevels, and tooltips and popup menus unless switched off. A tooltip
  /// never gets pointer events (they go to what lies beneath) nor keys. While
  /// a popup menu shows, pointer events outside every surface go to it.
  bool SupportsKind(SurfaceKind kind) override;
  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  /// Copies the rectangle (device pixels) into the surface's `presented`.
  void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) override;
  /// The scale SetScale or SetSurfaceScale gave the surface.
  int SurfaceScale(SurfaceId id) override;
  void SetTitle(SurfaceId id, const std::string& title) override;
  void SetIcon(SurfaceId id, const gfx::Surface& icon) override;
  void SetCursor(SurfaceId id, CursorKind shape) override;
  void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) override;
  void SetShowState(SurfaceId id, ShowState state) override;
  void SetBounds(SurfaceId id, const RECT& clientRect) override;
  /// The next injected event. Waiting costs no real time: the clock moves on
  /// by the time waited. Waiting without limit when nothing is queued raises
  /// EInvalidOperation (the test would hang).
  bool NextEvent(DisplayEvent& event, int timeoutMs) override;
  void GrabPointer(SurfaceId id) override { FGrab = id; }
  void UngrabPointer() override { FGrab = 0; }
  bool BeginSystemResize(SurfaceId, int, POINT) override {
    ++FSystemResizeRequests;
    return false;
  }
  bool PointerButtonDown() override { return FButtonsDown != 0; }
  SIZE ScreenSize() override { return FScreen; }
  RECT VirtualScreen() override { return FDesktop.IsEmpty() ? Display::VirtualScreen() : FDesktop; }
  std::uint64_t MonotonicMs() override { return FNowMs; }
  WallClock LocalTime() override;
  int StartupShowCommand() override { return FStartupShow; }

 private:
  struct Pending {
    DisplayEvent event;
    std::uint64_t delay = 0;  // a pure delay entry when event.kind is None
  };
  void Queue(DisplayEvent event);
  void Deliver(DisplayEvent& event);
  void ResolvePointerTarget(DisplayEvent& event) const;
  SurfaceId SurfaceAt(POINT screen) const;
  SurfaceId TopmostForKeys() const;

  std::map<SurfaceId, SurfaceState> FSurfaces;
  std::deque<SurfaceId> FStacking;  ///< back to front
  std::deque<Pending> FQueue;
  SurfaceId FNextId = 1;
  SurfaceId FGrab = 0;
  POINT FPointer;
  int FButtonsDown = 0;
  int FSystemResizeRequests = 0;
  SIZE FScreen{1920, 1080};
  int FScale = 120;
  RECT FDesktop{};
  std::uint64_t FNowMs = 1000;
  std::uint64_t FWallBaseMs = 0;  ///< FNowMs when the wall clock was set
  WallClock FWall;
  int FStartupShow = 1;  ///< SW_SHOWNORMAL
  bool FTooltips = true;
  bool FPopupMenus = true;
  bool FPopupGrabGranted = true;
};

/// Switches this process to a fresh in-memory display and returns it for
/// injecting input and advancing its clock. Destroys every window left from
/// before and empties the message queue, timers, capture and focus, so each
/// test starts clean. Window classes stay registered; the accessibility
/// watcher is removed (win::SetAccessibilityWatcher).
HeadlessDisplay& UseHeadlessDisplay();

}  // namespace win
