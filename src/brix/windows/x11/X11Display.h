// The X11 display: one X window per top-level window (the client area; the
// window manager's frame goes around it), presented by X11Presenter. The
// server's pixels are device pixels at one scale for the whole display
// (X11Scale.h: Xft.dpi or BRIX_SCALE, followed while the program runs);
// everything crossing the Display interface is converted here to and from
// logical pixels, but for the back buffers, which are device pixels already.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <brix/windows/Display.h>
#include <brix/windows/x11/OpenX11Display.h>
#include <brix/windows/x11/X11Presenter.h>

namespace win {

class X11Display : public Display {
 public:
  explicit X11Display(::Display* dpy);
  ~X11Display() override;

  /// Toplevels, popup menus, and tooltips where the server has input shapes.
  bool SupportsKind(SurfaceKind kind) override;
  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) override;
  /// The display's scale: every surface has it.
  int SurfaceScale(SurfaceId id) override;
  void SetTitle(SurfaceId id, const std::string& title) override;
  void SetIcon(SurfaceId id, const gfx::Surface& icon) override;
  void SetCursor(SurfaceId id, CursorKind shape) override;
  void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) override;
  void SetShowState(SurfaceId id, ShowState state) override;
  void SetBounds(SurfaceId id, const RECT& clientRect) override;
  bool NextEvent(DisplayEvent& event, int timeoutMs) override;
  void GrabPointer(SurfaceId id) override;
  void UngrabPointer() override;
  bool BeginSystemResize(SurfaceId id, int edge, POINT screenPt) override;
  bool PointerButtonDown() override;
  SIZE ScreenSize() override;
  int StartupShowCommand() override { return 1; }  // SW_SHOWNORMAL

 private:
  struct Surface {
    ::Window xid = 0;
    RECT clientRect;             // logical
    std::deque<RECT> requested;  // device bounds asked for whose notifications may still come
    SIZE minClient;
    SIZE maxClient;
    ShowState state = ShowState::Hidden;
    SurfaceKind kind = SurfaceKind::Toplevel;
    bool reparented = false;  ///< in a frame: the server's configures are relative to it
    std::vector<long> icon;   ///< _NET_WM_ICON's data not written yet (none: delete it)
    bool iconPending = false;
  };
  struct Atoms;

  Surface* Find(SurfaceId id);
  SurfaceId IdOf(::Window xid) const;
  void MakePopup(::Window xid, SurfaceKind kind, SurfaceId owner);
  void GrabForMenu(SurfaceId id);
  void ReleaseMenuGrab();
  void WriteSizeHints(const Surface& s, bool position);
  void WriteIcon(Surface& s);
  void WriteMaximized(const Surface& s, bool maximized);
  void RequestMaximized(const Surface& s, bool maximized);
  bool Translate(const XEvent& xe, DisplayEvent& out);
  bool TranslateConfigure(const XConfigureEvent& xe, SurfaceId id, DisplayEvent& out);
  bool TranslateState(SurfaceId id, DisplayEvent& out);
  void TranslateKey(const XKeyEvent& xe, DisplayEvent& out);
  ::Cursor LoadShape(CursorKind shape);
  bool WindowManagerSupports(Atom atom);
  bool HasWindowManager();
  void MoveResize(Surface& s);
  RECT DeviceBounds(const RECT& logical) const;
  RECT LogicalBounds(const RECT& device) const;
  std::optional<std::string> ReadResources();
  void FollowResources();

  ::Display* FDpy;
  int FScreen;
  ::Window FRoot;
  SIZE FScreenSize{};
  GC FGc;
  std::unique_ptr<Atoms> FAtoms;
  std::unique_ptr<X11Presenter> FPresenter;
  std::map<SurfaceId, Surface> FSurfaces;
  std::map<CursorKind, ::Cursor> FCursors;
  SurfaceId FNextId = 1;
  int FScale = 120;                  ///< device pixels per logical pixel, in 120ths
  bool FScaleOverridden = false;     ///< BRIX_SCALE chose it: Xft.dpi changes are not followed
  std::optional<bool> FInputShapes;  ///< asked for when the first tooltip is made
  SurfaceId FMenuGrab = 0;           ///< the popup menu that holds the pointer and keyboard
  Time FLastInputTime = 0;  ///< the server time of the last input event (CurrentTime at first)
  POINT FLastPress{};       ///< where the last button press was, root device pixels
  std::deque<DisplayEvent> FSynthetic;  ///< events made here, handed out before the server's
};

}  // namespace win
