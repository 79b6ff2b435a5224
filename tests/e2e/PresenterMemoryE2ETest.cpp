// The presenter's shared-memory segment follows the back buffer's size: a
// drag of the window's edge makes few new segments, and a window made small
// after being huge gives the memory back. Its segments are read from this
// process's own mappings (System V shared memory, one line each).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <brix/graphics/Surface.h>
#include <brix/windows/x11/X11Presenter.h>

#include "PrivateServer.h"

namespace {

struct Segments {
  std::size_t bytes = 0;
  std::set<unsigned long> ids;
};

// The shared segments this process has attached.
Segments Attached() {
  Segments s;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/SYSV") == std::string::npos) continue;
    std::istringstream in(line);
    std::string range, perms, offset, device;
    unsigned long id = 0;
    in >> range >> perms >> offset >> device >> id;
    const std::size_t dash = range.find('-');
    s.bytes += std::stoul(range.substr(dash + 1), nullptr, 16) -
               std::stoul(range.substr(0, dash), nullptr, 16);
    s.ids.insert(id);
  }
  return s;
}

TEST(PresenterMemory, SegmentFollowsADragAndShrinksAfterAHugeSize) {
  PrivateServer server;
  ASSERT_FALSE(server.Number().empty()) << "Xvfb did not start";
  Display* dpy = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(dpy, nullptr);
  const int scr = DefaultScreen(dpy);
  Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, scr), 0, 0, 64, 64, 0, 0, 0);
  XMapWindow(dpy, window);
  XSync(dpy, False);
  {
    win::X11Presenter presenter(dpy, DefaultVisual(dpy, scr), DefaultDepth(dpy, scr));
    GC gc = DefaultGC(dpy, scr);
    auto present = [&](int width, int height) {
      gfx::Surface back(width, height, 0xFF336699);
      presenter.Put(window, gc, back, RECT{0, 0, width, height});
    };
    const std::size_t before = Attached().bytes;
    present(440, 201);  // the first frame takes the plain path
    // Small rectangles (a clock's panel) go through the socket too: no
    // segment of the window's size is made for them.
    gfx::Surface back(440, 201, 0xFF336699);
    for (const RECT& small : {RECT{340, 180, 440, 201}, RECT{0, 0, 128, 127}})
      presenter.Put(window, gc, back, small);
    EXPECT_EQ(Attached().bytes, before);
    EXPECT_EQ(presenter.SharedBytes(), 0u);
    present(440, 201);
    ASSERT_TRUE(presenter.UsesSharedMemory());

    // Out by 3 x 2 pixels a step and back.
    std::set<unsigned long> seen;
    for (int i = 1; i <= 200; ++i) {
      present(440 + 3 * i, 201 + 2 * i);
      for (unsigned long id : Attached().ids) seen.insert(id);
    }
    for (int i = 199; i >= 0; --i) {
      present(440 + 3 * i, 201 + 2 * i);
      for (unsigned long id : Attached().ids) seen.insert(id);
    }
    EXPECT_LE(seen.size(), 24u) << "segments made over 400 steps";

    present(5000, 5000);
    EXPECT_GE(Attached().bytes - before, std::size_t(5000) * 5000 * 4);
    present(440, 201);
    EXPECT_LE(Attached().bytes - before, std::size_t(2) * 440 * 201 * 4)
        << "the 5000 x 5000 segment stays behind a 440 x 201 window";
  }
  EXPECT_EQ(Attached().ids.size(), 0u) << "a segment outlives its presenter";
  XCloseDisplay(dpy);
}

}  // namespace
