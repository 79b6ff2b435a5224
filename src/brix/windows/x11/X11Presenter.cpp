#include <brix/windows/x11/X11Presenter.h>

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <brix/base/SysUtils.h>
#include <brix/windows/BackBuffer.h>

namespace win {

namespace {

// Set by the trap below while a shared-memory attach is being tried.
int gTrappedError = 0;

// Rows converted at a time by the plain path.
constexpr int kPlainBandRows = 256;

// A rectangle of fewer pixel bytes than this (a clock's panel, a caret, a
// hovered button) goes through the socket: it is copied into the request
// about as fast as into a segment, and a window that only ever updates such
// bits holds no segment of its size.
constexpr std::size_t kSharedMinBytes = std::size_t(64) << 10;

int TrapError(::Display*, XErrorEvent* e) {
  gTrappedError = e->error_code;
  return 0;
}

const char* ClassName(int c) {
  switch (c) {
    case StaticGray:
      return "static grey";
    case GrayScale:
      return "grey scale";
    case StaticColor:
      return "static colour";
    case PseudoColor:
      return "pseudo colour";
    case TrueColor:
      return "true colour";
    case DirectColor:
      return "direct colour";
    default:
      return "unknown";
  }
}

// The layout Xlib gives the images it makes for this visual: the bits per
// pixel of the depth's pixmap format and the server's byte order.
PixelLayout LayoutOf(::Display* dpy, Visual* visual, int depth) {
  if (visual->c_class != TrueColor)
    throw EOSError(
        Format("Unsupported X visual: depth %d, %s; a true colour visual is needed "
               "(depth 15, 16, 24 or 30)",
               depth, ClassName(visual->c_class)));
  XImage* probe = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, nullptr, 1, 1, 32, 0);
  if (!probe) throw EOSError(Format("Unsupported X visual: no images of depth %d", depth));
  const int bits = probe->bits_per_pixel;
  const bool msbFirst = probe->byte_order == MSBFirst;
  XDestroyImage(probe);
  return PixelLayout(std::uint32_t(visual->red_mask), std::uint32_t(visual->green_mask),
                     std::uint32_t(visual->blue_mask), bits, msbFirst);
}

}  // namespace

X11Presenter::X11Presenter(::Display* dpy, Visual* visual, int depth)
    : FDpy(dpy), FVisual(visual), FDepth(depth), FLayout(LayoutOf(dpy, visual, depth)) {}

X11Presenter::~X11Presenter() { FreeShmImage(); }

void X11Presenter::FreeShmImage() {
  auto* info = static_cast<XShmSegmentInfo*>(FShmInfo);
  if (FShmImage) {
    XShmDetach(FDpy, info);
    XSync(FDpy, False);
    FShmImage->data = nullptr;
    XDestroyImage(FShmImage);
    shmdt(info->shmaddr);
  }
  delete info;
  FShmImage = nullptr;
  FShmInfo = nullptr;
  FShmBytes = 0;
}

// A new segment of `bytes`, attached on both sides. Short of memory here it
// is refused locally (a smaller size may work later); a server that cannot
// map it (one on another machine) never will.
X11Presenter::Refused X11Presenter::AttachSegment(std::size_t bytes) {
  auto* info = new XShmSegmentInfo{};
  FShmInfo = info;
  info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (info->shmid < 0) return Refused::Locally;
  void* segment = shmat(info->shmid, nullptr, 0);
  if (segment == reinterpret_cast<void*>(-1)) {
    shmctl(info->shmid, IPC_RMID, nullptr);
    return Refused::Locally;
  }
  info->shmaddr = static_cast<char*>(segment);
  // Every page is written by the first present: have them all at once.
  madvise(info->shmaddr, bytes, MADV_POPULATE_WRITE);
  info->readOnly = False;
  // A server on another machine cannot map the segment: trap its refusal.
  XSync(FDpy, False);
  gTrappedError = 0;
  auto previous = XSetErrorHandler(TrapError);
  XShmAttach(FDpy, info);
  XSync(FDpy, False);
  XSetErrorHandler(previous);
  shmctl(info->shmid, IPC_RMID, nullptr);  // freed once both sides detach
  if (gTrappedError) {
    shmdt(info->shmaddr);
    return Refused::ByServer;
  }
  FShmBytes = bytes;
  return Refused::No;
}

