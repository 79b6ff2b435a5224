/*
 * Runs the demo as a child process and watches it over a separate X connection, finding its
 * windows by process id and title. Launch opens the connection and spawns the child; WaitForWindow
 * then picks the window that the geometry, capture, hint and close calls use by default.
 * WaitForWindow, WaitForExit and the destructor share the record of whether the child has been
 * reaped, because its status can be collected only once. Disconnect ends the X calls, but the exit
 * status can still be waited for afterwards.
 */
#include "DemoWindow.h"

#include "PrivateServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

::Display* D(void* P) { return static_cast<::Display*>(P); }

// The length of 256 counts 32-bit units, so up to 1024 bytes of title are read. A window without
// the property gives an empty string.
std::string NetWmName(::Display* Dpy, ::Window W) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Atom name = XInternAtom(Dpy, "_NET_WM_NAME", False);
  if (XGetWindowProperty(Dpy, W, name, 0, 256, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return {};
  std::string s(reinterpret_cast<char*>(data), count);
  XFree(data);
  return s;
}

// Xlib hands format 32 data back as an array of long, even where long has 64 bits, hence the cast.
// 0 stands for no usable property and matches no child.
long WindowPid(::Display* Dpy, ::Window W) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Atom pid = XInternAtom(Dpy, "_NET_WM_PID", False);
  if (XGetWindowProperty(Dpy, W, pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success ||
      !data)
    return 0;
  const long value = count ? *reinterpret_cast<const long*>(data) : 0;
  XFree(data);
  return value;
}

// Windows of an earlier child may go away while we look at them.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

// IsViewable also requires every ancestor to be mapped, so a mapped window inside a frame not yet
// mapped doesn't count.
bool Viewable(::Display* Dpy, ::Window W) {
  XWindowAttributes a{};
  return XGetWindowAttributes(Dpy, W, &a) && a.map_state == IsViewable;
}

}  // namespace

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
bool PollUntil(int TimeoutMs, const std::function<bool()>& Condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (!Condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool Xdotool(const std::string& Arguments) {
  const std::string line = "xdotool " + Arguments + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

std::unique_ptr<DemoWindow> DemoWindow::Launch(const std::string& Program,
                                               const DemoLaunch& Launch) {
  ::Display* dpy = XOpenDisplay(Launch.Display.empty() ? nullptr : Launch.Display.c_str());
  if (!dpy) {
    std::fprintf(stderr, "cannot open the X display\n");
    return nullptr;
  }
  // The handler is process-wide. Xlib's default one would end the test when a window vanishes
  // between being listed and being queried.
  XSetErrorHandler(&IgnoreErrors);
  std::vector<std::string> argv = Launch.Wrapper;
  argv.push_back(Program);
  argv.insert(argv.end(), Launch.Arguments.begin(), Launch.Arguments.end());
  // DisplayString gives the name actually opened, so the child gets the same display even when
  // Launch.Display is empty.
  const pid_t child = SpawnOnDisplay(argv, DisplayString(dpy), Launch.StdoutFd, Launch.StderrFd);
  if (!child) {
    std::fprintf(stderr, "cannot start %s\n", Program.c_str());
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::unique_ptr<DemoWindow>(new DemoWindow(dpy, child));
}

std::unique_ptr<DemoWindow> DemoWindow::Start(const std::string& Program, const std::string& Title,
                                              int TimeoutMs, const DemoLaunch& Launch) {
  std::unique_ptr<DemoWindow> window = DemoWindow::Launch(Program, Launch);
  // Returning null here destroys the DemoWindow, whose destructor kills and reaps the child.
  if (!window || !window->WaitForWindow(Title, TimeoutMs)) return nullptr;
  return window;
}

unsigned long DemoWindow::WaitForWindow(const std::string& Title, int TimeoutMs) {
  unsigned long found = 0;
  PollUntil(TimeoutMs, [&] {
    // Looking for the window comes before checking the child. If the child has ended, the wait
    // stops early and the status is kept for WaitForExit.
    found = FindMapped(Title);
    if (found || FReaped) return true;
    const std::optional<int> status = WaitForStatus(FChild, 0);
    FReaped = status.has_value();
    FStatus = status;
    return FReaped;
  });
  // Only the first window found becomes the default; a later call for another title returns its id
  // and leaves FXid alone.
  if (found && !FXid) FXid = found;
  return found;
}

DemoWindow::~DemoWindow() {
  // A reaped child's pid may already belong to another process, so it must not be signalled.
  if (!FReaped) {
    kill(FChild, SIGKILL);
    waitpid(FChild, nullptr, 0);
  }
  Disconnect();
}

void DemoWindow::Disconnect() {
  if (FDpy) XCloseDisplay(D(FDpy));
  FDpy = nullptr;
}

// Among the root's children, or inside the frames a window manager put
// them in.
unsigned long DemoWindow::FindMapped(const std::string& Title) {
  // Depth 2 searches three levels below the root: its children, theirs, and theirs again. The pid
  // comparison relies on a wrapper replacing itself by exec, as env does, so that the program
  // keeps FChild's pid.
  const std::function<unsigned long(::Window, int)> find = [&](::Window under, int depth) {
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (!XQueryTree(D(FDpy), under, &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count && !found; ++i)
      if (WindowPid(D(FDpy), children[i]) == FChild && NetWmName(D(FDpy), children[i]) == Title &&
          Viewable(D(FDpy), children[i]))
        found = children[i];
    for (unsigned int i = 0; i < count && !found && depth > 0; ++i)
      found = find(children[i], depth - 1);
    if (children) XFree(children);
    return found;
  };
  return find(DefaultRootWindow(D(FDpy)), 2);
}

RECT DemoWindow::Geometry(unsigned long Which) {
  const ::Window w = Which ? Which : FXid;
  XWindowAttributes a{};
  XGetWindowAttributes(D(FDpy), w, &a);
  int x = 0, y = 0;
  ::Window child;
  // Under a window manager the attributes' x and y are relative to the frame, so the origin is
  // translated to the root. Right and bottom are exclusive: x 10 and width 200 give 210.
  XTranslateCoordinates(D(FDpy), w, DefaultRootWindow(D(FDpy)), 0, 0, &x, &y, &child);
  return {x, y, x + a.width, y + a.height};
}

SIZE DemoWindow::ScreenSize() {
  return {DisplayWidth(D(FDpy), DefaultScreen(D(FDpy))),
          DisplayHeight(D(FDpy), DefaultScreen(D(FDpy)))};
}

DemoImage DemoWindow::Capture(unsigned long Which) {
  const RECT r = Geometry(Which);
  DemoImage image{r.right - r.left, r.bottom - r.top, {}};
  XImage* x = XGetImage(D(FDpy), Which ? Which : FXid, 0, 0, unsigned(image.Width),
                        unsigned(image.Height), AllPlanes, ZPixmap);
  // XGetImage fails, for example, while the window is unmapped or partly off the screen. The
  // result is then a 0 x 0 image, so check its size before calling At.
  if (!x) return {};
  image.Pixels.reserve(std::size_t(image.Width) * image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int i = 0; i < image.Width; ++i)
      image.Pixels.push_back(std::uint32_t(XGetPixel(x, i, y)) & 0xFFFFFF);
  XDestroyImage(x);
  return image;
}

DemoSizeHints DemoWindow::NormalHints() {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(D(FDpy), FXid, &hints, &supplied)) return {};
  return {(hints.flags & PMinSize) != 0,
          {hints.min_width, hints.min_height},
          (hints.flags & PMaxSize) != 0,
          {hints.max_width, hints.max_height}};
}

void DemoWindow::DestroyFromOutside() {
  XDestroyWindow(D(FDpy), FXid);
  // Waits until the server has handled the request, whereas Resize only sends its own and callers
  // have to poll for the effect.
  XSync(D(FDpy), False);
}

void DemoWindow::Resize(int Width, int Height) {
  XResizeWindow(D(FDpy), FXid, unsigned(Width), unsigned(Height));
  XFlush(D(FDpy));
}

void DemoWindow::RequestClose(unsigned long Which) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Which ? Which : FXid;
  e.xclient.message_type = XInternAtom(D(FDpy), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(D(FDpy), "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  // The program decides how to react, so follow this with WaitForExit.
  XSendEvent(D(FDpy), e.xclient.window, False, NoEventMask, &e);
  XFlush(D(FDpy));
}

std::optional<int> DemoWindow::WaitForExit(int TimeoutMs) {
  if (FReaped) return FStatus;
  FStatus = WaitForStatus(FChild, TimeoutMs);
  FReaped = FStatus.has_value();
  return FStatus;
}
