#include <brix/windows/wayland/WaylandDisplay.h>

#include <errno.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <brix/base/SysUtils.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/wayland/OpenWaylandDisplay.h>
#include <brix/windows/wayland/WaylandKeys.h>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace win {

namespace {

// How long a resize handed to the compositor may take to start, and, where
// the compositor does not report its progress (libdecor's frames), how long
// it lasts after the last configure.
constexpr std::uint64_t kResizeGraceMs = 500;
// Buffers a surface keeps at most; a present finding them all held by the
// compositor is shown again once one comes back.
constexpr std::size_t kMaxBuffers = 3;

RECT Unite(const RECT& a, const RECT& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT Clip(const RECT& r, int width, int height) {
  RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
         std::min(r.bottom, height)};
  return c.IsEmpty() ? RECT{} : c;
}

// xdg_toplevel resize edges and libdecor's for the WMSZ_* edges 1..8.
constexpr std::uint32_t kXdgEdge[9] = {
    XDG_TOPLEVEL_RESIZE_EDGE_NONE,        XDG_TOPLEVEL_RESIZE_EDGE_LEFT,
    XDG_TOPLEVEL_RESIZE_EDGE_RIGHT,       XDG_TOPLEVEL_RESIZE_EDGE_TOP,
    XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT,    XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT,
    XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM,      XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT,
    XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT};
constexpr libdecor_resize_edge kDecorEdge[9] = {
    LIBDECOR_RESIZE_EDGE_NONE,        LIBDECOR_RESIZE_EDGE_LEFT,
    LIBDECOR_RESIZE_EDGE_RIGHT,       LIBDECOR_RESIZE_EDGE_TOP,
    LIBDECOR_RESIZE_EDGE_TOP_LEFT,    LIBDECOR_RESIZE_EDGE_TOP_RIGHT,
    LIBDECOR_RESIZE_EDGE_BOTTOM,      LIBDECOR_RESIZE_EDGE_BOTTOM_LEFT,
    LIBDECOR_RESIZE_EDGE_BOTTOM_RIGHT};

// Cursor names of the shapes, the freedesktop name first, then the older
// X cursor font names (which libwayland-cursor's built-in set has too).
std::vector<const char*> CursorNames(CursorKind shape) {
  switch (shape) {
    case CursorKind::Arrow:
      return {"default", "left_ptr"};
    case CursorKind::IBeam:
      return {"text", "xterm"};
    case CursorKind::Wait:
      return {"wait", "watch"};
    case CursorKind::Cross:
      return {"crosshair", "cross"};
    case CursorKind::UpArrow:
      return {"up-arrow", "sb_up_arrow"};
    case CursorKind::SizeNWSE:
      return {"nwse-resize", "se-resize", "size_fdiag", "bottom_right_corner"};
    case CursorKind::SizeNESW:
      return {"nesw-resize", "sw-resize", "size_bdiag", "bottom_left_corner"};
    case CursorKind::SizeWE:
      return {"ew-resize", "size_hor", "sb_h_double_arrow", "right_side"};
    case CursorKind::SizeNS:
      return {"ns-resize", "size_ver", "sb_v_double_arrow", "bottom_side"};
    case CursorKind::SizeAll:
      return {"move", "fleur"};
    case CursorKind::No:
      return {"not-allowed", "crossed_circle"};
    case CursorKind::Hand:
      return {"pointer", "hand2", "hand1"};
    case CursorKind::AppStarting:
      return {"progress", "left_ptr_watch", "watch"};
    case CursorKind::Help:
      return {"help", "question_arrow"};
  }
  return {"default", "left_ptr"};
}

}  // namespace

// ---- protocol listeners ----