// The image describes the back buffer's size over the start of the segment.
// The segment follows the size with the slack of BufferCapacity, so that a
// drag of the window's edge does not make a new one at every step and a
// window that shrank a lot gives its memory back.
X11Presenter::Refused X11Presenter::EnsureShmImage(int width, int height) {
  if (FShmImage && FShmImage->width == width && FShmImage->height == height) return Refused::No;
  XImage* image = XShmCreateImage(FDpy, FVisual, unsigned(FDepth), ZPixmap, nullptr, nullptr,
                                  unsigned(width), unsigned(height));
  if (!image) return Refused::Locally;
  const std::size_t needed = std::size_t(image->bytes_per_line) * unsigned(height);
  const std::size_t capacity = BufferCapacity(FShmBytes, needed);
  if (!FShmImage || capacity != FShmBytes) {
    FreeShmImage();
    Refused refused = AttachSegment(capacity);
    if (refused == Refused::Locally && capacity != needed) {
      FreeShmImage();
      refused = AttachSegment(needed);  // without the slack, then
    }
    if (refused != Refused::No) {
      XDestroyImage(image);
      FreeShmImage();
      return refused;
    }
  } else {
    FShmImage->data = nullptr;
    XDestroyImage(FShmImage);
  }
  auto* info = static_cast<XShmSegmentInfo*>(FShmInfo);
  image->obdata = reinterpret_cast<char*>(info);
  image->data = info->shmaddr;
  FShmImage = image;
  return Refused::No;
}

void X11Presenter::Put(::Window window, GC gc, const gfx::Surface& back, const RECT& rect) {
  RECT r{std::max(0, rect.left), std::max(0, rect.top), std::min(rect.right, back.Width()),
         std::min(rect.bottom, back.Height())};
  if (r.IsEmpty()) return;
  // The first frame goes through the socket: setting up a shared segment
  // takes two round trips and a segment the size of the window, which pays
  // off from the next present on, not for the first one.
  if (!FPresented) {
    FPresented = true;
    PutPlain(window, gc, back, r);
    FShmUsable = XShmQueryExtension(FDpy);
    return;
  }
  if (std::size_t(r.Width()) * std::size_t(r.Height()) * 4 < kSharedMinBytes) {
    PutPlain(window, gc, back, r);
    return;
  }
  // A size whose segment could not be had goes through the socket; the
  // next size tries again. A server that refused one never gets another.
  const SIZE size{back.Width(), back.Height()};
  if (FShmUsable && !(size == FShmFailedFor)) {
    const Refused refused = EnsureShmImage(size.cx, size.cy);
    if (refused == Refused::ByServer) FShmUsable = false;
    FShmFailedFor = refused == Refused::Locally ? size : SIZE{};
  }
  if (!FShmUsable || !FShmImage || size == FShmFailedFor) {
    PutPlain(window, gc, back, r);
    return;
  }
  const int bytes = FLayout.BytesPerPixel();
  for (int y = r.top; y < r.bottom; ++y)
    FLayout.ConvertRow(
        back.Row(y) + r.left, r.Width(),
        FShmImage->data + std::size_t(y) * FShmImage->bytes_per_line + std::size_t(r.left) * bytes);
  XShmPutImage(FDpy, window, gc, FShmImage, r.left, r.top, r.left, r.top, unsigned(r.Width()),
               unsigned(r.Height()), False);
  XSync(FDpy, False);  // the segment is reused for the next present
}

void X11Presenter::PutPlain(::Window window, GC gc, const gfx::Surface& back, const RECT& r) {
  if (FLayout.Identity()) {
    // The image borrows the back buffer's rows (32-bit pixels, no padding).
    XImage* image =
        XCreateImage(FDpy, FVisual, unsigned(FDepth), ZPixmap, 0,
                     reinterpret_cast<char*>(const_cast<std::uint32_t*>(back.Data())),
                     unsigned(back.Width()), unsigned(back.Height()), 32, back.Width() * 4);
    if (!image) return;
    XPutImage(FDpy, window, gc, image, r.left, r.top, r.left, r.top, unsigned(r.Width()),
              unsigned(r.Height()));
    image->data = nullptr;
    XDestroyImage(image);
  } else {
    // The rectangle converted a band of rows at a time into an image of its
    // own, so that a huge window needs no second huge buffer.
    const int band = std::min(r.Height(), kPlainBandRows);
    XImage* image = XCreateImage(FDpy, FVisual, unsigned(FDepth), ZPixmap, 0, nullptr,
                                 unsigned(r.Width()), unsigned(band), 32, 0);
    if (!image) return;
    image->data = static_cast<char*>(std::malloc(std::size_t(image->bytes_per_line) * band));
    if (!image->data) {
      XDestroyImage(image);
      return;
    }
    for (int top = r.top; top < r.bottom; top += band) {
      const int rows = std::min(band, r.bottom - top);
      for (int row = 0; row < rows; ++row)
        FLayout.ConvertRow(back.Row(top + row) + r.left, r.Width(),
                           image->data + std::size_t(row) * image->bytes_per_line);
      XPutImage(FDpy, window, gc, image, 0, 0, r.left, top, unsigned(r.Width()), unsigned(rows));
    }
    XDestroyImage(image);  // frees the rows too
  }
  // Flushing only hands the image to the socket: the server may still read
  // it after another client has looked at the window. Waiting for the reply
  // makes a present complete when it returns, as the shared-memory path is.
  XSync(FDpy, False);
}

}  // namespace win
