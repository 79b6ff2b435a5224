// The compositor's globals the display binds, its outputs with their
// scales, and the screen's size (the first output's current mode, in
// logical pixels).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <brix/base/WinTypes.h>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace win {

class WaylandGlobals {
 public:
  struct Handlers {
    // The first seat (version 4 or later), which the handler takes.
    std::function<void(wl_seat*)> seat;
    // An output's scale changed, or the output is about to go (gone: the
    // handler must forget it before it returns).
    std::function<void(wl_output*, bool gone)> output;
  };

  // Binds the globals as the compositor announces them.
  WaylandGlobals(wl_display* display, Handlers handlers);
  ~WaylandGlobals();
  WaylandGlobals(const WaylandGlobals&) = delete;
  WaylandGlobals& operator=(const WaylandGlobals&) = delete;

  // The globals the window system needs and the compositor did not offer,
  // each after a space; empty when it has them all.
  std::string Missing() const;

  wl_compositor* Compositor() const { return FCompositor; }
  wl_shm* Shm() const { return FShm; }
  xdg_wm_base* WmBase() const { return FWmBase; }
  // Null when the compositor leaves decorations to its clients.
  zxdg_decoration_manager_v1* Decorations() const { return FDecorations; }
  // Both bound, or neither: fractional scales need a viewport to show a
  // buffer at its logical size, and viewports serve nothing else here.
  wp_fractional_scale_manager_v1* FractionalScale() const { return FFractionalScale; }
  wp_viewporter* Viewporter() const { return FViewporter; }
  SIZE ScreenSize() const;

  // An output's scale (wl_output.scale, 1 until it says), 0 for an output
  // that is not one of these; the largest of all the outputs (1 when there
  // are none).
  int OutputScale(const wl_output* output) const;
  int LargestScale() const;

 private:
  struct Listeners;
  struct Output {
    WaylandGlobals* globals = nullptr;
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    int scale = 1, pendingScale = 1;  // the scale is applied with done
    SIZE mode{};
  };

  Handlers FHandlers;
  bool FSeatTaken = false;
  wl_registry* FRegistry = nullptr;
  wl_compositor* FCompositor = nullptr;
  wl_shm* FShm = nullptr;
  xdg_wm_base* FWmBase = nullptr;
  zxdg_decoration_manager_v1* FDecorations = nullptr;
  wp_fractional_scale_manager_v1* FFractionalScale = nullptr;
  wp_viewporter* FViewporter = nullptr;
  // The two globals' names as announced, bound once both are.
  std::optional<std::uint32_t> FFractionalName, FViewporterName;
  std::vector<std::unique_ptr<Output>> FOutputs;
};

}  // namespace win
