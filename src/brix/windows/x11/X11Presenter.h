// Copies rectangles of a back buffer into an X window: through a shared
// memory image when the server accepts one (local displays), with plain
// XPutImage when it does not (remote displays refuse the shared segment)
// and for the very first present.
#pragma once

#include <X11/Xlib.h>

#include <brix/base/WinTypes.h>
#include <brix/graphics/Surface.h>

namespace win {

class X11Presenter {
 public:
  X11Presenter(::Display* dpy, Visual* visual, int depth);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  void Put(::Window window, GC gc, const gfx::Surface& back, const RECT& rect);
  bool UsesSharedMemory() const { return FShmUsable; }

 private:
  bool EnsureShmImage(int width, int height);
  void FreeShmImage();
  void PutPlain(::Window window, GC gc, const gfx::Surface& back, const RECT& r);

  ::Display* FDpy;
  Visual* FVisual;
  int FDepth;
  bool FShmUsable = false;
  bool FPresented = false;
  XImage* FShmImage = nullptr;
  void* FShmInfo = nullptr;  // XShmSegmentInfo, kept out of this header
};

}  // namespace win
