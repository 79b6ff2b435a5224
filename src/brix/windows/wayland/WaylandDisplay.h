// The Wayland display: a wl_surface per top-level window, given its
// toplevel role (WaylandToplevel), or for a hint or a menu its popup role
// (WaylandPopup), while it shows, its client area drawn by a
// WaylandPresenter; the compositor's globals in WaylandGlobals, input from
// the WaylandSeat, the pointer's shapes from WaylandCursors. A surface's
// scale is the largest of the outputs it is on, or the compositor's
// fractional scale for it where it offers one (wp_fractional_scale_v1, shown
// through a wp_viewport); its back buffer is in device pixels at that
// scale, everything else in logical pixels, as the compositor counts them.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brix/windows/Display.h>
#include <brix/windows/wayland/WaylandCursors.h>
#include <brix/windows/wayland/WaylandGlobals.h>
#include <brix/windows/wayland/WaylandPopup.h>
#include <brix/windows/wayland/WaylandPresenter.h>
#include <brix/windows/wayland/WaylandSeat.h>
#include <brix/windows/wayland/WaylandToplevel.h>

struct libdecor;
struct wl_callback;
struct wl_display;
struct wl_output;
struct wl_seat;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace win {

class WaylandDisplay : public Display {
 public:
  // Takes the connection over (to socket, named in messages) and asks for
  // the globals, without waiting: the first exchange, which has two seconds
  // from here, ends in AwaitGlobals.
  WaylandDisplay(wl_display* display, std::string socket);
  // Binds the globals as they come. Throws EOSError when the compositor does
  // not answer in time, fails, or lacks a global; the display is then of no
  // use but to be destroyed, which closes the connection. What binding them
  // sends is awaited within the same two seconds when the first window shows
  // or the screen's size is asked (here at once where libdecor is to draw
  // the frames); past them the program ends with status 1 and a message
  // naming the socket.
  void AwaitGlobals();
  // The compositor's socket, as messages name it.
  const std::string& Socket() const { return FSocket; }
  ~WaylandDisplay() override;