struct WaylandDisplay::Listeners {
  using D = WaylandDisplay;

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* iface,
                     std::uint32_t version) {
    auto* d = static_cast<D*>(data);
    auto bind = [&](const wl_interface* i, std::uint32_t most) {
      return wl_registry_bind(registry, name, i, std::min(version, most));
    };
    if (!std::strcmp(iface, wl_compositor_interface.name)) {
      if (version >= 4)
        d->FCompositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (!std::strcmp(iface, wl_shm_interface.name)) {
      d->FShm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (!std::strcmp(iface, xdg_wm_base_interface.name)) {
      d->FWmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 3));
      xdg_wm_base_add_listener(d->FWmBase, &kWmBase, d);
    } else if (!std::strcmp(iface, zxdg_decoration_manager_v1_interface.name)) {
      d->FDecorations =
          static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (!std::strcmp(iface, wl_seat_interface.name) && !d->FSeat && version >= 4) {
      d->FSeat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
      wl_seat_add_listener(d->FSeat, &kSeat, d);
    } else if (!std::strcmp(iface, wl_output_interface.name)) {
      auto* o = static_cast<wl_output*>(bind(&wl_output_interface, 2));
      wl_output_add_listener(o, &kOutput, d);
      d->FOutputs.push_back(o);
    }
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
  }
  static constexpr xdg_wm_base_listener kWmBase{Ping};

  // The first output's current mode is the screen.
  static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {}
  static void OutputMode(void* data, wl_output* o, std::uint32_t flags, std::int32_t w,
                         std::int32_t h, std::int32_t) {
    auto* d = static_cast<D*>(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) && !d->FOutputs.empty() && d->FOutputs.front() == o)
      d->FScreenSize = {w, h};
  }
  static void OutputDone(void*, wl_output*) {}
  static void OutputScale(void*, wl_output*, std::int32_t) {}
  static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode, OutputDone, OutputScale};

  // Devices come and go: a pointer or keyboard is taken each time the seat
  // offers one and dropped when it goes.
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    auto* d = static_cast<D*>(data);
    bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
    bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !d->FPointer) {
      d->FPointer = wl_seat_get_pointer(seat);
      wl_pointer_add_listener(d->FPointer, &kPointer, d);
    } else if (!pointer && d->FPointer) {
      wl_pointer_release(d->FPointer);
      d->FPointer = nullptr;
      d->FPointerFocus = 0;
      d->FButtonsHeld = 0;
    }
    if (keyboard && !d->FKeyboard) {
      d->FKeyboard = wl_seat_get_keyboard(seat);
      wl_keyboard_add_listener(d->FKeyboard, &kKeyboard, d);
    } else if (!keyboard && d->FKeyboard) {
      wl_keyboard_release(d->FKeyboard);
      d->FKeyboard = nullptr;
      d->FKeyboardFocus = 0;
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kSeat{Capabilities, SeatName};

  static DisplayEvent PointerEvent(D* d, DisplayEvent::Kind kind) {
    DisplayEvent e;
    e.kind = kind;
    e.surface = d->FPointerFocus;
    e.pos = d->FPointerPos;
    if (Surface* s = d->Find(d->FPointerFocus))
      e.screen = {s->clientRect.left + e.pos.x, s->clientRect.top + e.pos.y};
    return e;
  }
  static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    auto* d = static_cast<D*>(data);
    Surface* s = d->FindSurface(surface);
    d->FPointerFocus = s ? s->id : 0;
    d->FEnterSerial = serial;
    d->FButtonsHeld = 0;
    if (!s) return;
    d->FPointerPos = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
    d->ApplyCursor();
    d->Push(PointerEvent(d, DisplayEvent::Kind::PointerMove));
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    auto* d = static_cast<D*>(data);
    d->FPointerFocus = 0;
    d->FButtonsHeld = 0;
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* d = static_cast<D*>(data);
    if (!d->FPointerFocus) return;
    d->FPointerPos = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
    d->Push(PointerEvent(d, DisplayEvent::Kind::PointerMove));
  }
  static void Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                     std::uint32_t button, std::uint32_t state) {
    auto* d = static_cast<D*>(data);
    if (!d->FPointerFocus) return;
    PointerButton b = button == BTN_LEFT     ? PointerButton::Left
                      : button == BTN_RIGHT  ? PointerButton::Right
                      : button == BTN_MIDDLE ? PointerButton::Middle
                                             : PointerButton::NoButton;
    if (b == PointerButton::NoButton) return;
    unsigned bit = 1u << unsigned(b);
    bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (down) {
      d->FPressSerial = serial;
      d->FButtonsHeld |= bit;
    } else {
      d->FButtonsHeld &= ~bit;
    }
    // A button reaching us means the compositor runs no resize of ours.
    if (!d->FResizeSeen) d->FResizeSurface = 0;
    DisplayEvent e =
        PointerEvent(d, down ? DisplayEvent::Kind::ButtonDown : DisplayEvent::Kind::ButtonUp);
    e.button = b;
    d->Push(e);
  }
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener kPointer{Enter, Leave,      Motion,   Button,      Axis,
                                                Frame, AxisSource, AxisStop, AxisDiscrete};

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* d = static_cast<D*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      close(fd);
      return;
    }
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return;
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(d->FXkb, static_cast<const char*>(map),
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(map, size);
    if (!keymap) return;
    xkb_state_unref(d->FXkbState);
    xkb_keymap_unref(d->FKeymap);
    d->FKeymap = keymap;
    d->FXkbState = xkb_state_new(keymap);
  }
  static void KeyEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    auto* d = static_cast<D*>(data);
    Surface* s = d->FindSurface(surface);
    d->FKeyboardFocus = s ? s->id : 0;
  }
  static void KeyLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    static_cast<D*>(data)->FKeyboardFocus = 0;
  }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    auto* d = static_cast<D*>(data);
    if (!d->FKeyboardFocus || !d->FXkbState) return;
    xkb_keycode_t code = key + 8;  // evdev codes are X key codes less 8
    DisplayEvent e;
    e.surface = d->FKeyboardFocus;
    bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    e.kind = down ? DisplayEvent::Kind::KeyDown : DisplayEvent::Kind::KeyUp;
    e.vk = VirtualKeyOfSym(xkb_state_key_get_one_sym(d->FXkbState, code));
    if (down) e.ch = xkb_state_key_get_utf32(d->FXkbState, code);
    if (e.vk) d->Push(e);
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto* d = static_cast<D*>(data);
    if (d->FXkbState) xkb_state_update_mask(d->FXkbState, depressed, latched, locked, 0, 0, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
  static constexpr wl_keyboard_listener kKeyboard{Keymap, KeyEnter,  KeyLeave,
                                                  Key,    Modifiers, RepeatInfo};

  // A toplevel's configure collects; its surface's configure applies.
  static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t w, std::int32_t h,
                                wl_array* states) {
    auto* s = static_cast<Surface*>(data);
    s->pendingWidth = w;
    s->pendingHeight = h;
    s->pendingMaximized = s->pendingResizing = s->pendingActivated = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
      s->pendingMaximized |= state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED;
      s->pendingResizing |= state[i] == XDG_TOPLEVEL_STATE_RESIZING;
      s->pendingActivated |= state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
    }
  }
  static void ToplevelClose(void* data, xdg_toplevel*) {
    auto* s = static_cast<Surface*>(data);
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::CloseRequested;
    e.surface = s->id;
    s->display->Push(e);
  }
  static constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr,
                                                   nullptr};

  static void SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
    auto* s = static_cast<Surface*>(data);
    xdg_surface_ack_configure(xdg, serial);
    s->display->ApplyConfigure(*s, s->pendingWidth, s->pendingHeight, s->pendingMaximized,
                               s->pendingResizing, s->pendingActivated);
  }
  static constexpr xdg_surface_listener kXdgSurface{SurfaceConfigure};

  static void DecorationMode(void*, zxdg_toplevel_decoration_v1*, std::uint32_t) {}
  static constexpr zxdg_toplevel_decoration_v1_listener kDecoration{DecorationMode};

  static void FrameDone(void* data, wl_callback* cb, std::uint32_t) {
    auto* s = static_cast<Surface*>(data);
    wl_callback_destroy(cb);
    s->frameCallback = nullptr;
    s->display->OnFrameDone(*s);
  }
  static constexpr wl_callback_listener kFrame{FrameDone};

  static void Release(void* data, wl_buffer*) {
    auto* b = static_cast<Buffer*>(data);
    b->owner->display->OnRelease(*b->owner, b);
  }
  static constexpr wl_buffer_listener kBuffer{Release};

  // libdecor's frames (compositors without server-side decorations).
  static void DecorError(libdecor*, libdecor_error, const char* message) {
    std::fprintf(stderr, "Window decorations: %s\n", message);
  }
  static constexpr libdecor_interface kDecor{DecorError};
  static void FrameConfigure(libdecor_frame* frame, libdecor_configuration* conf, void* data) {
    auto* s = static_cast<Surface*>(data);
    int w = 0, h = 0;
    if (!libdecor_configuration_get_content_size(conf, frame, &w, &h)) w = h = 0;
    libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
    libdecor_configuration_get_window_state(conf, &state);
    int cw = w > 0 ? w : s->clientRect.Width(), ch = h > 0 ? h : s->clientRect.Height();
    libdecor_state* st = libdecor_state_new(cw, ch);
    libdecor_frame_commit(frame, st, conf);
    libdecor_state_free(st);
    s->display->ApplyConfigure(*s, w, h, (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0, false,
                               (state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0);
  }
  static void FrameClose(libdecor_frame*, void* data) { ToplevelClose(data, nullptr); }
  static void FrameCommit(libdecor_frame*, void* data) {
    wl_surface_commit(static_cast<Surface*>(data)->surface);
  }
  static void DismissPopup(libdecor_frame*, const char*, void*) {}
  static constexpr libdecor_frame_interface kFrameInterface{FrameConfigure, FrameClose, FrameCommit,
                                                            DismissPopup};
};

// ---- opening ----

std::unique_ptr<Display> OpenWaylandDisplay() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) throw EOSError("WAYLAND_DISPLAY is not set");
  // libwayland finds a relative name in the runtime folder, and complains
  // on standard error when there is none: say it here instead.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (name[0] != '/' && (!runtime || !*runtime))
    throw EOSError(Format(
        "Cannot connect to the Wayland compositor \"%s\": XDG_RUNTIME_DIR is not set", name));
  wl_display* display = wl_display_connect(name);
  if (!display)
    throw EOSError(
        Format("Cannot connect to the Wayland compositor \"%s\" (WAYLAND_DISPLAY)", name));
  return std::make_unique<WaylandDisplay>(display);
}

