#include <brix/windows/wayland/WaylandPopup.h>

#include <algorithm>

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

namespace win {

WaylandPopup::WaylandPopup(xdg_wm_base* wmBase, wl_surface* surface, xdg_surface* parent,
                           const Place& place, const Grab& grab, Handlers handlers)
    : FWmBase(wmBase), FSurface(surface), FHandlers(std::move(handlers)) {
  static constexpr xdg_surface_listener kSurface{SurfaceConfigure};
  static constexpr xdg_popup_listener kPopup{PopupConfigure, PopupDone, Repositioned};
  FOwnerOrigin = place.ownerOrigin;
  FXdg = xdg_wm_base_get_xdg_surface(wmBase, surface);
  xdg_surface_add_listener(FXdg, &kSurface, this);
  xdg_positioner* positioner = Positioner(place);
  FPopup = xdg_surface_get_popup(FXdg, parent, positioner);
  xdg_positioner_destroy(positioner);
  xdg_popup_add_listener(FPopup, &kPopup, this);
  // Only before the first commit.
  if (grab.seat) xdg_popup_grab(FPopup, grab.seat, grab.serial);
}

WaylandPopup::~WaylandPopup() {
  xdg_popup_destroy(FPopup);
  xdg_surface_destroy(FXdg);
}

// The anchor is a pixel of the owner's window geometry, which it may not
// leave: a popup beyond the owner's edge is anchored at the nearest pixel
// of it and moved on from there by the offset. Its top-left goes there,
// unless the compositor flips or slides it to keep it on the output.
xdg_positioner* WaylandPopup::Positioner(const Place& place) const {
  POINT anchor{std::clamp(place.at.x, 0, std::max(0, place.ownerSize.cx - 1)),
               std::clamp(place.at.y, 0, std::max(0, place.ownerSize.cy - 1))};
  xdg_positioner* p = xdg_wm_base_create_positioner(FWmBase);
  xdg_positioner_set_size(p, std::max(1, place.size.cx), std::max(1, place.size.cy));
  xdg_positioner_set_anchor_rect(p, place.ownerOrigin.x + anchor.x, place.ownerOrigin.y + anchor.y,
                                 1, 1);
  xdg_positioner_set_anchor(p, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(p, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_offset(p, place.at.x - anchor.x, place.at.y - anchor.y);
  xdg_positioner_set_constraint_adjustment(
      p, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  return p;
}

void WaylandPopup::Map() { wl_surface_commit(FSurface); }

bool WaylandPopup::Reposition(const Place& place) {
  if (xdg_popup_get_version(FPopup) < XDG_POPUP_REPOSITION_SINCE_VERSION) return false;
  FOwnerOrigin = place.ownerOrigin;
  xdg_positioner* positioner = Positioner(place);
  xdg_popup_reposition(FPopup, positioner, ++FToken);
  xdg_positioner_destroy(positioner);
  return true;
}

void WaylandPopup::PopupConfigure(void* data, xdg_popup*, std::int32_t x, std::int32_t y,
                                  std::int32_t, std::int32_t) {
  static_cast<WaylandPopup*>(data)->FPlaced = {x, y};
}

// The handler may destroy the popup, and the handler with it: it runs from
// a copy.
void WaylandPopup::PopupDone(void* data, xdg_popup*) {
  std::function<void()> done = static_cast<WaylandPopup*>(data)->FHandlers.done;
  done();
}

void WaylandPopup::SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
  auto* p = static_cast<WaylandPopup*>(data);
  xdg_surface_ack_configure(xdg, serial);
  p->FHandlers.configure({p->FPlaced.x - p->FOwnerOrigin.x, p->FPlaced.y - p->FOwnerOrigin.y});
}

}  // namespace win
