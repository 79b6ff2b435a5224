// The popup role of a surface while it shows (a hint, a menu): an
// xdg_surface and its xdg_popup on the owner's xdg_surface, placed by an
// xdg_positioner at a point of the owner's client area, which the compositor
// flips or slides to keep it on the output. A menu's popup grabs the seat.
#pragma once

#include <cstdint>
#include <functional>

#include <brix/base/WinTypes.h>

struct wl_seat;
struct wl_surface;
struct xdg_popup;
struct xdg_positioner;
struct xdg_surface;
struct xdg_wm_base;

namespace win {

class WaylandPopup {
 public:
  struct Handlers {
    // The compositor's configure, already acknowledged: where it put the
    // popup, relative to the owner's client area.
    std::function<void(POINT placed)> configure;
    // The compositor dismissed the popup (popup_done): it shows no more.
    std::function<void()> done;
  };
  // Where the popup goes, in the owner's client coordinates, and how the
  // owner's client area lies in its window geometry.
  struct Place {
    POINT at;           // the popup's top-left
    SIZE size;          // the popup's size
    SIZE ownerSize;     // the owner's client area
    POINT ownerOrigin;  // the owner's client (0, 0) in its window geometry
  };
  // The seat and the serial of the input event a grabbing popup answers.
  struct Grab {
    wl_seat* seat = nullptr;  // null: no grab
    std::uint32_t serial = 0;
  };

  WaylandPopup(xdg_wm_base* wmBase, wl_surface* surface, xdg_surface* parent, const Place& place,
               const Grab& grab, Handlers handlers);
  ~WaylandPopup();
  WaylandPopup(const WaylandPopup&) = delete;
  WaylandPopup& operator=(const WaylandPopup&) = delete;

  // The first commit, which the compositor answers with a configure.
  void Map();
  // Moves the shown popup; false when the compositor's xdg_wm_base is too
  // old to (version 2), so the role must be made again.
  bool Reposition(const Place& place);

  // What a nested popup is parented to.
  xdg_surface* XdgSurface() const { return FXdg; }

 private:
  static void PopupConfigure(void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t,
                             std::int32_t);
  static void PopupDone(void* data, xdg_popup*);
  static void Repositioned(void*, xdg_popup*, std::uint32_t) {}
  static void SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial);
  xdg_positioner* Positioner(const Place& place) const;

  xdg_wm_base* FWmBase;
  wl_surface* FSurface;
  Handlers FHandlers;
  xdg_surface* FXdg = nullptr;
  xdg_popup* FPopup = nullptr;
  POINT FOwnerOrigin;
  POINT FPlaced;  // the last xdg_popup.configure, in the owner's window geometry
  std::uint32_t FToken = 0;
};

}  // namespace win
