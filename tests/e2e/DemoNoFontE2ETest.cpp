// The real demo where no font can be had: a font configuration that lists
// none, or too few file descriptors left to read one. The failure is
// reported (a message box without text, the message on standard error) and
// the program ends with status 1, never an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

// After the test framework: Xlib's macros (None, Bool) would break it.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoWindow.h"
#include "PrivateServer.h"

namespace {

// The message box's caption: the program's title, from its file name.
constexpr const char* kBoxTitle = "Brixdemo";

std::string NetWmName(::Display* Dpy, ::Window W) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(Dpy, W, XInternAtom(Dpy, "_NET_WM_NAME", False), 0, 256, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
      !data)
    return {};
  std::string s(reinterpret_cast<char*>(data), count);
  XFree(data);
  return s;
}

// A mapped top-level window with that title, 0 when there is none.
::Window FindMapped(::Display* Dpy, const std::string& Title) {
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(Dpy, children[i], &a) && a.map_state == IsViewable &&
        NetWmName(Dpy, children[i]) == Title)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// What a window manager's close button sends.
void RequestClose(::Display* Dpy, ::Window W) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = W;
  e.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(Dpy, W, False, NoEventMask, &e);
  XFlush(Dpy);
}

// Whatever is left to read from Fd now, without waiting for more.
std::string Drain(int Fd) {
  std::string out;
  char buffer[4096];
  pollfd p{Fd, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    const ssize_t n = read(Fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, std::size_t(n));
  }
  return out;
}

int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

struct NoFontCase {
  const char* Name;
  std::vector<std::string> Argv;  // the demo, started under the hostile condition
};

class DemoWithoutFonts : public ::testing::TestWithParam<NoFontCase> {};

TEST_P(DemoWithoutFonts, ReportsTheFailureAndEndsWithStatusOne) {
  const char* display = std::getenv("DISPLAY");
  if (!display) GTEST_SKIP() << "No X display";
  ::Display* dpy = XOpenDisplay(display);
  ASSERT_NE(dpy, nullptr);
  XSetErrorHandler(IgnoreErrors);

  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  const pid_t demo = SpawnOnDisplay(GetParam().Argv, display, -1, err[1]);
  close(err[1]);
  ASSERT_NE(demo, 0);

  // The box comes up (or the program ends first, as it did when reporting
  // itself failed); closing it lets the program end.
  std::optional<int> status;
  ::Window box = 0;
  PollUntil(10000, [&] {
    status = WaitForStatus(demo, 0);
    box = status ? 0 : FindMapped(dpy, kBoxTitle);
    return status || box;
  });
  if (box) {
    RequestClose(dpy, box);
    status = WaitForStatus(demo, 10000);
  }
  const std::string errors = Drain(err[0]);
  close(err[0]);
  XCloseDisplay(dpy);

  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 1) << errors;
  EXPECT_NE(errors.find("No font can be found"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("terminate called"), std::string::npos) << errors;
}

std::string EmptyFontConfiguration() {
  static const std::string path = [] {
    char name[] = "/tmp/brix-no-fonts-XXXXXX";
    const int fd = mkstemp(name);
    const std::string text = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    if (fd >= 0) {
      if (write(fd, text.data(), text.size()) != ssize_t(text.size())) std::perror("write");
      close(fd);
    }
    return std::string(name);
  }();
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    , DemoWithoutFonts,
    ::testing::Values(NoFontCase{"EmptyFontConfiguration",
                                 {"/usr/bin/env", "FONTCONFIG_FILE=" + EmptyFontConfiguration(),
                                  BRIX_DEMO_PROGRAM}},
                      // Standard input, output and error and the X connection: nothing is
                      // left for the font configuration's files.
                      NoFontCase{
                          "FourFileDescriptors",
                          {"/bin/sh", "-c", "ulimit -n 4 && exec \"$0\"", BRIX_DEMO_PROGRAM}}),
    [](const ::testing::TestParamInfo<NoFontCase>& Info) { return Info.param.Name; });

}  // namespace
