// The Wayland display: an xdg-shell toplevel per top-level window, its
// client area drawn from wl_shm buffers copied from the back buffer. The
// frame is the compositor's (xdg-decoration) or libdecor's.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brix/windows/Display.h>

struct wl_buffer;
struct wl_callback;
struct wl_compositor;
struct wl_cursor_theme;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct libdecor;
struct libdecor_frame;
struct libdecor_configuration;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace win {

class WaylandDisplay : public Display {
 public:
  explicit WaylandDisplay(wl_display* display);
  ~WaylandDisplay() override;

  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) override;
  void SetTitle(SurfaceId id, const std::string& title) override;
  void SetIcon(SurfaceId id, const gfx::Surface& icon) override;
  void SetCursor(SurfaceId id, CursorKind shape) override;
  void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) override;
  void SetShowState(SurfaceId id, ShowState state) override;
  void SetBounds(SurfaceId id, const RECT& clientRect) override;
  bool NextEvent(DisplayEvent& event, int timeoutMs) override;
  void GrabPointer(SurfaceId) override {}  // the compositor's implicit grab does it
  void UngrabPointer() override {}
  bool BeginSystemResize(SurfaceId id, int edge, POINT screenPt) override;
  bool PointerButtonDown() override;
  SIZE ScreenSize() override { return FScreenSize; }
  int StartupShowCommand() override { return 1; }  // SW_SHOWNORMAL

  // What the protocol listeners (in the source file) reach.
  struct Listeners;

 private:
  struct Surface;
  struct Buffer {
    Surface* owner = nullptr;
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    std::size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;    // held by the compositor until it releases it
    bool orphan = false;  // of an old size: destroyed once released
    RECT stale;           // what changed in the back buffer since this copy
  };
  struct Surface {
    WaylandDisplay* display = nullptr;
    SurfaceId id = 0;
    SurfaceId owner = 0;
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    libdecor_frame* frame = nullptr;
    std::string title;
    bool resizable = true, decorated = true;
    RECT clientRect;
    SIZE minClient, maxClient;
    ShowState state = ShowState::Hidden;
    bool configured = false;  // the first configure of this mapping came
    // What the toplevel's configure said, applied by the surface's.
    int pendingWidth = 0, pendingHeight = 0;
    bool pendingMaximized = false, pendingResizing = false, pendingActivated = false;
    bool resizing = false;  // the compositor runs an interactive resize
    wl_callback* frameCallback = nullptr;
    std::vector<std::unique_ptr<Buffer>> buffers;
    Buffer* ready = nullptr;  // copied, waiting for the frame callback
    RECT readyDamage;
    RECT missed;  // presented while no buffer was free: shown again on release
    CursorKind cursor = CursorKind::Arrow;
  };

  Surface* Find(SurfaceId id);
  Surface* FindSurface(const wl_surface* surface);
  void Push(DisplayEvent event);
  [[noreturn]] void Lost();
  void Flush();
  bool Dispatch(int timeoutMs);

  void Map(Surface& s);
  void Unmap(Surface& s);
  xdg_toplevel* ToplevelOf(const Surface& s) const;
  void ApplySizeLimits(Surface& s);
  void ApplyConfigure(Surface& s, int width, int height, bool maximized, bool resizing,
                      bool activated);
  Buffer* FreeBuffer(Surface& s, int width, int height);
  void Commit(Surface& s);
  void OnFrameDone(Surface& s);
  void OnRelease(Surface& s, Buffer* b);
  void ApplyCursor();

  wl_display* FDisplay;
  wl_registry* FRegistry = nullptr;
  wl_compositor* FCompositor = nullptr;
  wl_shm* FShm = nullptr;
  xdg_wm_base* FWmBase = nullptr;
  zxdg_decoration_manager_v1* FDecorations = nullptr;
  libdecor* FDecor = nullptr;
  wl_seat* FSeat = nullptr;
  wl_pointer* FPointer = nullptr;
  wl_keyboard* FKeyboard = nullptr;
  std::vector<wl_output*> FOutputs;
  SIZE FScreenSize{1920, 1080};

  // Pointer and keyboard state.
  SurfaceId FPointerFocus = 0;
  std::uint32_t FEnterSerial = 0;
  std::uint32_t FPressSerial = 0;
  unsigned FButtonsHeld = 0;
  POINT FPointerPos;
  SurfaceId FKeyboardFocus = 0;
  xkb_context* FXkb = nullptr;
  xkb_keymap* FKeymap = nullptr;
  xkb_state* FXkbState = nullptr;

  // A resize handed to the compositor: until it ends, or until it did not
  // start within a grace period.
  SurfaceId FResizeSurface = 0;
  bool FResizeSeen = false;
  std::uint64_t FResizeActivityMs = 0;

  wl_cursor_theme* FCursorTheme = nullptr;
  wl_surface* FCursorSurface = nullptr;

  std::map<SurfaceId, Surface> FSurfaces;
  SurfaceId FNextId = 1;
  std::deque<DisplayEvent> FEvents;
  std::string FAppId;
};

}  // namespace win
