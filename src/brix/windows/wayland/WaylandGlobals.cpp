/*
 * Turns the compositor's registry announcements into bound protocol objects and answers questions
 * about the outputs. Construction only requests the registry; the objects appear later, as the
 * caller dispatches the display's events into the static listener functions. Missing is therefore
 * meaningful only once the first round of announcements has arrived. Output events update the
 * records that the size and scale queries read, and the handlers given at construction pass on the
 * seat and output changes.
 */
#include <brix/windows/wayland/WaylandGlobals.h>

#include <algorithm>
#include <cstring>

#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace win {

struct WaylandGlobals::Listeners {
  using G = WaylandGlobals;

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* iface,
                     std::uint32_t version) {
    auto* g = static_cast<G*>(data);
    // Asking for a version above the one announced is a protocol error, and one above `most` could
    // bring events that the listeners here have no entry for. A compositor offering wl_compositor
    // 6 is bound at 4, one offering wl_shm 1 at 1.
    auto bind = [&](const wl_interface* i, std::uint32_t most) {
      return wl_registry_bind(registry, name, i, std::min(version, most));
    };
    if (!std::strcmp(iface, wl_compositor_interface.name)) {
      // An older compositor object is left unbound, so FCompositor stays null and Missing reports
      // it.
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
    } else if (!std::strcmp(iface, wp_fractional_scale_manager_v1_interface.name)) {
      g->FFractionalName = name;
      BindScaling(g, registry);
    } else if (!std::strcmp(iface, wp_viewporter_interface.name)) {
      g->FViewporterName = name;
      BindScaling(g, registry);
    } else if (!std::strcmp(iface, wl_seat_interface.name) && !g->FSeatTaken && version >= 4) {
      // The first seat of version 4 or later is taken, and further ones are ignored. The seat
      // handler is called unchecked, so it must be set; no pointer to the seat is kept here, and
      // the destructor does not release it.
      g->FSeatTaken = true;
      g->FHandlers.seat(static_cast<wl_seat*>(bind(&wl_seat_interface, 5)));
    } else if (!std::strcmp(iface, wl_output_interface.name)) {
      // Version 2 brings the scale and the done that applies it; an output
      // of version 1 stays at scale 1.
      auto out = std::make_unique<Output>();
      out->globals = g;
      out->name = name;
      out->output = static_cast<wl_output*>(bind(&wl_output_interface, 3));
      // The listener holds the Output's address, which stays valid when FOutputs grows because the
      // vector stores pointers.
      wl_output_add_listener(out->output, &kOutput, out.get());
      g->FOutputs.push_back(std::move(out));
    }
  }

  // The fractional scale's manager and the viewporter, once the compositor
  // has offered both.
  static void BindScaling(G* g, wl_registry* registry) {
    // Called for each of the two announcements, in whichever order they come: the first call finds
    // the other name unset and returns, the second binds both. The last test keeps a repeated
    // announcement from binding again.
    if (!g->FFractionalName || !g->FViewporterName || g->FFractionalScale) return;
    g->FFractionalScale = static_cast<wp_fractional_scale_manager_v1*>(wl_registry_bind(
        registry, *g->FFractionalName, &wp_fractional_scale_manager_v1_interface, 1));
    g->FViewporter = static_cast<wp_viewporter*>(
        wl_registry_bind(registry, *g->FViewporterName, &wp_viewporter_interface, 1));
  }

  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* g = static_cast<G*>(data);
    // Only outputs are looked up; the removal of another kind of global is ignored.
    auto it = std::find_if(g->FOutputs.begin(), g->FOutputs.end(),
                           [name](const std::unique_ptr<Output>& o) { return o->name == name; });
    if (it == g->FOutputs.end()) return;
    std::unique_ptr<Output> gone = std::move(*it);
    // The record leaves the list before the handler runs, so scales the handler recomputes no
    // longer count this output. The wl_output itself is released only afterwards, since the
    // handler still receives its pointer to compare with.
    g->FOutputs.erase(it);
    if (g->FHandlers.output) g->FHandlers.output(gone->output, true);
    Release(gone->output);
  }
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  static void Release(wl_output* output) {
    // The release request exists from version 3 on; for an older output only the client's side can
    // be destroyed.
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
      wl_output_release(output);
    else
      wl_output_destroy(output);
  }

  static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    // The pong must return the ping's serial, or the compositor may take the program for
    // unresponsive.
    xdg_wm_base_pong(base, serial);
  }
  static constexpr xdg_wm_base_listener kWmBase{Ping};

  static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {}
  static void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t w,
                         std::int32_t h, std::int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->mode = {w, h};
  }
  static void OutputDone(void* data, wl_output*) {
    auto* o = static_cast<Output*>(data);
    // A done also follows changes of mode or geometry; the handler hears only of a changed scale.
    if (o->pendingScale == o->scale) return;
    o->scale = o->pendingScale;
    if (o->globals->FHandlers.output) o->globals->FHandlers.output(o->output, false);
  }
  static void OutputScale(void* data, wl_output*, std::int32_t scale) {
    // Held back until done applies it. The lower bound of 1 keeps ScreenSize from dividing by
    // zero.
    static_cast<Output*>(data)->pendingScale = std::max(1, scale);
  }
  static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode, OutputDone, OutputScale};
};

WaylandGlobals::WaylandGlobals(wl_display* display, Handlers handlers)
    : FHandlers(std::move(handlers)), FRegistry(wl_display_get_registry(display)) {
  wl_registry_add_listener(FRegistry, &Listeners::kRegistry, this);
}

WaylandGlobals::~WaylandGlobals() {
  // Everything bound goes before the registry, and all of it needs the display connection still
  // open.
  for (auto& o : FOutputs) Listeners::Release(o->output);
  if (FViewporter) wp_viewporter_destroy(FViewporter);
  if (FFractionalScale) wp_fractional_scale_manager_v1_destroy(FFractionalScale);
  if (FDecorations) zxdg_decoration_manager_v1_destroy(FDecorations);
  if (FWmBase) xdg_wm_base_destroy(FWmBase);
  if (FShm) wl_shm_destroy(FShm);
  if (FCompositor) wl_compositor_destroy(FCompositor);
  wl_registry_destroy(FRegistry);
}

std::string WaylandGlobals::Missing() const {
  std::string missing;
  if (!FCompositor) missing += " wl_compositor (version 4)";
  if (!FShm) missing += " wl_shm";
  if (!FWmBase) missing += " xdg_wm_base";
  return missing;
}

// The mode is in the output's own pixels; the program's are logical.
SIZE WaylandGlobals::ScreenSize() const {
  // With no output, or before the first one's current mode is known, a fixed size stands in.
  // Otherwise a 3840x2160 mode at scale 2 gives 1920x1080.
  if (FOutputs.empty() || FOutputs.front()->mode.cx <= 0) return {1920, 1080};
  const Output& o = *FOutputs.front();
  return {o.mode.cx / o.scale, o.mode.cy / o.scale};
}

int WaylandGlobals::OutputScale(const wl_output* output) const {
  for (const auto& o : FOutputs)
    if (o->output == output) return o->scale;
  // Known outputs have a scale of at least 1, so 0 marks one that is not in the list, such as one
  // just removed.
  return 0;
}

int WaylandGlobals::LargestScale() const {
  int largest = 1;
  for (const auto& o : FOutputs) largest = std::max(largest, o->scale);
  return largest;
}

}  // namespace win
