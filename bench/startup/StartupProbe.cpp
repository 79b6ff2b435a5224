// Measures a GUI program's start-up from outside, on the X server in DISPLAY:
// the time from launching it to its first presented frame (its top-level
// window mapped and showing more than one colour), and optionally its
// resident memory some seconds later. The program gets no options and no
// environment of its own; the probe only watches the server.
//
//   startup_probe PROGRAM TITLE [RSS_AFTER_MS]
//   startup_probe --floor PROGRAM
//
// prints "first_frame_ms=<ms>", the program's own CPU time and run-queue wait
// up to then ("cpu_ms=", "runqueue_ms=", from /proc/PID/schedstat: on a busy
// machine the wall time mostly counts other processes' turns) and, when
// asked, "rss_kb=<VmRSS>". With --floor it launches PROGRAM (say
// /bin/true) the same way and prints "floor_ms=" for its whole run: what
// starting any process costs on this machine. The server
// should have a plain root (Xvfb -br): windows without a background show it
// until their first present.
//
// The probe does not poll the window's pixels while the program starts (that
// would keep the server busy under the program's feet): it asks the DAMAGE
// extension to report drawing on every new top-level window, takes the time
// when a report arrives, and only then reads the pixels to check that the
// drawing was the program's frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool HasTitle(Display* dpy, Window w, const char* title) {
  char* name = nullptr;
  const bool match = XFetchName(dpy, w, &name) && name && std::strcmp(name, title) == 0;
  if (name) XFree(name);
  return match;
}

bool ShowsAFrame(Display* dpy, Window w);

// Waits for the first frame drawn on the top-level window called `title`:
// the window, or 0 after timeoutMs; `drawnAt` is when the server reported it.
Window WaitForFirstFrame(Display* dpy, int damageEvent, const char* title, int timeoutMs,
                         Clock::time_point& drawnAt) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (XPending(dpy)) {
      XEvent event;
      XNextEvent(dpy, &event);
      const auto now = Clock::now();
      Window drawn = 0;
      if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(dpy)) {
        XDamageCreate(dpy, event.xcreatewindow.window, XDamageReportRawRectangles);
      } else if (event.type == MapNotify) {
        drawn = event.xmap.window;  // drawn before the probe saw it created: check now
      } else if (event.type == damageEvent + XDamageNotify) {
        drawn = reinterpret_cast<XDamageNotifyEvent&>(event).drawable;
      }
      if (drawn && HasTitle(dpy, drawn, title) && ShowsAFrame(dpy, drawn)) {
        drawnAt = now;
        return drawn;
      }
    }
    poll(&fd, 1, 10);
  }
  return 0;
}

// True once the window shows more than one colour, i.e. something was drawn.
bool ShowsAFrame(Display* dpy, Window w) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy, w, &attributes)) return false;
  XImage* image = XGetImage(dpy, w, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool drawn = false;
  for (int y = attributes.height - 1; y >= 0 && !drawn; y -= 2)
    for (int x = 0; x < attributes.width && !drawn; x += 2) drawn = XGetPixel(image, x, y) != first;
  XDestroyImage(image);
  return drawn;
}

// CPU time and run-queue wait of the program's main thread so far, in ms.
void PrintSchedStat(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double cpuNs = 0, waitNs = 0;
  if (stat >> cpuNs >> waitNs)
    std::printf("cpu_ms=%.2f\nrunqueue_ms=%.2f\n", cpuNs / 1e6, waitNs / 1e6);
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Launch to exit of a program that does nothing.
int MeasureFloor(const char* program) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_probe: %s failed\n", program);
    return 2;
  }
  std::printf("floor_ms=%.2f\n", ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) return MeasureFloor(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM TITLE [RSS_AFTER_MS] | --floor PROGRAM\n", argv[0]);
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 1;
  Clock::time_point drawnAt;
  const Window window = WaitForFirstFrame(dpy, damageEvent, argv[2], 10000, drawnAt);
  if (window) {
    const double ms = std::chrono::duration<double, std::milli>(drawnAt - start).count();
    std::printf("first_frame_ms=%.2f\n", ms);
    PrintSchedStat(child);
    status = 0;
  } else {
    std::fprintf(stderr, "startup_probe: no window \"%s\" within 10 s\n", argv[2]);
  }
  if (status == 0 && argc > 3) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(std::atoi(argv[3])));
    std::printf("rss_kb=%ld\n", ResidentKb(child));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(dpy);
  return status;
}
