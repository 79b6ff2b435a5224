/*
 * Gives a surface its window role directly through xdg-shell and asks the compositor about the
 * frame where it can. The constructor makes the xdg_surface, its toplevel and then the decoration,
 * and the destructor takes them down in reverse. Map makes the first commit, which brings the
 * first configure. ToplevelConfigure only gathers size and states in FPending; SurfaceConfigure
 * ends the sequence, acknowledges it and passes the result to the handler.
 */
#include <brix/windows/wayland/WaylandXdgToplevel.h>

#include <wayland-client.h>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace win {

namespace {

// The edges of the WMSZ_* values 1..8.
constexpr std::uint32_t kEdge[9] = {
    XDG_TOPLEVEL_RESIZE_EDGE_NONE,        XDG_TOPLEVEL_RESIZE_EDGE_LEFT,
    XDG_TOPLEVEL_RESIZE_EDGE_RIGHT,       XDG_TOPLEVEL_RESIZE_EDGE_TOP,
    XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT,    XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT,
    XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM,      XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT,
    XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT};

// The compositor reports the mode it settled on, which may differ from the one asked for; nothing
// here depends on it.
void DecorationMode(void*, zxdg_toplevel_decoration_v1*, std::uint32_t) {}
constexpr zxdg_toplevel_decoration_v1_listener kDecoration{DecorationMode};

}  // namespace

WaylandXdgToplevel::WaylandXdgToplevel(xdg_wm_base* wmBase, zxdg_decoration_manager_v1* decorations,
                                       wl_surface* surface, const Params& params, Handlers handlers)
    : FSurface(surface), FHandlers(std::move(handlers)) {
  static constexpr xdg_surface_listener kSurface{SurfaceConfigure};
  static constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr,
                                                   nullptr};
  FXdg = xdg_wm_base_get_xdg_surface(wmBase, surface);
  xdg_surface_add_listener(FXdg, &kSurface, this);
  FToplevel = xdg_surface_get_toplevel(FXdg);
  // Both listeners are set before Map commits, so the first configure finds them in place.
  xdg_toplevel_add_listener(FToplevel, &kToplevel, this);
  xdg_toplevel_set_title(FToplevel, params.title.c_str());
  xdg_toplevel_set_app_id(FToplevel, params.appId.c_str());
  // A parent in a libdecor frame works too, since its XdgToplevel() returns the one inside the
  // frame; if that is null, no parent is set.
  if (params.parent && params.parent->XdgToplevel())
    xdg_toplevel_set_parent(FToplevel, params.parent->XdgToplevel());
  if (decorations) Decorate(decorations, params.decorated);
}

WaylandXdgToplevel::~WaylandXdgToplevel() {
  // The protocols require this order: a decoration must go before its toplevel, and the toplevel
  // before its xdg_surface. Any other order is a protocol error, which ends the connection.
  if (FDecoration) zxdg_toplevel_decoration_v1_destroy(FDecoration);
  xdg_toplevel_destroy(FToplevel);
  xdg_surface_destroy(FXdg);
}

// The compositor's frame, or none: a window without one draws all of itself.
void WaylandXdgToplevel::Decorate(zxdg_decoration_manager_v1* decorations, bool decorated) {
  FDecoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, FToplevel);
  zxdg_toplevel_decoration_v1_add_listener(FDecoration, &kDecoration, this);
  // This is a request only; the compositor has the last word on the mode.
  zxdg_toplevel_decoration_v1_set_mode(FDecoration,
                                       decorated ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                 : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

// No buffer may be attached yet: xdg-shell allows one only after the first configure has been
// acknowledged.
void WaylandXdgToplevel::Map() { wl_surface_commit(FSurface); }

void WaylandXdgToplevel::SetTitle(const std::string& title) {
  xdg_toplevel_set_title(FToplevel, title.c_str());
}

void WaylandXdgToplevel::SetSizeLimits(SIZE min, SIZE max) {
  // Both limits are pending state and take effect with the surface's next commit. A maximum of 0
  // leaves that dimension unlimited.
  xdg_toplevel_set_min_size(FToplevel, min.cx, min.cy);
  xdg_toplevel_set_max_size(FToplevel, max.cx, max.cy);
}

void WaylandXdgToplevel::SetMinimized() { xdg_toplevel_set_minimized(FToplevel); }

void WaylandXdgToplevel::SetMaximized(bool maximized) {
  if (maximized)
    xdg_toplevel_set_maximized(FToplevel);
  else
    xdg_toplevel_unset_maximized(FToplevel);
}

void WaylandXdgToplevel::Resize(wl_seat* seat, std::uint32_t serial, int edge) {
  // edge must be 0 to 8, as it indexes the table unchecked; 8, WMSZ_BOTTOMRIGHT, gives the bottom
  // right edge.
  xdg_toplevel_resize(FToplevel, seat, serial, kEdge[edge]);
}

void WaylandXdgToplevel::ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width,
                                           std::int32_t height, wl_array* states) {
  auto* t = static_cast<WaylandXdgToplevel*>(data);
  // Resets the flags as well. The loop below only turns them on, so a state missing from the new
  // list, such as maximized after a restore, ends up false.
  t->FPending = {width, height};
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  // The array's size is in bytes: 12 bytes hold three states. Those not tested here are passed
  // over.
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
    t->FPending.maximized |= state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED;
    t->FPending.resizing |= state[i] == XDG_TOPLEVEL_STATE_RESIZING;
    t->FPending.activated |= state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
  }
}

void WaylandXdgToplevel::ToplevelClose(void* data, xdg_toplevel*) {
  static_cast<WaylandXdgToplevel*>(data)->FHandlers.close();
}

void WaylandXdgToplevel::SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
  auto* t = static_cast<WaylandXdgToplevel*>(data);
  // Acknowledged before the handler runs, because a commit counts as the answer to this configure
  // only if it follows the acknowledgement.
  xdg_surface_ack_configure(xdg, serial);
  t->FHandlers.configure(t->FPending);
}

}  // namespace win
