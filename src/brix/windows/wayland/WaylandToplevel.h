// The toplevel role of a surface while it shows: an xdg_toplevel of our own
// (WaylandXdgToplevel) or one in a libdecor frame (WaylandLibdecorToplevel).
// A popup's role (WaylandPopup) is a sibling of this one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <brix/base/WinTypes.h>

struct libdecor_frame;
struct wl_seat;
struct xdg_surface;
struct xdg_toplevel;

namespace win {

class WaylandToplevel {
 public:
  // What the compositor asked for, already acknowledged. A size of 0 x 0
  // leaves it to us.
  struct Configure {
    int width = 0, height = 0;
    bool maximized = false;
    bool resizing = false;  // the compositor runs an interactive resize
    bool activated = false;
  };
  struct Handlers {
    std::function<void(const Configure&)> configure;
    std::function<void()> close;        // the user asked to close the window
    std::function<SIZE()> contentSize;  // the client area's size now
    // libdecor's frame was used while a popup held the seat: the popups
    // that grab it must go.
    std::function<void()> dismissPopups;
  };
  // What the role starts with.
  struct Params {
    std::string title;
    std::string appId;
    bool resizable = true;
    bool decorated = true;
    const WaylandToplevel* parent = nullptr;  // a dialog's owner
  };

  virtual ~WaylandToplevel() = default;

  // The first commit, which the compositor answers with a configure.
  virtual void Map() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // 0 is "no limit" for the maximum.
  virtual void SetSizeLimits(SIZE min, SIZE max) = 0;
  virtual void SetMinimized() = 0;
  virtual void SetMaximized(bool maximized) = 0;
  // Hands an interactive resize from edge (WMSZ_*) to the compositor.
  virtual void Resize(wl_seat* seat, std::uint32_t serial, int edge) = 0;
  // Passes state set since the last commit on for the surface's next one,
  // with the client area's size (libdecor draws its frame for it).
  virtual void CommitState(SIZE content) = 0;

  // What a child's role is parented to.
  virtual xdg_toplevel* XdgToplevel() const = 0;
  virtual libdecor_frame* Frame() const { return nullptr; }
  // What a popup's role is parented to, and where a point of the client
  // area is in its window geometry (which libdecor's frame is part of).
  virtual xdg_surface* XdgSurface() const = 0;
  virtual POINT ToGeometry(POINT client) const { return client; }
};

}  // namespace win
