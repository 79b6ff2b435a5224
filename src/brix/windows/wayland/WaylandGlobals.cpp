/*
 * Collects the compositor's global objects as the registry announces them: Global matches
 * interface names, binds what is wanted and stores it, while the first suitable seat goes to the
 * callback instead. The constructor only registers the listener, so the caller must dispatch
 * events before the fields fill and Missing means anything. Output modes arrive later still, after
 * the binding has reached the compositor.
 */
#include <brix/windows/wayland/WaylandGlobals.h>

#include <algorithm>
#include <cstring>

#include <wayland-client.h>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace win {

struct WaylandGlobals::Listeners {
  using G = WaylandGlobals;

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* iface,
                     std::uint32_t version) {
    auto* g = static_cast<G*>(data);
    // Asking for more than the offered version is a protocol error, and a version above the cap
    // could send events the listeners have no handler for: wl_output offered at 4 is bound at 2.
    auto bind = [&](const wl_interface* i, std::uint32_t most) {
      return wl_registry_bind(registry, name, i, std::min(version, most));
    };
    if (!std::strcmp(iface, wl_compositor_interface.name)) {
      // Surfaces inherit this version, and wl_surface_damage_buffer needs 4; with an older one the
      // field stays null and Missing reports it.
      if (version >= 4)
        g->FCompositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (!std::strcmp(iface, wl_shm_interface.name)) {
      g->FShm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (!std::strcmp(iface, xdg_wm_base_interface.name)) {
      g->FWmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 3));
      xdg_wm_base_add_listener(g->FWmBase, &kWmBase, g);
    } else if (!std::strcmp(iface, zxdg_decoration_manager_v1_interface.name)) {
      g->FDecorations =
          static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (!std::strcmp(iface, wl_seat_interface.name) && !g->FSeatTaken && version >= 4) {
      // Later seats are skipped from here on; the destructor below does not free the seat, which
      // is the callback's to keep.
      g->FSeatTaken = true;
      g->FOnSeat(static_cast<wl_seat*>(bind(&wl_seat_interface, 5)));
    } else if (!std::strcmp(iface, wl_output_interface.name)) {
      auto* o = static_cast<wl_output*>(bind(&wl_output_interface, 2));
      wl_output_add_listener(o, &kOutput, g);
      g->FOutputs.push_back(o);
    }
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
  }
  static constexpr xdg_wm_base_listener kWmBase{Ping};

  static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {}
  static void OutputMode(void* data, wl_output* o, std::uint32_t flags, std::int32_t w,
                         std::int32_t h, std::int32_t) {
    auto* g = static_cast<G*>(data);
    // Only the first announced output sets the size; a second monitor's modes change nothing.
    if ((flags & WL_OUTPUT_MODE_CURRENT) && !g->FOutputs.empty() && g->FOutputs.front() == o)
      g->FScreenSize = {w, h};
  }
  static void OutputDone(void*, wl_output*) {}
  static void OutputScale(void*, wl_output*, std::int32_t) {}
  static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode, OutputDone, OutputScale};
};

WaylandGlobals::WaylandGlobals(wl_display* display, std::function<void(wl_seat*)> onSeat)
    : FOnSeat(std::move(onSeat)), FRegistry(wl_display_get_registry(display)) {
  wl_registry_add_listener(FRegistry, &Listeners::kRegistry, this);
}

// Windows must be gone first: destroying xdg_wm_base before its xdg_surfaces is a protocol error.
// Fields may be null when start-up was refused.
WaylandGlobals::~WaylandGlobals() {
  for (wl_output* o : FOutputs) wl_output_destroy(o);
  if (FDecorations) zxdg_decoration_manager_v1_destroy(FDecorations);
  if (FWmBase) xdg_wm_base_destroy(FWmBase);
  if (FShm) wl_shm_destroy(FShm);
  if (FCompositor) wl_compositor_destroy(FCompositor);
  wl_registry_destroy(FRegistry);
}

std::string WaylandGlobals::Missing() const {
  // The leading spaces let the caller append the list to a sentence: lacking both wl_shm and
  // xdg_wm_base gives " wl_shm xdg_wm_base".
  std::string missing;
  if (!FCompositor) missing += " wl_compositor (version 4)";
  if (!FShm) missing += " wl_shm";
  if (!FWmBase) missing += " xdg_wm_base";
  return missing;
}

}  // namespace win
