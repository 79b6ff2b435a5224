// The least an Xlib program does to show a window of the demo's client size
// (432 x 167) with one image: connect, make the window (no background, as the
// demo's), name it, map it, wait for its first expose and put one image of
// two colours with XPutImage. It then waits until it is killed. The start-up
// scripts measure it beside the demo, the same way, as the X11 floor.
//
//   bare_x11_client [TITLE, default "BrixBare"]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdlib.h>

enum { kWidth = 432, kHeight = 167 };

int main(int argc, char** argv) {
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) return 1;
  const int screen = DefaultScreen(dpy);
  XSetWindowAttributes attributes;
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  const Window window =
      XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(dpy, window, argc > 1 ? argv[1] : "BrixBare");
  XMapWindow(dpy, window);

  uint32_t* pixels = malloc(sizeof(uint32_t) * kWidth * kHeight);
  if (!pixels) return 1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[y * kWidth + x] = y < kHeight - 22 ? 0xF0F0F0u : 0x3080C0u;
  XImage* image = XCreateImage(dpy, DefaultVisual(dpy, screen), 24, ZPixmap, 0, (char*)pixels,
                               kWidth, kHeight, 32, 0);
  int shown = 0;
  for (;;) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type == Expose && !shown) {
      XPutImage(dpy, window, DefaultGC(dpy, screen), image, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(dpy);
      shown = 1;
    }
  }
}
