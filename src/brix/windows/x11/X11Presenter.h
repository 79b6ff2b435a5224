// Copies rectangles of a back buffer into an X window: through a shared
// memory image when the server accepts one (local displays), with plain
// XPutImage when it does not (remote displays refuse the shared segment),
// for the very first present and for small rectangles (under 64 kB of
// pixels). The back buffer's 32-bit pixels are
// written in the visual's own layout (15, 16, 24 or 30 bits of colour).
#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include <brix/base/WinTypes.h>
#include <brix/graphics/Surface.h>
#include <brix/windows/x11/PixelLayout.h>

namespace win {

class X11Presenter {
 public:
  // Throws EOSError for a visual it cannot write to: anything but true
  // colour (colour-mapped visuals need a palette of their own).
  X11Presenter(::Display* dpy, Visual* visual, int depth);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  void Put(::Window window, GC gc, const gfx::Surface& back, const RECT& rect);
  bool UsesSharedMemory() const { return FShmUsable; }
  // Bytes of the shared segment held now (0 when there is none).
  std::size_t SharedBytes() const { return FShmBytes; }

 private:
  enum class Refused { No, Locally, ByServer };
  Refused EnsureShmImage(int width, int height);
  Refused AttachSegment(std::size_t bytes);
  void FreeShmImage();
  void PutPlain(::Window window, GC gc, const gfx::Surface& back, const RECT& r);

  ::Display* FDpy;
  Visual* FVisual;
  int FDepth;
  PixelLayout FLayout;
  bool FShmUsable = false;
  bool FPresented = false;
  XImage* FShmImage = nullptr;  // describes the segment's first bytes at the back buffer's size
  void* FShmInfo = nullptr;     // XShmSegmentInfo, kept out of this header
  std::size_t FShmBytes = 0;
  SIZE FShmFailedFor{};  // the back buffer's size when a segment could not be had
};

}  // namespace win
