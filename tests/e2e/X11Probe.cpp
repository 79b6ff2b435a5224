/*
 * Wraps one Xlib connection, opened by Open and closed by the destructor, in queries about windows
 * that the tests did not create through it. Window ids usually start from FindByTitle and are then
 * handed to the other methods. Replies that Xlib allocates are copied into standard types and
 * freed before a method returns, and a property that is absent gives an empty value. No X error
 * handler is installed here, so Xlib's default one, which ends the process, meets errors such as a
 * window id that no longer exists.
 */
#include "X11Probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {
::Display* D(void* p) { return static_cast<::Display*>(p); }
}  // namespace

std::unique_ptr<X11Probe> X11Probe::Open() {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<X11Probe>(new X11Probe(dpy));
}

X11Probe::~X11Probe() { XCloseDisplay(D(FDpy)); }

// Zero as the starting window stands for the default screen's root.
unsigned long X11Probe::FindByTitle(const std::string& title) { return FindIn(0, title); }

// Searched through the tree: a window manager puts client windows in frames.
unsigned long X11Probe::FindIn(unsigned long under, const std::string& title) {
  ::Window top = under ? under : DefaultRootWindow(D(FDpy));
  ::Window root, parent, *children = nullptr;
  unsigned int n = 0;
  unsigned long found = 0;
  if (!XQueryTree(D(FDpy), top, &root, &parent, &children, &n)) return 0;
  // Depth first: a child's own title is compared before its descendants are searched, and the
  // first match ends the loop at every level.
  for (unsigned int i = 0; i < n && !found; ++i)
    found = Utf8Property(children[i], "_NET_WM_NAME") == title ? children[i]
                                                               : FindIn(children[i], title);
  if (children) XFree(children);
  return found;
}

bool X11Probe::HasWindowManager() {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Atom atom = XInternAtom(D(FDpy), "_NET_SUPPORTING_WM_CHECK", False);
  // A property of another type still succeeds but with zero items, which is why the count is
  // checked below as well as the status.
  if (XGetWindowProperty(D(FDpy), DefaultRootWindow(D(FDpy)), atom, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) != Success ||
      !data)
    return false;
  XFree(data);
  return count == 1;
}

std::string X11Probe::Utf8Property(unsigned long xid, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Atom atom = XInternAtom(D(FDpy), name, False);
  // The length counts 32-bit units, so 1024 reads at most 4096 bytes and a longer value is cut
  // there.
  if (XGetWindowProperty(D(FDpy), xid, atom, 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success ||
      !data)
    return {};
  std::string s(reinterpret_cast<char*>(data), count);
  XFree(data);
  return s;
}

std::string X11Probe::WmName(unsigned long xid) {
  char* name = nullptr;
  if (!XFetchName(D(FDpy), xid, &name) || !name) return {};
  std::string s(name);
  XFree(name);
  return s;
}

std::vector<long> X11Probe::Cardinals(unsigned long xid, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Atom atom = XInternAtom(D(FDpy), name, False);
  if (XGetWindowProperty(D(FDpy), xid, atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return {};
  // Xlib hands out 32-bit items as an array of long, even where long has 64 bits; reading them as
  // 32-bit integers would take every value in two halves there.
  const long* v = reinterpret_cast<const long*>(data);
  std::vector<long> out(v, v + count);
  XFree(data);
  return out;
}

std::vector<std::string> X11Probe::AtomNames(unsigned long xid, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Atom atom = XInternAtom(D(FDpy), name, False);
  if (XGetWindowProperty(D(FDpy), xid, atom, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) != Success ||
      !data)
    return {};
  std::vector<std::string> out;
  const Atom* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    char* n = XGetAtomName(D(FDpy), atoms[i]);
    out.emplace_back(n ? n : "");
    XFree(n);
  }
  XFree(data);
  return out;
}

std::pair<std::string, std::string> X11Probe::ClassHint(unsigned long xid) {
  XClassHint hint{};
  if (!XGetClassHint(D(FDpy), xid, &hint)) return {};
  std::pair<std::string, std::string> r{hint.res_name ? hint.res_name : "",
                                        hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return r;
}

long X11Probe::NormalHintFlags(unsigned long xid) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(D(FDpy), xid, &hints, &supplied)) return 0;
  return hints.flags;
}

ProbedSizeHints X11Probe::NormalHints(unsigned long xid) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(D(FDpy), xid, &hints, &supplied)) return {};
  // The sizes are copied whatever the flags say, so Min and Max mean something only when their Has
  // flag is true.
  return {(hints.flags & PMinSize) != 0,
          {hints.min_width, hints.min_height},
          (hints.flags & PMaxSize) != 0,
          {hints.max_width, hints.max_height}};
}