  // Toplevels, and hints and menus as popups of their owners.
  bool SupportsKind(SurfaceKind) override { return true; }
  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) override;
  // The scale the surface's back buffer is to have now.
  int SurfaceScale(SurfaceId id) override;
  void SetTitle(SurfaceId id, const std::string& title) override;
  void SetIcon(SurfaceId id, const gfx::Surface& icon) override;
  bool ShowsIcons() override { return false; }
  void SetCursor(SurfaceId id, CursorKind shape) override;
  void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) override;
  void SetShowState(SurfaceId id, ShowState state) override;
  void SetBounds(SurfaceId id, const RECT& clientRect) override;
  bool NextEvent(DisplayEvent& event, int timeoutMs) override;
  void GrabPointer(SurfaceId) override {}  // the compositor's implicit grab does it
  void UngrabPointer() override {}
  bool BeginSystemResize(SurfaceId id, int edge, POINT screenPt) override;
  bool PointerButtonDown() override;
  SIZE ScreenSize() override {
    Settle();
    return FGlobals->ScreenSize();
  }
  bool KnowsScreenPositions() override { return false; }
  int StartupShowCommand() override { return 1; }  // SW_SHOWNORMAL

 private:
  struct Surface {
    SurfaceId id = 0;
    SurfaceId owner = 0;
    SurfaceKind kind = SurfaceKind::Toplevel;
    wl_surface* surface = nullptr;  // with the presenter, from its first show
    std::unique_ptr<WaylandPresenter> presenter;
    std::unique_ptr<WaylandToplevel> role;  // while a toplevel shows
    std::unique_ptr<WaylandPopup> popup;    // while a hint or menu shows
    SurfaceId parent = 0;                   // the surface the popup is a popup of
    bool frameGrab = false;                 // the popup holds its parent's libdecor frame's grab
    std::string title;
    bool resizable = true, decorated = true;
    RECT clientRect;
    SIZE minClient, maxClient;
    ShowState state = ShowState::Hidden;
    bool configured = false;  // the first configure of this mapping came
    bool exposed = false;     // asked to paint before the first configure
    bool resizing = false;    // the compositor runs an interactive resize
    CursorKind cursor = CursorKind::Arrow;
    std::vector<wl_output*> outputs;               // the outputs it is on (enter, leave)
    wp_fractional_scale_v1* fractional = nullptr;  // where the compositor offers it
    wp_viewport* viewport = nullptr;               // with fractional
    int preferred120 = 0;     // the compositor's fractional scale for it; 0 until told
    int scale120 = 120;       // its scale now, as the window system was told it
    int priorScale120 = 120;  // the one before: presents may still come at it
  };

  Surface* Find(SurfaceId id);
  SurfaceId IdOf(const wl_surface* surface) const;
  void Push(DisplayEvent event);
  [[noreturn]] void Lost();
  void Flush();
  bool Dispatch(int timeoutMs);
  void Settle();

  void OpenSeat(wl_seat* seat);
  void Realize(Surface& s);
  void Map(Surface& s);
  void Unmap(Surface& s);
  std::unique_ptr<WaylandToplevel> MakeRole(Surface& s);
  void ApplySizeLimits(Surface& s);
  void ApplyConfigure(Surface& s, const WaylandToplevel::Configure& c);
  void TrackResize(Surface& s, bool resizing);
  void ApplyState(Surface& s, bool maximized, bool activated);
  void ApplyCursor();

  // Scales (WaylandDisplay.cpp).
  int WantedScale(const Surface& s) const;
  void UpdateScale(Surface& s);
  void OutputChanged(wl_output* output, bool gone);
  WaylandPresenter::Frame FrameOf(const Surface& s, const gfx::Surface& back) const;
  static void SurfaceEnter(void* data, wl_surface* surface, wl_output* output);
  static void SurfaceLeave(void* data, wl_surface* surface, wl_output* output);
  static void PreferredScale(void* data, wp_fractional_scale_v1* fractional, std::uint32_t scale);

  // Popups (WaylandDisplayPopups.cpp); the rest of the input side is in
  // WaylandDisplayInput.cpp.
  static bool IsPopup(const Surface& s) { return s.kind != SurfaceKind::Toplevel; }
  Surface* PopupParent(const Surface& s);
  WaylandPopup::Place PlaceOf(const Surface& s, const Surface& parent) const;
  void MapPopup(Surface& s);
  void UnmapChildren(const Surface& s);
  void ReleaseFrameGrab(Surface& s);
  void MovePopup(Surface& s);
  void ApplyPopupConfigure(Surface& s, POINT placed);
  void DismissPopup(Surface& s);
  void DismissGrabs();
  void ShowConfigured(Surface& s, bool first);
  void PushExposed(const Surface& s);

  wl_display* FDisplay;
  std::string FSocket;
  std::unique_ptr<WaylandGlobals> FGlobals;
  // The first exchange's deadline; the sync that follows the request for
  // the globals until its answer comes (AwaitGlobals), and the one that
  // follows their binding (Settle).
  std::chrono::steady_clock::time_point FFirstDeadline;
  struct Sync {
    wl_callback* pending = nullptr;  // until the answer comes
    bool answered = false;
  };
  // A sync request whose answer marks `sync` answered.
  void Ask(Sync& sync);
  Sync FListed;
  Sync FSettled;
  libdecor* FDecor = nullptr;
  std::unique_ptr<WaylandSeat> FSeat;
  std::unique_ptr<WaylandCursors> FCursors;

  // A resize handed to the compositor: until it ends, or until it did not
  // start within a grace period.
  SurfaceId FResizeSurface = 0;
  bool FResizeSeen = false;
  std::uint64_t FResizeActivityMs = 0;

  std::map<SurfaceId, Surface> FSurfaces;
  SurfaceId FNextId = 1;
  std::deque<DisplayEvent> FEvents;
  std::string FAppId;
};

}  // namespace win