WaylandDisplay::WaylandDisplay(wl_display* display) : FDisplay(display) {
  FAppId = program_invocation_short_name;
  FXkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  FRegistry = wl_display_get_registry(display);
  wl_registry_add_listener(FRegistry, &Listeners::kRegistry, this);
  // The globals, then what binding them sent (seat capabilities, modes).
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
    wl_display_disconnect(display);
    throw EOSError("The Wayland compositor stopped answering while the program started");
  }
  std::string missing;
  if (!FCompositor) missing += " wl_compositor (version 4)";
  if (!FShm) missing += " wl_shm";
  if (!FWmBase) missing += " xdg_wm_base";
  if (!missing.empty()) {
    wl_display_disconnect(display);
    throw EOSError("The Wayland compositor lacks" + missing);
  }
  if (!FDecorations)
    FDecor = libdecor_new(display, const_cast<libdecor_interface*>(&Listeners::kDecor));

  // The user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), or the built-in shapes.
  int size = 24;
  if (const char* s = std::getenv("XCURSOR_SIZE"); s && std::atoi(s) > 0) size = std::atoi(s);
  FCursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size, FShm);
  FCursorSurface = wl_compositor_create_surface(FCompositor);
}

WaylandDisplay::~WaylandDisplay() {
  while (!FSurfaces.empty()) DestroySurface(FSurfaces.begin()->first);
  if (FCursorSurface) wl_surface_destroy(FCursorSurface);
  if (FCursorTheme) wl_cursor_theme_destroy(FCursorTheme);
  if (FPointer) wl_pointer_release(FPointer);
  if (FKeyboard) wl_keyboard_release(FKeyboard);
  xkb_state_unref(FXkbState);
  xkb_keymap_unref(FKeymap);
  xkb_context_unref(FXkb);
  if (FDecor) libdecor_unref(FDecor);
  if (FSeat) wl_seat_destroy(FSeat);
  for (wl_output* o : FOutputs) wl_output_destroy(o);
  if (FDecorations) zxdg_decoration_manager_v1_destroy(FDecorations);
  if (FWmBase) xdg_wm_base_destroy(FWmBase);
  if (FShm) wl_shm_destroy(FShm);
  if (FCompositor) wl_compositor_destroy(FCompositor);
  wl_registry_destroy(FRegistry);
  wl_display_flush(FDisplay);
  wl_display_disconnect(FDisplay);
}

