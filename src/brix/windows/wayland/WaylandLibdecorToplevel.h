// The toplevel role in a frame libdecor draws, for compositors that leave
// decorations to their clients.
#pragma once

#include <brix/windows/wayland/WaylandToplevel.h>

struct libdecor;
struct libdecor_configuration;
struct wl_display;
struct wl_surface;

namespace win {

class WaylandLibdecorToplevel : public WaylandToplevel {
 public:
  // libdecor's context for the connection (libdecor is opened first; EOSError
  // when it cannot be); its errors go to standard error.
  static libdecor* NewContext(wl_display* display);

  WaylandLibdecorToplevel(libdecor* context, wl_surface* surface, const Params& params,
                          Handlers handlers);
  ~WaylandLibdecorToplevel() override;

  void Map() override;
  void SetTitle(const std::string& title) override;
  void SetSizeLimits(SIZE min, SIZE max) override;
  void SetMinimized() override;
  void SetMaximized(bool maximized) override;
  void Resize(wl_seat* seat, std::uint32_t serial, int edge) override;
  void CommitState(SIZE content) override;
  xdg_toplevel* XdgToplevel() const override;
  libdecor_frame* Frame() const override { return FFrame; }
  xdg_surface* XdgSurface() const override;
  POINT ToGeometry(POINT client) const override;

 private:
  static void FrameConfigure(libdecor_frame* frame, libdecor_configuration* conf, void* data);
  static void FrameClose(libdecor_frame*, void* data);
  static void FrameCommit(libdecor_frame*, void* data);
  static void DismissPopup(libdecor_frame*, const char*, void* data);

  wl_surface* FSurface;
  Handlers FHandlers;
  libdecor_frame* FFrame = nullptr;
};

}  // namespace win
