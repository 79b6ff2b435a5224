/*
 * Gives a wl_surface the toplevel role inside a frame that libdecor draws on the client's side.
 * NewContext comes first, since it loads the library that the other calls are forwarded to; the
 * constructor then decorates the surface and Map shows the frame. After that libdecor calls the
 * static callbacks with the object as their data: a configure is answered with a content size and
 * then handed to the owner's handlers, while close, popup dismissal and surface commits are passed
 * on. A size the owner chooses itself goes through CommitState.
 */
#include <brix/windows/wayland/WaylandLibdecorToplevel.h>
#include <brix/windows/wayland/WaylandLibraries.h>

#include <cstdio>

#include <libdecor.h>
#include <wayland-client.h>

namespace win {

namespace {

// The edges of the WMSZ_* values 1..8.
constexpr libdecor_resize_edge kEdge[9] = {
    LIBDECOR_RESIZE_EDGE_NONE,        LIBDECOR_RESIZE_EDGE_LEFT,
    LIBDECOR_RESIZE_EDGE_RIGHT,       LIBDECOR_RESIZE_EDGE_TOP,
    LIBDECOR_RESIZE_EDGE_TOP_LEFT,    LIBDECOR_RESIZE_EDGE_TOP_RIGHT,
    LIBDECOR_RESIZE_EDGE_BOTTOM,      LIBDECOR_RESIZE_EDGE_BOTTOM_LEFT,
    LIBDECOR_RESIZE_EDGE_BOTTOM_RIGHT};

void DecorError(libdecor*, libdecor_error, const char* message) {
  std::fprintf(stderr, "Window decorations: %s\n", message);
}

// libdecor takes its interfaces as mutable; it never writes them.
libdecor_interface kContext{DecorError};

// With a configuration this answers that configure; with null it announces a size the client chose
// itself. The state serves just this one call, so it is freed at once.
void Commit(libdecor_frame* frame, SIZE content, libdecor_configuration* conf) {
  libdecor_state* state = libdecor_state_new(content.cx, content.cy);
  libdecor_frame_commit(frame, state, conf);
  libdecor_state_free(state);
}

}  // namespace

libdecor* WaylandLibdecorToplevel::NewContext(wl_display* display) {
  LoadLibdecor();
  return libdecor_new(display, &kContext);
}

WaylandLibdecorToplevel::WaylandLibdecorToplevel(libdecor* context, wl_surface* surface,
                                                 const Params& params, Handlers handlers)
    : FSurface(surface), FHandlers(std::move(handlers)) {
  // Static because libdecor keeps the pointer rather than a copy. The callbacks are matched by
  // position: configure, close, commit, dismiss popup.
  static libdecor_frame_interface kFrame{FrameConfigure, FrameClose, FrameCommit, DismissPopup};
  FFrame = libdecor_decorate(context, surface, &kFrame, this);
  libdecor_frame_set_title(FFrame, params.title.c_str());
  libdecor_frame_set_app_id(FFrame, params.appId.c_str());
  if (!params.resizable) libdecor_frame_unset_capabilities(FFrame, LIBDECOR_ACTION_RESIZE);
  // A parent without a libdecor frame of its own is passed over, and the window then has no parent
  // set.
  if (params.parent && params.parent->Frame())
    libdecor_frame_set_parent(FFrame, params.parent->Frame());
}

WaylandLibdecorToplevel::~WaylandLibdecorToplevel() { libdecor_frame_unref(FFrame); }

void WaylandLibdecorToplevel::Map() { libdecor_frame_map(FFrame); }

void WaylandLibdecorToplevel::SetTitle(const std::string& title) {
  libdecor_frame_set_title(FFrame, title.c_str());
}

void WaylandLibdecorToplevel::SetSizeLimits(SIZE min, SIZE max) {
  libdecor_frame_set_min_content_size(FFrame, min.cx, min.cy);
  libdecor_frame_set_max_content_size(FFrame, max.cx, max.cy);
}

void WaylandLibdecorToplevel::SetMinimized() { libdecor_frame_set_minimized(FFrame); }

void WaylandLibdecorToplevel::SetMaximized(bool maximized) {
  if (maximized)
    libdecor_frame_set_maximized(FFrame);
  else
    libdecor_frame_unset_maximized(FFrame);
}

void WaylandLibdecorToplevel::Resize(wl_seat* seat, std::uint32_t serial, int edge) {
  // The edge indexes the table unchecked, so it must be 0 to 8; 4, for example, is the top left
  // corner.
  libdecor_frame_resize(FFrame, seat, serial, kEdge[edge]);
}

void WaylandLibdecorToplevel::CommitState(SIZE content) { Commit(FFrame, content, nullptr); }

xdg_toplevel* WaylandLibdecorToplevel::XdgToplevel() const {
  return libdecor_frame_get_xdg_toplevel(FFrame);
}

xdg_surface* WaylandLibdecorToplevel::XdgSurface() const {
  return libdecor_frame_get_xdg_surface(FFrame);
}

POINT WaylandLibdecorToplevel::ToGeometry(POINT client) const {
  POINT p;
  libdecor_frame_translate_coordinate(FFrame, client.x, client.y, &p.x, &p.y);
  return p;
}

// libdecor reports no interactive resize: the configure never says resizing.
void WaylandLibdecorToplevel::FrameConfigure(libdecor_frame* frame, libdecor_configuration* conf,
                                             void* data) {
  auto* t = static_cast<WaylandLibdecorToplevel*>(data);
  int w = 0, h = 0;
  // A configure may carry no size; 0 by 0 then tells the handler that the choice is the client's.
  if (!libdecor_configuration_get_content_size(conf, frame, &w, &h)) w = h = 0;
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  libdecor_configuration_get_window_state(conf, &state);
  SIZE now = t->FHandlers.contentSize();
  // The frame needs a real size even when the configure has none: with content of 640 by 480 and
  // no size given, 640 by 480 is committed while the handler still receives 0 by 0.
  Commit(frame, {w > 0 ? w : now.cx, h > 0 ? h : now.cy}, conf);
  Configure c{w, h};
  c.maximized = (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
  c.activated = (state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0;
  t->FHandlers.configure(c);
}

void WaylandLibdecorToplevel::FrameClose(libdecor_frame*, void* data) {
  static_cast<WaylandLibdecorToplevel*>(data)->FHandlers.close();
}

// The display has one seat: whichever seat libdecor names, its popups go.
void WaylandLibdecorToplevel::DismissPopup(libdecor_frame*, const char*, void* data) {
  static_cast<WaylandLibdecorToplevel*>(data)->FHandlers.dismissPopups();
}

void WaylandLibdecorToplevel::FrameCommit(libdecor_frame*, void* data) {
  wl_surface_commit(static_cast<WaylandLibdecorToplevel*>(data)->FSurface);
}

}  // namespace win
