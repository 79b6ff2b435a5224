// The toplevel role through xdg-shell: an xdg_surface and its xdg_toplevel,
// framed by the compositor (xdg-decoration) where it offers to.
#pragma once

#include <brix/windows/wayland/WaylandToplevel.h>

struct wl_surface;
struct xdg_surface;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct wl_array;

namespace win {

class WaylandXdgToplevel : public WaylandToplevel {
 public:
  // decorations may be null: the compositor does not offer them.
  WaylandXdgToplevel(xdg_wm_base* wmBase, zxdg_decoration_manager_v1* decorations,
                     wl_surface* surface, const Params& params, Handlers handlers);
  ~WaylandXdgToplevel() override;

  void Map() override;
  void SetTitle(const std::string& title) override;
  void SetSizeLimits(SIZE min, SIZE max) override;
  void SetMinimized() override;
  void SetMaximized(bool maximized) override;
  void Resize(wl_seat* seat, std::uint32_t serial, int edge) override;
  void CommitState(SIZE) override {}  // the surface's commit carries it
  xdg_toplevel* XdgToplevel() const override { return FToplevel; }
  xdg_surface* XdgSurface() const override { return FXdg; }

 private:
  static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                wl_array* states);
  static void ToplevelClose(void* data, xdg_toplevel*);
  static void SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial);
  void Decorate(zxdg_decoration_manager_v1* decorations, bool decorated);

  wl_surface* FSurface;
  Handlers FHandlers;
  xdg_surface* FXdg = nullptr;
  xdg_toplevel* FToplevel = nullptr;
  zxdg_toplevel_decoration_v1* FDecoration = nullptr;
  // The toplevel's configure collects; the surface's applies.
  Configure FPending;
};

}  // namespace win