// The compositor is gone: nothing can be shown any more, so the program ends
// here, as it does when the X server goes (standard error may be a pipe
// nobody reads any more, hence SIGPIPE ignored for this last write).
void WaylandDisplay::Lost() {
  std::signal(SIGPIPE, SIG_IGN);
  std::fputs("Lost the connection to the Wayland compositor; the program ends.\n", stderr);
  std::fflush(stderr);
  _exit(1);
}

WaylandDisplay::Surface* WaylandDisplay::Find(SurfaceId id) {
  auto it = FSurfaces.find(id);
  return it == FSurfaces.end() ? nullptr : &it->second;
}

WaylandDisplay::Surface* WaylandDisplay::FindSurface(const wl_surface* surface) {
  for (auto& [id, s] : FSurfaces)
    if (s.surface == surface) return &s;
  return nullptr;
}

void WaylandDisplay::Push(DisplayEvent event) {
  event.time = MonotonicMs();
  FEvents.push_back(event);
}

// ---- surfaces ----

SurfaceId WaylandDisplay::CreateSurface(const SurfaceParams& p) {
  SurfaceId id = FNextId++;
  Surface& s = FSurfaces[id];
  s.display = this;
  s.id = id;
  s.owner = p.owner;
  s.title = p.title;
  s.resizable = p.resizable;
  s.decorated = p.decorated;
  s.clientRect = p.clientRect;
  s.surface = wl_compositor_create_surface(FCompositor);
  return id;
}

void WaylandDisplay::DestroySurface(SurfaceId id) {
  Surface* s = Find(id);
  if (!s) return;
  Unmap(*s);
  for (auto& b : s->buffers) {
    wl_buffer_destroy(b->buffer);
    munmap(b->data, b->bytes);
  }
  wl_surface_destroy(s->surface);
  if (FPointerFocus == id) FPointerFocus = 0;
  if (FKeyboardFocus == id) FKeyboardFocus = 0;
  if (FResizeSurface == id) FResizeSurface = 0;
  FSurfaces.erase(id);
  std::erase_if(FEvents, [id](const DisplayEvent& e) { return e.surface == id; });
  Flush();
}

