// A second, independent connection to the X server that looks at what the
// window system put there: properties, geometry and pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <brix/base/WinTypes.h>

// WM_NORMAL_HINTS as a window manager reads them.
struct ProbedSizeHints {
  bool HasMin = false;  // PMinSize
  SIZE Min;
  bool HasMax = false;  // PMaxSize
  SIZE Max;
};

class X11Probe {
 public:
  // Null when no X display can be opened.
  static std::unique_ptr<X11Probe> Open();
  ~X11Probe();

  // The top-level X window whose _NET_WM_NAME is `title`; 0 when none.
  unsigned long FindByTitle(const std::string& title);
  std::string Utf8Property(unsigned long xid, const char* name);
  std::string WmName(unsigned long xid);
  std::vector<long> Cardinals(unsigned long xid, const char* name);
  std::vector<std::string> AtomNames(unsigned long xid, const char* name);
  std::pair<std::string, std::string> ClassHint(unsigned long xid);
  long NormalHintFlags(unsigned long xid);
  ProbedSizeHints NormalHints(unsigned long xid);
  bool IsMapped(unsigned long xid);
  // Whether the window manager is bypassed (override-redirect).
  bool OverrideRedirect(unsigned long xid);
  // WM_TRANSIENT_FOR; 0 when not set.
  unsigned long TransientFor(unsigned long xid);
  RECT Geometry(unsigned long xid);  // root coordinates
  // Resizes the window to each size in turn, as another program may, and
  // waits until the server has done them all.
  void Resize(unsigned long xid, const std::vector<SIZE>& sizes);
  std::uint32_t Pixel(unsigned long xid, int x, int y);  // 0x00RRGGBB
  SIZE ScreenSize();
  unsigned long FocusWindow();
  /// Whether another client holds the pointer and the keyboard: both
  /// grabs fail for this connection (and are let go at once when they work).
  bool InputGrabbedElsewhere();
  bool HasWindowManager();

 private:
  explicit X11Probe(void* dpy) : FDpy(dpy) {}
  unsigned long FindIn(unsigned long under, const std::string& title);
  void* FDpy;
};

// Runs a shell command in the background (xdotool sequences while the test
// keeps its message loop going).
void RunInBackground(const std::string& command);
