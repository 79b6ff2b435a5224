#include <brix/windows/x11/X11Presenter.h>

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace win {

namespace {

// Set by the trap below while a shared-memory attach is being tried.
int gTrappedError = 0;

int TrapError(::Display*, XErrorEvent* e) {
  gTrappedError = e->error_code;
  return 0;
}

}  // namespace

X11Presenter::X11Presenter(::Display* dpy, Visual* visual, int depth)
    : FDpy(dpy), FVisual(visual), FDepth(depth) {}

X11Presenter::~X11Presenter() { FreeShmImage(); }

void X11Presenter::FreeShmImage() {
  auto* info = static_cast<XShmSegmentInfo*>(FShmInfo);
  if (FShmImage) {
    XShmDetach(FDpy, info);
    XSync(FDpy, False);
    XDestroyImage(FShmImage);
    shmdt(info->shmaddr);
  }
  delete info;
  FShmImage = nullptr;
  FShmInfo = nullptr;
}

bool X11Presenter::EnsureShmImage(int width, int height) {
  if (FShmImage && FShmImage->width >= width && FShmImage->height >= height) return true;
  width = std::max(width, FShmImage ? FShmImage->width : 0);
  height = std::max(height, FShmImage ? FShmImage->height : 0);
  FreeShmImage();
  auto* info = new XShmSegmentInfo{};
  FShmInfo = info;
  XImage* image = XShmCreateImage(FDpy, FVisual, unsigned(FDepth), ZPixmap, nullptr, info,
                                  unsigned(width), unsigned(height));
  if (!image) return false;
  info->shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (info->shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  void* segment = shmat(info->shmid, nullptr, 0);
  if (segment == reinterpret_cast<void*>(-1)) {
    shmctl(info->shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  info->shmaddr = image->data = static_cast<char*>(segment);
  // Every page is written by the first present: have them all at once.
  madvise(info->shmaddr, std::size_t(image->bytes_per_line) * height, MADV_POPULATE_WRITE);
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
    image->data = nullptr;
    XDestroyImage(image);
    return false;
  }
  FShmImage = image;
  return true;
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
  if (FShmUsable && !EnsureShmImage(back.Width(), back.Height())) {
    FShmUsable = false;
    FreeShmImage();
  }
  if (!FShmUsable) {
    PutPlain(window, gc, back, r);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(FShmImage->data + std::size_t(y) * FShmImage->bytes_per_line + r.left * 4,
                back.Row(y) + r.left, std::size_t(r.Width()) * 4);
  XShmPutImage(FDpy, window, gc, FShmImage, r.left, r.top, r.left, r.top, unsigned(r.Width()),
               unsigned(r.Height()), False);
  XSync(FDpy, False);  // the segment is reused for the next present
}

void X11Presenter::PutPlain(::Window window, GC gc, const gfx::Surface& back, const RECT& r) {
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
  // Flushing only hands the image to the socket: the server may still read
  // it after another client has looked at the window. Waiting for the reply
  // makes a present complete when it returns, as the shared-memory path is.
  XSync(FDpy, False);
}

}  // namespace win