xdg_toplevel* WaylandDisplay::ToplevelOf(const Surface& s) const {
  return s.frame ? libdecor_frame_get_xdg_toplevel(s.frame) : s.toplevel;
}

// Gives the surface its toplevel role and makes the first commit, which the
// compositor answers with a configure.
void WaylandDisplay::Map(Surface& s) {
  Surface* owner = Find(s.owner);
  if (FDecor && s.decorated) {
    s.frame = libdecor_decorate(
        FDecor, s.surface, const_cast<libdecor_frame_interface*>(&Listeners::kFrameInterface), &s);
    libdecor_frame_set_title(s.frame, s.title.c_str());
    libdecor_frame_set_app_id(s.frame, FAppId.c_str());
    if (!s.resizable) libdecor_frame_unset_capabilities(s.frame, LIBDECOR_ACTION_RESIZE);
    if (owner && owner->frame) libdecor_frame_set_parent(s.frame, owner->frame);
    ApplySizeLimits(s);
    if (s.state == ShowState::Maximized) libdecor_frame_set_maximized(s.frame);
    libdecor_frame_map(s.frame);
  } else {
    s.xdg = xdg_wm_base_get_xdg_surface(FWmBase, s.surface);
    xdg_surface_add_listener(s.xdg, &Listeners::kXdgSurface, &s);
    s.toplevel = xdg_surface_get_toplevel(s.xdg);
    xdg_toplevel_add_listener(s.toplevel, &Listeners::kToplevel, &s);
    xdg_toplevel_set_title(s.toplevel, s.title.c_str());
    xdg_toplevel_set_app_id(s.toplevel, FAppId.c_str());
    if (owner && ToplevelOf(*owner)) xdg_toplevel_set_parent(s.toplevel, ToplevelOf(*owner));
    if (FDecorations) {
      s.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(FDecorations, s.toplevel);
      zxdg_toplevel_decoration_v1_add_listener(s.decoration, &Listeners::kDecoration, &s);
      zxdg_toplevel_decoration_v1_set_mode(
          s.decoration, s.decorated ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                    : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    ApplySizeLimits(s);
    if (s.state == ShowState::Maximized) xdg_toplevel_set_maximized(s.toplevel);
    wl_surface_commit(s.surface);
  }
  Flush();
}

// Takes the role away: the surface is no longer shown, and a later Map
// starts over with a fresh configure.
void WaylandDisplay::Unmap(Surface& s) {
  if (s.frameCallback) wl_callback_destroy(s.frameCallback);
  s.frameCallback = nullptr;
  s.ready = nullptr;
  s.configured = false;
  s.resizing = false;
  if (s.frame) {
    libdecor_frame_unref(s.frame);
    s.frame = nullptr;
  }
  if (s.decoration) zxdg_toplevel_decoration_v1_destroy(s.decoration);
  if (s.toplevel) xdg_toplevel_destroy(s.toplevel);
  if (s.xdg) xdg_surface_destroy(s.xdg);
  s.decoration = nullptr;
  s.toplevel = nullptr;
  s.xdg = nullptr;
  wl_surface_attach(s.surface, nullptr, 0, 0);
  wl_surface_commit(s.surface);
  // Every buffer must be copied in full when the surface shows again.
  for (auto& b : s.buffers) b->stale = {0, 0, b->width, b->height};
}

void WaylandDisplay::SetTitle(SurfaceId id, const std::string& title) {
  Surface* s = Find(id);
  if (!s) return;
  s->title = title;
  if (s->frame) libdecor_frame_set_title(s->frame, title.c_str());
  if (s->toplevel) xdg_toplevel_set_title(s->toplevel, title.c_str());
  Flush();
}

// xdg-shell has no window icon: the desktop finds it through the app_id.
void WaylandDisplay::SetIcon(SurfaceId, const gfx::Surface&) {}

void WaylandDisplay::SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) {
  Surface* s = Find(id);
  if (!s) return;
  s->minClient = minClient;
  s->maxClient = maxClient;
  ApplySizeLimits(*s);
  if (s->configured) {
    // Double-buffered state: it takes effect with a commit (libdecor's
    // passes it on to the toplevel then).
    if (s->frame) {
      libdecor_state* st = libdecor_state_new(s->clientRect.Width(), s->clientRect.Height());
      libdecor_frame_commit(s->frame, st, nullptr);
      libdecor_state_free(st);
    }
    wl_surface_commit(s->surface);
  }
  Flush();
}

void WaylandDisplay::ApplySizeLimits(Surface& s) {
  SIZE lo = s.minClient, hi = s.maxClient;
  if (!s.resizable) lo = hi = {s.clientRect.Width(), s.clientRect.Height()};
  // Both sides or neither: a side without a limit is 0 ("none") for the
  // maximum, 1 for the minimum.
  SIZE min{lo.cx > 0 || lo.cy > 0 ? std::max(1, lo.cx) : 0,
           lo.cx > 0 || lo.cy > 0 ? std::max(1, lo.cy) : 0};
  SIZE max{std::max(0, hi.cx), std::max(0, hi.cy)};
  if (s.frame) {
    libdecor_frame_set_min_content_size(s.frame, min.cx, min.cy);
    libdecor_frame_set_max_content_size(s.frame, max.cx, max.cy);
  } else if (s.toplevel) {
    xdg_toplevel_set_min_size(s.toplevel, min.cx, min.cy);
    xdg_toplevel_set_max_size(s.toplevel, max.cx, max.cy);
  }
}

void WaylandDisplay::SetShowState(SurfaceId id, ShowState state) {
  Surface* s = Find(id);
  if (!s || s->state == state) return;
  ShowState old = s->state;
  s->state = state;
  if (state == ShowState::Hidden) {
    Unmap(*s);
  } else if (old == ShowState::Hidden) {
    Map(*s);
    if (state == ShowState::Minimized) {
      if (s->frame) libdecor_frame_set_minimized(s->frame);
      if (s->toplevel) xdg_toplevel_set_minimized(s->toplevel);
    }
  } else if (state == ShowState::Minimized) {
    if (s->frame) libdecor_frame_set_minimized(s->frame);
    if (s->toplevel) xdg_toplevel_set_minimized(s->toplevel);
  } else if (state == ShowState::Maximized) {
    if (s->frame) libdecor_frame_set_maximized(s->frame);
    if (s->toplevel) xdg_toplevel_set_maximized(s->toplevel);
  } else if (old == ShowState::Maximized) {
    if (s->frame) libdecor_frame_unset_maximized(s->frame);
    if (s->toplevel) xdg_toplevel_unset_maximized(s->toplevel);
  }
  Flush();
}

// The compositor places windows: only the size is ours to choose, and it
// shows with the next present.
void WaylandDisplay::SetBounds(SurfaceId id, const RECT& r) {
  Surface* s = Find(id);
  if (!s) return;
  SIZE old{s->clientRect.Width(), s->clientRect.Height()};
  s->clientRect = r;
  if (old.cx == r.Width() && old.cy == r.Height()) return;
  if (!s->resizable) ApplySizeLimits(*s);
  // libdecor draws its frame for the content size it was last given.
  if (s->frame && s->configured) {
    libdecor_state* st = libdecor_state_new(r.Width(), r.Height());
    libdecor_frame_commit(s->frame, st, nullptr);
    libdecor_state_free(st);
  }
  Flush();
}

void WaylandDisplay::ApplyConfigure(Surface& s, int width, int height, bool maximized,
                                    bool resizing, bool activated) {
  bool first = !s.configured;
  s.configured = true;
  if (s.resizing != resizing) {
    s.resizing = resizing;
    if (resizing && FResizeSurface == s.id) FResizeSeen = true;
    if (!resizing && FResizeSurface == s.id && FResizeSeen) FResizeSurface = 0;
  }
  if (FResizeSurface == s.id) FResizeActivityMs = MonotonicMs();

  ShowState state = s.state;
  if (s.state == ShowState::Minimized && activated) state = ShowState::Normal;
  if (s.state == ShowState::Normal || s.state == ShowState::Maximized)
    state = maximized ? ShowState::Maximized : ShowState::Normal;
  if (state != s.state) {
    s.state = state;
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::StateChanged;
    e.surface = s.id;
    e.state = state;
    Push(e);
  }

  // 0 x 0 leaves the size to us.
  bool resized =
      width > 0 && height > 0 && (width != s.clientRect.Width() || height != s.clientRect.Height());
  if (resized) {
    s.clientRect.right = s.clientRect.left + width;
    s.clientRect.bottom = s.clientRect.top + height;
    // A copy of the old size waits in vain: the next present has the new one.
    s.ready = nullptr;
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::Configured;
    e.surface = s.id;
    e.rect = s.clientRect;
    Push(e);
  } else if (s.ready && !s.frameCallback) {
    Commit(s);
  } else {
    // The acknowledgement takes effect with a commit; the compositor may
    // wait for it (the end of a resize, a change of focus).
    wl_surface_commit(s.surface);
    Flush();
    if (first && !s.ready) {
      DisplayEvent e;
      e.kind = DisplayEvent::Kind::Exposed;
      e.surface = s.id;
      e.rect = {0, 0, s.clientRect.Width(), s.clientRect.Height()};
      Push(e);
    }
  }
}

// ---- buffers and presents ----

WaylandDisplay::Buffer* WaylandDisplay::FreeBuffer(Surface& s, int width, int height) {
  // Buffers of another size go: now if the compositor has none of them,
  // once it releases them otherwise.
  std::erase_if(s.buffers, [](const std::unique_ptr<Buffer>& b) {
    if (b->busy || !b->orphan) return false;
    wl_buffer_destroy(b->buffer);
    munmap(b->data, b->bytes);
    return true;
  });
  for (auto& b : s.buffers)
    if (b->width != width || b->height != height) b->orphan = true;
  std::erase_if(s.buffers, [](const std::unique_ptr<Buffer>& b) {
    if (b->busy || !b->orphan) return false;
    wl_buffer_destroy(b->buffer);
    munmap(b->data, b->bytes);
    return true;
  });
  for (auto& b : s.buffers)
    if (!b->busy && !b->orphan) return b.get();
  std::size_t live = std::count_if(s.buffers.begin(), s.buffers.end(),
                                   [](const std::unique_ptr<Buffer>& b) { return !b->orphan; });
  if (live >= kMaxBuffers) return nullptr;

  auto b = std::make_unique<Buffer>();
  b->owner = &s;
  b->width = width;
  b->height = height;
  b->bytes = std::size_t(width) * std::size_t(height) * 4;
  int fd = memfd_create("brix-buffer", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(b->bytes)) < 0) {
    if (fd >= 0) close(fd);
    throw EOSError(
        Format("Cannot allocate a %d x %d window buffer: %s", width, height, std::strerror(errno)));
  }
  b->data = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (b->data == MAP_FAILED) {
    close(fd);
    throw EOSError(
        Format("Cannot map a %d x %d window buffer: %s", width, height, std::strerror(errno)));
  }
  wl_shm_pool* pool = wl_shm_create_pool(FShm, fd, int(b->bytes));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(b->buffer, &Listeners::kBuffer, b.get());
  b->stale = {0, 0, width, height};
  s.buffers.push_back(std::move(b));
  return s.buffers.back().get();
}

