// The presenter on X servers of every true colour depth: the back buffer's
// 32-bit pixels are converted to the visual's layout, through the plain path
// (the first frame, and every frame without MIT-SHM) and the shared segment.
// Each case starts an Xvfb of its own with that depth.
// gtest first: Xlib defines None, which gtest uses as a name.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <brix/graphics/Surface.h>
#include <brix/windows/x11/X11Display.h>
#include <brix/windows/x11/X11Presenter.h>

#include "PrivateServer.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Three patterns that together give every channel many levels.
std::uint32_t PatternA(int x, int y) { return gfx::ARGB(255, x * 4, y * 5, 255 - x * 4); }
std::uint32_t PatternB(int x, int y) { return gfx::ARGB(255, 255 - y * 5, x * 4, (x + y) * 2); }
std::uint32_t PatternC(int x, int y) { return gfx::ARGB(255, (x * 37) & 0xFF, (y * 91) & 0xFF, 7); }

gfx::Surface Paint(std::uint32_t (*pattern)(int, int)) {
  gfx::Surface s(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) s.SetPixel(x, y, pattern(x, y));
  return s;
}

// One channel of a read-back pixel as 8 bits, and how far off it may be:
// one step of the channel's own width.
struct Channel {
  unsigned long mask;
  int Value(unsigned long pixel) const {
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    return int((((pixel & mask) >> shift) * 255 + top / 2) / top);
  }
  int Tolerance() const { return std::max(1, int(256 / ((mask >> std::countr_zero(mask)) + 1))); }
};

struct Connection {
  Display* dpy = nullptr;
  Window window = 0;
  ~Connection() {
    if (dpy) XCloseDisplay(dpy);
  }
};

// Compares the window's pixels inside `r` with `expected`; stops at the first
// few differences.
void ExpectPixels(Connection& s, const gfx::Surface& expected, const RECT& r, const char* what) {
  XImage* image = XGetImage(s.dpy, s.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr) << what;
  Visual* v = DefaultVisual(s.dpy, DefaultScreen(s.dpy));
  const Channel red{v->red_mask}, green{v->green_mask}, blue{v->blue_mask};
  int wrong = 0;
  for (int y = r.top; y < r.bottom && wrong < 5; ++y)
    for (int x = r.left; x < r.right && wrong < 5; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const std::uint32_t e = expected.Pixel(x, y);
      const int er = int(e >> 16 & 0xFF), eg = int(e >> 8 & 0xFF), eb = int(e & 0xFF);
      if (std::abs(red.Value(p) - er) > red.Tolerance() ||
          std::abs(green.Value(p) - eg) > green.Tolerance() ||
          std::abs(blue.Value(p) - eb) > blue.Tolerance()) {
        ++wrong;
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") reads (" << red.Value(p)
                      << ", " << green.Value(p) << ", " << blue.Value(p) << "), expected (" << er
                      << ", " << eg << ", " << eb << ")";
      }
    }
  XDestroyImage(image);
}

struct DepthCase {
  int depth;
  bool shm;
};

TEST(VisualDepths, PresentedPixelsReadBackInEveryTrueColourDepth) {
  const DepthCase cases[] = {{15, true},  {16, true},  {24, true}, {30, true},
                             {15, false}, {16, false}, {30, false}};
  for (const DepthCase& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth) + (c.shm ? "" : ", without MIT-SHM"));
    std::vector<std::string> options;
    if (!c.shm) options = {"-extension", "MIT-SHM"};
    PrivateServer server("320x240x" + std::to_string(c.depth), options);
    ASSERT_FALSE(server.Number().empty()) << "Xvfb did not start";
    Connection s;
    s.dpy = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(s.dpy, nullptr);
    const int scr = DefaultScreen(s.dpy);
    ASSERT_EQ(DefaultDepth(s.dpy, scr), c.depth);

    // The display accepts the visual (it checks it the same way).
    EXPECT_NO_THROW(win::X11Display(XOpenDisplay(server.Name().c_str())));

    s.window = XCreateSimpleWindow(s.dpy, RootWindow(s.dpy, scr), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(s.dpy, s.window);
    XSync(s.dpy, False);
    XWindowAttributes a{};
    for (int i = 0;
         i < 200 && (XGetWindowAttributes(s.dpy, s.window, &a), a.map_state != IsViewable); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(a.map_state, IsViewable);

    win::X11Presenter presenter(s.dpy, DefaultVisual(s.dpy, scr), c.depth);
    GC gc = DefaultGC(s.dpy, scr);
    // The first frame, a part of it: the plain path, converted rectangle only.
    gfx::Surface back = Paint(PatternA);
    const RECT part{5, 3, 41, 29};
    presenter.Put(s.window, gc, back, part);
    ExpectPixels(s, back, part, "first frame");
    // A whole frame, then a part over it: the shared segment when there is one.
    back = Paint(PatternB);
    presenter.Put(s.window, gc, back, RECT{0, 0, kWidth, kHeight});
    EXPECT_EQ(presenter.UsesSharedMemory(), c.shm);
    ExpectPixels(s, back, RECT{0, 0, kWidth, kHeight}, "whole frame");
    gfx::Surface third = Paint(PatternC);
    const RECT inner{17, 9, 63, 40};
    for (int y = inner.top; y < inner.bottom; ++y)
      for (int x = inner.left; x < inner.right; ++x) back.SetPixel(x, y, third.Pixel(x, y));
    presenter.Put(s.window, gc, back, inner);
    ExpectPixels(s, back, RECT{0, 0, kWidth, kHeight}, "part over a frame");
  }
}

}  // namespace
