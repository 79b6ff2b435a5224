// The compositor's globals the display binds, and the screen's size (the
// first output's current mode).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <brix/base/WinTypes.h>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace win {

class WaylandGlobals {
 public:
  // Binds the globals as the compositor announces them; the first seat
  // (version 4 or later) goes to onSeat, which takes it.
  WaylandGlobals(wl_display* display, std::function<void(wl_seat*)> onSeat);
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
  SIZE ScreenSize() const { return FScreenSize; }

 private:
  struct Listeners;

  std::function<void(wl_seat*)> FOnSeat;
  bool FSeatTaken = false;
  wl_registry* FRegistry = nullptr;
  wl_compositor* FCompositor = nullptr;
  wl_shm* FShm = nullptr;
  xdg_wm_base* FWmBase = nullptr;
  zxdg_decoration_manager_v1* FDecorations = nullptr;
  std::vector<wl_output*> FOutputs;
  SIZE FScreenSize{1920, 1080};
};

}  // namespace win