void WaylandDisplay::Present(SurfaceId id, const gfx::Surface& back, const RECT& rect) {
  Surface* s = Find(id);
  if (!s || s->state == ShowState::Hidden || back.Empty()) return;
  int w = back.Width(), h = back.Height();
  RECT changed = Clip(rect, w, h);
  // The copy waiting for the frame callback takes this present too; else a
  // buffer the compositor does not hold.
  Buffer* b = s->ready && s->ready->width == w && s->ready->height == h ? s->ready : nullptr;
  if (!b) {
    s->ready = nullptr;
    s->readyDamage = {};
    b = FreeBuffer(*s, w, h);
  }
  for (auto& other : s->buffers)
    if (other.get() != b) other->stale = Unite(other->stale, changed);
  if (!b) {
    s->missed = Unite(s->missed, changed);
    return;
  }
  RECT copy = Clip(Unite(b->stale, changed), w, h);
  for (int y = copy.top; y < copy.bottom; ++y)
    std::memcpy(static_cast<std::uint32_t*>(b->data) + std::size_t(y) * w + copy.left,
                back.Row(y) + copy.left, std::size_t(copy.Width()) * 4);
  b->stale = {};
  s->readyDamage = Unite(s->readyDamage, copy);
  s->ready = b;
  if (s->configured && !s->frameCallback) Commit(*s);
}