bool X11Probe::IsMapped(unsigned long xid) {
  XWindowAttributes a{};
  // IsViewable also needs every ancestor to be mapped: a mapped client inside an unmapped frame
  // counts as not mapped.
  return XGetWindowAttributes(D(FDpy), xid, &a) && a.map_state == IsViewable;
}

bool X11Probe::OverrideRedirect(unsigned long xid) {
  XWindowAttributes a{};
  return XGetWindowAttributes(D(FDpy), xid, &a) && a.override_redirect;
}

unsigned long X11Probe::TransientFor(unsigned long xid) {
  ::Window owner = 0;
  return XGetTransientForHint(D(FDpy), xid, &owner) ? owner : 0;
}

RECT X11Probe::Geometry(unsigned long xid) {
  XWindowAttributes a{};
  XGetWindowAttributes(D(FDpy), xid, &a);
  int x = 0, y = 0;
  ::Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame.
  // Translating the window's own origin gives root coordinates: a client at 4, 24 in a borderless
  // frame at 100, 100 yields 104, 124.
  XTranslateCoordinates(D(FDpy), xid, DefaultRootWindow(D(FDpy)), 0, 0, &x, &y, &child);
  return {x, y, x + a.width, y + a.height};
}

void X11Probe::Resize(unsigned long xid, const std::vector<SIZE>& sizes) {
  for (const SIZE& s : sizes) XResizeWindow(D(FDpy), xid, unsigned(s.cx), unsigned(s.cy));
  // The resizes are only queued until here. A window manager that redirects them receives them as
  // requests, so the final size may come after this returns.
  XSync(D(FDpy), False);
}

std::uint32_t X11Probe::Pixel(unsigned long xid, int x, int y) {
  XImage* image = XGetImage(D(FDpy), xid, x, y, 1, 1, AllPlanes, ZPixmap);
  // Real pixels are masked to 24 bits, so this value cannot be mistaken for a colour.
  if (!image) return 0xFFFFFFFF;
  std::uint32_t p = std::uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

SIZE X11Probe::ScreenSize() {
  return {DisplayWidth(D(FDpy), DefaultScreen(D(FDpy))),
          DisplayHeight(D(FDpy), DefaultScreen(D(FDpy)))};
}

unsigned long X11Probe::FocusWindow() {
  ::Window w = 0;
  int revert = 0;
  // The result may also be None (0) or PointerRoot (1), which are not windows.
  XGetInputFocus(D(FDpy), &w, &revert);
  return w;
}

bool X11Probe::InputGrabbedElsewhere() {
  ::Display* d = D(FDpy);
  const ::Window root = DefaultRootWindow(d);
  const int pointer = XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                   None, None, CurrentTime);
  const int keys = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(d, CurrentTime);
  if (keys == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
  // Without this the releases could wait in Xlib's buffer, and the probe itself would keep the
  // input from other clients.
  XSync(d, False);
  return pointer == AlreadyGrabbed && keys == AlreadyGrabbed;
}

void RunInBackground(const std::string& command) {
  // The parentheses make the redirections and the ampersand cover a whole sequence of commands,
  // not just its last one. The shell returns at once, so its status says nothing about how the
  // command ended.
  std::string line = "(" + command + ") >/dev/null 2>&1 &";
  [[maybe_unused]] int rc = std::system(line.c_str());
}