void WaylandDisplay::Commit(Surface& s) {
  Buffer* b = s.ready;
  if (!b) return;
  s.ready = nullptr;
  wl_surface_attach(s.surface, b->buffer, 0, 0);
  const RECT& d = s.readyDamage;
  if (!d.IsEmpty()) wl_surface_damage_buffer(s.surface, d.left, d.top, d.Width(), d.Height());
  s.readyDamage = {};
  s.frameCallback = wl_surface_frame(s.surface);
  wl_callback_add_listener(s.frameCallback, &Listeners::kFrame, &s);
  wl_surface_commit(s.surface);
  b->busy = true;
  Flush();
}

void WaylandDisplay::OnFrameDone(Surface& s) {
  if (s.ready) Commit(s);
}

void WaylandDisplay::OnRelease(Surface& s, Buffer* released) {
  released->busy = false;
  if (released->orphan) {
    wl_buffer_destroy(released->buffer);
    munmap(released->data, released->bytes);
    std::erase_if(s.buffers,
                  [released](const std::unique_ptr<Buffer>& b) { return b.get() == released; });
  }
  if (!s.missed.IsEmpty()) {
    // Shown again now that there is a buffer to copy it into.
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::Exposed;
    e.surface = s.id;
    e.rect = s.missed;
    s.missed = {};
    Push(e);
  }
}

// ---- cursors ----

void WaylandDisplay::SetCursor(SurfaceId id, CursorKind shape) {
  Surface* s = Find(id);
  if (!s || s->cursor == shape) return;
  s->cursor = shape;
  if (FPointerFocus == id) {
    ApplyCursor();
    Flush();
  }
}

void WaylandDisplay::ApplyCursor() {
  Surface* s = Find(FPointerFocus);
  if (!s || !FPointer || !FCursorTheme) return;
  wl_cursor* cursor = nullptr;
  for (const char* name : CursorNames(s->cursor))
    if ((cursor = wl_cursor_theme_get_cursor(FCursorTheme, name))) break;
  if (!cursor) cursor = wl_cursor_theme_get_cursor(FCursorTheme, "left_ptr");
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  wl_pointer_set_cursor(FPointer, FEnterSerial, FCursorSurface, std::int32_t(image->hotspot_x),
                        std::int32_t(image->hotspot_y));
  wl_surface_attach(FCursorSurface, buffer, 0, 0);
  wl_surface_damage_buffer(FCursorSurface, 0, 0, std::int32_t(image->width),
                           std::int32_t(image->height));
  wl_surface_commit(FCursorSurface);
}

// ---- pointer ----

bool WaylandDisplay::BeginSystemResize(SurfaceId id, int edge, POINT) {
  Surface* s = Find(id);
  if (!s || edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT || !FSeat || !FPressSerial ||
      !s->configured)
    return false;
  if (s->frame)
    libdecor_frame_resize(s->frame, FSeat, FPressSerial, kDecorEdge[edge]);
  else if (s->toplevel)
    xdg_toplevel_resize(s->toplevel, FSeat, FPressSerial, kXdgEdge[edge]);
  else
    return false;
  // The compositor takes the pointer, and the button's release with it.
  FButtonsHeld = 0;
  FResizeSurface = id;
  FResizeSeen = false;
  FResizeActivityMs = MonotonicMs();
  Flush();
  return true;
}

bool WaylandDisplay::PointerButtonDown() {
  if (FButtonsHeld) return true;
  if (!FResizeSurface) return false;
  Surface* s = Find(FResizeSurface);
  if (s && s->resizing) return true;
  // Not started yet (or, without a resizing state to go by, still sending
  // configures): wait a while, then take it as over.
  if (!FResizeSeen && MonotonicMs() - FResizeActivityMs < kResizeGraceMs) return true;
  FResizeSurface = 0;
  return false;
}

// ---- events ----

void WaylandDisplay::Flush() {
  while (wl_display_flush(FDisplay) < 0) {
    if (errno != EAGAIN) Lost();
    pollfd pfd{wl_display_get_fd(FDisplay), POLLOUT, 0};
    if (poll(&pfd, 1, -1) < 0 && errno != EINTR) Lost();
  }
}

// Reads and handles what the compositor sent within timeoutMs; false when
// nothing came.
bool WaylandDisplay::Dispatch(int timeoutMs) {
  while (wl_display_prepare_read(FDisplay) != 0)
    if (wl_display_dispatch_pending(FDisplay) < 0) Lost();
  if (!FEvents.empty()) {
    wl_display_cancel_read(FDisplay);
    return true;
  }
  Flush();
  pollfd pfd{wl_display_get_fd(FDisplay), POLLIN, 0};
  int n = poll(&pfd, 1, timeoutMs);
  if (n <= 0) {
    wl_display_cancel_read(FDisplay);
    if (n < 0 && errno != EINTR) Lost();
    return false;
  }
  if (pfd.revents & (POLLERR | POLLHUP) && !(pfd.revents & POLLIN)) {
    wl_display_cancel_read(FDisplay);
    Lost();
  }
  if (wl_display_read_events(FDisplay) < 0 || wl_display_dispatch_pending(FDisplay) < 0) Lost();
  return true;
}

bool WaylandDisplay::NextEvent(DisplayEvent& event, int timeoutMs) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  if (wl_display_dispatch_pending(FDisplay) < 0) Lost();
  for (;;) {
    if (!FEvents.empty()) {
      event = FEvents.front();
      FEvents.pop_front();
      return true;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      wait = std::max(0, int(left.count()));
    }
    Dispatch(wait);
    if (FEvents.empty() && timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
      return false;
  }
}

}  // namespace win
