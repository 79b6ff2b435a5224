#include <brix/windows/x11/X11Display.h>

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Scale.h>
#include <brix/windows/CursorNames.h>
#include <brix/windows/KeySyms.h>
#include <brix/windows/x11/X11Scale.h>

namespace win {

namespace {

// The X cursor font's glyph of a shape: what a server without a cursor
// theme shows.
unsigned FontGlyph(CursorKind shape) {
  switch (shape) {
    case CursorKind::Arrow:
      return XC_left_ptr;
    case CursorKind::IBeam:
      return XC_xterm;
    case CursorKind::Wait:
    case CursorKind::AppStarting:
      return XC_watch;
    case CursorKind::Cross:
      return XC_crosshair;
    case CursorKind::UpArrow:
      return XC_sb_up_arrow;
    case CursorKind::SizeNWSE:
      return XC_bottom_right_corner;
    case CursorKind::SizeNESW:
      return XC_bottom_left_corner;
    case CursorKind::SizeWE:
      return XC_sb_h_double_arrow;
    case CursorKind::SizeNS:
      return XC_sb_v_double_arrow;
    case CursorKind::SizeAll:
      return XC_fleur;
    case CursorKind::No:
      return XC_X_cursor;
    case CursorKind::Hand:
      return XC_hand2;
    case CursorKind::Help:
      return XC_question_arrow;
  }
  return XC_left_ptr;
}

}  // namespace

struct X11Display::Atoms {
  Atom wmProtocols, wmDelete, netWmName, utf8, netWmIcon, netWmState, maxVert, maxHorz, hidden,
      netSupported, moveResize, netWmPid, wmCheck, windowType, tooltipType, popupMenuType,
      resourceManager;
  // All in one round trip to the server.
  explicit Atoms(::Display* d) {
    static const char* const names[] = {"WM_PROTOCOLS",
                                        "WM_DELETE_WINDOW",
                                        "_NET_WM_NAME",
                                        "UTF8_STRING",
                                        "_NET_WM_ICON",
                                        "_NET_WM_STATE",
                                        "_NET_WM_STATE_MAXIMIZED_VERT",
                                        "_NET_WM_STATE_MAXIMIZED_HORZ",
                                        "_NET_WM_STATE_HIDDEN",
                                        "_NET_SUPPORTED",
                                        "_NET_WM_MOVERESIZE",
                                        "_NET_WM_PID",
                                        "_NET_SUPPORTING_WM_CHECK",
                                        "_NET_WM_WINDOW_TYPE",
                                        "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                        "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                        "RESOURCE_MANAGER"};
    Atom* const fields[] = {&wmProtocols,   &wmDelete,       &netWmName, &utf8,       &netWmIcon,
                            &netWmState,    &maxVert,        &maxHorz,   &hidden,     &netSupported,
                            &moveResize,    &netWmPid,       &wmCheck,   &windowType, &tooltipType,
                            &popupMenuType, &resourceManager};
    static_assert(std::size(names) == std::size(fields));
    Atom atoms[std::size(names)] = {};
    XInternAtoms(d, const_cast<char**>(names), int(std::size(names)), False, atoms);
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = atoms[i];
  }
};

namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | PointerMotionMask |
                            ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                            PropertyChangeMask;
// A tooltip takes no input: it only needs to know when to draw.
constexpr long kTooltipEventMask = ExposureMask | StructureNotifyMask;
// How many unconfirmed bounds a surface remembers. Without a cap, requests that are never echoed
// one by one would pile up.
constexpr std::size_t kRequestedKept = 16;
constexpr int kLargestSize = 32767;  // the largest window X coordinates can hold

// A protocol error (a window already gone, a refused request) is not fatal.
int OnXError(::Display*, XErrorEvent*) { return 0; }

// The connection is gone: nothing can be shown any more, so the program ends
// here rather than failing later in every call. Standard error may be a pipe
// nobody reads any more (the session that started us went with the server):
// SIGPIPE is ignored for this last write so that the status stays 1. The
// process ends right after, so nobody else sees the changed disposition.
int OnXIOError(::Display*) {
  std::signal(SIGPIPE, SIG_IGN);
  std::fputs("Lost the connection to the X display; the program ends.\n", stderr);
  std::fflush(stderr);
  // Leaves without running exit handlers or static destructors, which might call Xlib again on the
  // dead connection.
  _exit(1);
}

PointerButton ButtonOf(unsigned int b) {
  switch (b) {
    case Button1:
      return PointerButton::Left;
    case Button2:
      return PointerButton::Middle;
    case Button3:
      return PointerButton::Right;
    default:
      return PointerButton::NoButton;
  }
}

// _NET_WM_MOVERESIZE directions for the WMSZ_* edges 1..8.
constexpr long kMoveResizeDirection[9] = {-1, 7, 3, 1, 0, 2, 5, 6, 4};

}  // namespace

std::unique_ptr<Display> OpenX11Display() {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) throw EOSError("Cannot open the X display (is DISPLAY set?)");
  // Xlib keeps one handler of each kind for the whole process, not one per display. Its default
  // error handler would end the program at the first refused request.
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
  try {
    // When the constructor throws, ~X11Display does not run, so the connection has to be closed in
    // the handler below. Once construction succeeds, the object owns it.
    return std::make_unique<X11Display>(dpy);
  } catch (...) {
    XCloseDisplay(dpy);  // a screen we cannot draw on
    throw;
  }
}

X11Display::X11Display(::Display* dpy)
    : FDpy(dpy),
      FScreen(DefaultScreen(dpy)),
      FRoot(RootWindow(dpy, FScreen)),
      FGc(DefaultGC(dpy, FScreen)),
      FAtoms(std::make_unique<Atoms>(dpy)) {
  // Any true colour visual: the presenter converts to its layout.
  FPresenter =
      std::make_unique<X11Presenter>(dpy, DefaultVisual(dpy, FScreen), DefaultDepth(dpy, FScreen));
  // The screen's size as the connection reported it, kept up to date from
  // the root window's own notifications rather than asked for each time.
  FScreenSize = {DisplayWidth(dpy, FScreen), DisplayHeight(dpy, FScreen)};
  // The resources too: a change of Xft.dpi changes the scale.
  XSelectInput(dpy, FRoot, StructureNotifyMask | PropertyChangeMask);
  const char* override = std::getenv("BRIX_SCALE");
  // Xlib read screen 0's RESOURCE_MANAGER while it opened the connection:
  // its copy saves a round trip (a change since then is followed as any).
  std::optional<std::string> resources;
  if (FScreen != 0)
    resources = ReadResources();
  else if (const char* text = XResourceManagerString(dpy))
    resources = std::string(text);
  std::string refused;
  FScale = ChooseScale(override, resources ? &*resources : nullptr, refused);
  FScaleOverridden = override && *override && refused.empty();
  if (!refused.empty())
    std::fprintf(stderr, "%s: the scale comes from Xft.dpi.\n", refused.c_str());
}

// Input shapes (which let clicks through a tooltip) came with SHAPE 1.1. The
// server is asked when the first tooltip is made: the four round trips of
// the question are not in the way of the first window.
bool X11Display::SupportsKind(SurfaceKind kind) {
  if (kind != SurfaceKind::Tooltip) return true;
  if (!FInputShapes) {
    int event = 0, error = 0, major = 0, minor = 0;
    FInputShapes = XShapeQueryExtension(FDpy, &event, &error) &&
                   XShapeQueryVersion(FDpy, &major, &minor) && (major > 1 || minor >= 1);
  }
  return *FInputShapes;
}

X11Display::~X11Display() {
  // The presenter was built on this connection and has to go while it is still open. Left to the
  // member destructors, it would be released after XCloseDisplay.
  FPresenter.reset();
  for (auto& [id, s] : FSurfaces) XDestroyWindow(FDpy, s.xid);
  for (auto& [shape, c] : FCursors) XFreeCursor(FDpy, c);
  XCloseDisplay(FDpy);
}

// Gives null for an unknown id. The pointer stays good while other surfaces come and go, because
// map nodes do not move, but not past the erasure of its own entry.
X11Display::Surface* X11Display::Find(SurfaceId id) {
  auto it = FSurfaces.find(id);
  return it == FSurfaces.end() ? nullptr : &it->second;
}

// Walks all surfaces, as the map is keyed by id and not by X window. Ids start at 1, so 0 can
// stand for a window that is not ours, or no longer ours.
SurfaceId X11Display::IdOf(::Window xid) const {
  for (const auto& [id, s] : FSurfaces)
    if (s.xid == xid) return id;
  return 0;
}

// ---- surfaces ----

SurfaceId X11Display::CreateSurface(const SurfaceParams& p) {
  XSetWindowAttributes a{};
  a.background_pixmap = None;  // never cleared by the server: the back buffer covers it
  a.bit_gravity = NorthWestGravity;
  const bool popup = p.kind != SurfaceKind::Toplevel;
  a.event_mask = p.kind == SurfaceKind::Tooltip ? kTooltipEventMask : kEventMask;
  // The window manager neither frames nor focuses a popup: it is ours to place.
  a.override_redirect = popup ? True : False;
  const RECT d = DeviceBounds(p.clientRect);
  ::Window xid = XCreateWindow(FDpy, FRoot, d.left, d.top, unsigned(std::max(1, d.Width())),
                               unsigned(std::max(1, d.Height())), 0, CopyFromParent, InputOutput,
                               CopyFromParent,
                               CWBackPixmap | CWBitGravity | CWEventMask | CWOverrideRedirect, &a);
  if (popup)
    MakePopup(xid, p.kind, p.owner);
  else
    XSetWMProtocols(FDpy, xid, &FAtoms->wmDelete, 1);
  XClassHint hint;
  std::string name = program_invocation_short_name;
  std::string cls = p.className.empty() ? name : p.className;
  hint.res_name = name.data();
  hint.res_class = cls.data();
  XSetClassHint(FDpy, xid, &hint);
  long pid = getpid();
  XChangeProperty(FDpy, xid, FAtoms->netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  SurfaceId id = FNextId++;
  Surface& s = FSurfaces[id];
  s.xid = xid;
  s.clientRect = p.clientRect;
  s.kind = p.kind;
  SetTitle(id, p.title);
  WriteSizeHints(s, true);
  return id;
}

// Typed for compositors and pagers and tied to its owner. A tooltip has an
// empty input shape so that clicks and moves reach the window beneath.
void X11Display::MakePopup(::Window xid, SurfaceKind kind, SurfaceId owner) {
  Atom type = kind == SurfaceKind::Tooltip ? FAtoms->tooltipType : FAtoms->popupMenuType;
  XChangeProperty(FDpy, xid, FAtoms->windowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (Surface* o = Find(owner)) XSetTransientForHint(FDpy, xid, o->xid);
  if (kind == SurfaceKind::Tooltip)
    XShapeCombineRectangles(FDpy, xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

// The first menu shown takes the pointer and keyboard with the time of the
// input that opened it; events on our own windows still go to them, so its
// submenus need no grab of their own. A grab the server refuses (another
// program holds one, or the time is older than the last grab) closes it.
void X11Display::GrabForMenu(SurfaceId id) {
  if (FMenuGrab) return;
  Surface& s = FSurfaces[id];
  constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const bool pointer = XGrabPointer(FDpy, s.xid, True, kPointerEvents, GrabModeAsync, GrabModeAsync,
                                    None, None, FLastInputTime) == GrabSuccess;
  const bool keys = pointer && XGrabKeyboard(FDpy, s.xid, True, GrabModeAsync, GrabModeAsync,
                                             FLastInputTime) == GrabSuccess;
  if (keys) {
    FMenuGrab = id;
    return;
  }
  if (pointer) XUngrabPointer(FDpy, FLastInputTime);
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::PopupDismissed;
  e.surface = id;
  e.time = MonotonicMs();
  FSynthetic.push_back(e);
}

void X11Display::ReleaseMenuGrab() {
  XUngrabPointer(FDpy, CurrentTime);
  XUngrabKeyboard(FDpy, CurrentTime);
  FMenuGrab = 0;
}

void X11Display::DestroySurface(SurfaceId id) {
  Surface* s = Find(id);
  if (!s) return;
  if (id == FMenuGrab) ReleaseMenuGrab();
  XDestroyWindow(FDpy, s->xid);
  XFlush(FDpy);
  FSurfaces.erase(id);
}

// The back buffer is in device pixels already, as the window is.
void X11Display::Present(SurfaceId id, const gfx::Surface& back, const RECT& rect) {
  if (Surface* s = Find(id)) FPresenter->Put(s->xid, FGc, back, rect);
}

int X11Display::SurfaceScale(SurfaceId) { return FScale; }

void X11Display::SetTitle(SurfaceId id, const std::string& title) {
  Surface* s = Find(id);
  if (!s) return;
  // Sets the older WM_NAME for window managers that do not read _NET_WM_NAME. The second property
  // carries the same bytes explicitly marked as UTF-8.
  XStoreName(FDpy, s->xid, title.c_str());
  XChangeProperty(FDpy, s->xid, FAtoms->netWmName, FAtoms->utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  XFlush(FDpy);
}

// A window manager reads the icon when the window is mapped and follows it
// from then on: a hidden window's icon waits for its first show, so that one
// never shown (a timer's, say) sends none.
void X11Display::SetIcon(SurfaceId id, const gfx::Surface& icon) {
  Surface* s = Find(id);
  if (!s) return;
  s->icon.clear();
  if (!icon.Empty()) {
    // Format-32 properties travel as longs, whatever their size.
    s->icon.resize(2 + std::size_t(icon.Width()) * std::size_t(icon.Height()));
    s->icon[0] = icon.Width();
    s->icon[1] = icon.Height();
    long* to = s->icon.data() + 2;
    for (int y = 0; y < icon.Height(); ++y) {
      const std::uint32_t* row = icon.Row(y);
      for (int x = 0; x < icon.Width(); ++x) *to++ = long(row[x]);
    }
  }
  s->iconPending = true;
  if (s->state == ShowState::Hidden) return;
  WriteIcon(*s);
  XFlush(FDpy);
}

void X11Display::WriteIcon(Surface& s) {
  if (!s.iconPending) return;
  s.iconPending = false;
  if (s.icon.empty())
    XDeleteProperty(FDpy, s.xid, FAtoms->netWmIcon);
  else
    XChangeProperty(FDpy, s.xid, FAtoms->netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(s.icon.data()), int(s.icon.size()));
  s.icon = {};
}

void X11Display::SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) {
  Surface* s = Find(id);
  if (!s) return;
  s->minClient = minClient;
  s->maxClient = maxClient;
  WriteSizeHints(*s, s->state == ShowState::Hidden);
}

void X11Display::WriteSizeHints(const Surface& s, bool position) {
  XSizeHints* h = XAllocSizeHints();
  h->flags = PWinGravity;
  h->win_gravity = NorthWestGravity;
  if (position) {
    // Placed by the program (centred, say): the window manager keeps it there.
    h->flags |= USPosition | PPosition;
    const RECT d = DeviceBounds(s.clientRect);
    h->x = d.left;
    h->y = d.top;
  }
  const auto device = [this](int logical) { return gfx::ToDevice(logical, FScale); };
  if (s.minClient.cx > 0 || s.minClient.cy > 0) {
    h->flags |= PMinSize;
    h->min_width = std::max(1, device(s.minClient.cx));
    h->min_height = std::max(1, device(s.minClient.cy));
  }
  // The hint holds both sides or neither: a side without a limit gets the
  // largest size X has.
  if (s.maxClient.cx > 0 || s.maxClient.cy > 0) {
    h->flags |= PMaxSize;
    h->max_width =
        s.maxClient.cx > 0 ? std::min(kLargestSize, device(s.maxClient.cx)) : kLargestSize;
    h->max_height =
        s.maxClient.cy > 0 ? std::min(kLargestSize, device(s.maxClient.cy)) : kLargestSize;
  }
  XSetWMNormalHints(FDpy, s.xid, h);
  XFree(h);
}

void X11Display::SetBounds(SurfaceId id, const RECT& r) {
  Surface* s = Find(id);
  // Unchanged bounds send nothing. This also stops a caller that answers a Configured event by
  // setting the same bounds from starting a loop.
  if (!s || r == s->clientRect) return;
  s->clientRect = r;
  // The window manager places a window when it is mapped, so a hidden one needs its new position
  // in the hints as well as in the move request.
  if (s->state == ShowState::Hidden) WriteSizeHints(*s, true);
  MoveResize(*s);
}

void X11Display::MoveResize(Surface& s) {
  const RECT r = DeviceBounds(s.clientRect);
  s.requested.push_back(r);
  if (s.requested.size() > kRequestedKept) s.requested.pop_front();
  XMoveResizeWindow(FDpy, s.xid, r.left, r.top, unsigned(std::max(1, r.Width())),
                    unsigned(std::max(1, r.Height())));
  XFlush(FDpy);
}

// Looks for _NET_SUPPORTING_WM_CHECK on the root window, which a window manager following the EWMH
// standard sets. The answer is fetched from the server each time, so a window manager that starts
// or quits while we run is noticed.
bool X11Display::HasWindowManager() {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(FDpy, FRoot, FAtoms->wmCheck, 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) != Success ||
      !data)
    return false;
  // Xlib may hand back a buffer even when it holds no items, so it is freed before the count
  // decides.
  XFree(data);
  return count == 1;
}

// ---- show state ----

void X11Display::WriteMaximized(const Surface& s, bool maximized) {
  // Replaces or deletes the complete state list, including any entries that others put there.
  // SetShowState therefore uses it only for a window that is still hidden or when no window
  // manager runs; otherwise RequestMaximized asks for the change.
  if (maximized) {
    Atom states[2] = {FAtoms->maxVert, FAtoms->maxHorz};
    XChangeProperty(FDpy, s.xid, FAtoms->netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), 2);
  } else {
    XDeleteProperty(FDpy, s.xid, FAtoms->netWmState);
  }
}

void X11Display::RequestMaximized(const Surface& s, bool maximized) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = s.xid;
  e.xclient.message_type = FAtoms->netWmState;
  e.xclient.format = 32;
  e.xclient.data.l[0] = maximized ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
  e.xclient.data.l[1] = long(FAtoms->maxVert);
  e.xclient.data.l[2] = long(FAtoms->maxHorz);
  e.xclient.data.l[3] = 1;
  // Sent to the root window with the substructure masks, which is where a window manager listens
  // for requests. It then updates the property itself, and that comes back through TranslateState.
  XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11Display::SetShowState(SurfaceId id, ShowState state) {
  Surface* s = Find(id);
  if (!s || s->state == state) return;
  ShowState old = s->state;
  s->state = state;
  if (old == ShowState::Hidden) WriteIcon(*s);
  switch (state) {
    case ShowState::Hidden:
      if (id == FMenuGrab) ReleaseMenuGrab();
      XWithdrawWindow(FDpy, s->xid, FScreen);
      break;
    case ShowState::Minimized:
      if (old == ShowState::Hidden) XMapWindow(FDpy, s->xid);
      XIconifyWindow(FDpy, s->xid, FScreen);
      break;
    case ShowState::Normal:
    case ShowState::Maximized: {
      bool max = state == ShowState::Maximized;
      // A first show maps the window either way: no need to ask the server.
      if (old == ShowState::Hidden || !HasWindowManager()) {
        // Read by a window manager when it maps the window; without one the
        // property is ours to keep.
        WriteMaximized(*s, max);
        XMapRaised(FDpy, s->xid);
        if (s->kind == SurfaceKind::PopupMenu) GrabForMenu(id);
      } else {
        XMapWindow(FDpy, s->xid);
        RequestMaximized(*s, max);
        // The window manager puts back a size of its own when it restores:
        // ask again for ours once it has.
        if (old == ShowState::Maximized) MoveResize(*s);
      }
      break;
    }
  }
  XFlush(FDpy);
}

// ---- cursors ----

::Cursor X11Display::LoadShape(CursorKind shape) {
  // Each shape is loaded once and shared by all surfaces. The cursors stay in the table until the
  // destructor frees them.
  if (auto it = FCursors.find(shape); it != FCursors.end()) return it->second;
  ::Cursor c = 0;
  // Theme names are tried in the order given and the first that loads wins. If none does, the
  // cursor font supplies the shape.
  for (const char* name : CursorThemeNames(shape))
    if ((c = XcursorLibraryLoadCursor(FDpy, name)) != 0) break;
  if (!c) c = XCreateFontCursor(FDpy, FontGlyph(shape));
  FCursors[shape] = c;
  return c;
}

void X11Display::SetCursor(SurfaceId id, CursorKind shape) {
  Surface* s = Find(id);
  if (!s) return;
  XDefineCursor(FDpy, s->xid, LoadShape(shape));
  XFlush(FDpy);
}

// ---- pointer ----

void X11Display::GrabPointer(SurfaceId id) {
  Surface* s = Find(id);
  if (!s) return;
  // With owner events off, pointer events are reported relative to this window wherever the
  // pointer is, so positions can be negative or beyond its size while the grab lasts.
  XGrabPointer(FDpy, s->xid, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
               GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XGrabKeyboard(FDpy, s->xid, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XFlush(FDpy);
}

void X11Display::UngrabPointer() {
  XUngrabPointer(FDpy, CurrentTime);
  XUngrabKeyboard(FDpy, CurrentTime);
  XFlush(FDpy);
}

bool X11Display::WindowManagerSupports(Atom atom) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // Reads at most 4096 atoms of _NET_SUPPORTED. Format-32 items arrive as longs, the size of an
  // Atom, so the buffer can be searched directly.
  if (XGetWindowProperty(FDpy, FRoot, FAtoms->netSupported, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success ||
      !data)
    return false;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  bool found = std::find(atoms, atoms + count, atom) != atoms + count;
  XFree(data);
  return found;
}

bool X11Display::BeginSystemResize(SurfaceId id, int edge, POINT pt) {
  Surface* s = Find(id);
  if (!s || edge < 1 || edge > 8 || !WindowManagerSupports(FAtoms->moveResize)) return false;
  XUngrabPointer(FDpy, CurrentTime);  // the window manager takes the pointer from here
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = s->xid;
  e.xclient.message_type = FAtoms->moveResize;
  e.xclient.format = 32;
  // The press the resize starts from, where it was: a logical point has lost
  // the device pixel within it.
  const POINT d = gfx::ToLogical(FLastPress, FScale) == pt ? FLastPress : gfx::ToDevice(pt, FScale);
  e.xclient.data.l[0] = d.x;
  e.xclient.data.l[1] = d.y;
  e.xclient.data.l[2] = kMoveResizeDirection[edge];
  e.xclient.data.l[3] = Button1;
  e.xclient.data.l[4] = 1;  // a normal application
  XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(FDpy);
  return true;
}

bool X11Display::PointerButtonDown() {
  ::Window rootRet, child;
  int rx, ry, wx, wy;
  unsigned int mask = 0;
  // Asks the server for the buttons held at this moment, which can be ahead of the button events
  // still waiting in the queue.
  XQueryPointer(FDpy, FRoot, &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
  return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

// ---- events ----

bool X11Display::NextEvent(DisplayEvent& event, int timeoutMs) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  for (;;) {
    if (!FSynthetic.empty()) {
      event = FSynthetic.front();
      FSynthetic.pop_front();
      return true;
    }
    while (XPending(FDpy)) {
      XEvent xe;
      XNextEvent(FDpy, &xe);
      if (Translate(xe, event)) return true;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      wait = int(left.count());
    }
    pollfd pfd{ConnectionNumber(FDpy), POLLIN, 0};
    if (poll(&pfd, 1, wait) == 0) return false;
  }
}

bool X11Display::Translate(const XEvent& xe, DisplayEvent& out) {
  out = DisplayEvent{};
  if (xe.type == ConfigureNotify && xe.xconfigure.window == FRoot) {
    FScreenSize = {xe.xconfigure.width, xe.xconfigure.height};
    return false;
  }
  if (xe.type == PropertyNotify && xe.xproperty.window == FRoot) {
    if (xe.xproperty.atom == FAtoms->resourceManager) FollowResources();
    return false;
  }
  SurfaceId id = IdOf(xe.xany.window);
  if (!id) return false;
  out.surface = id;
  out.time = MonotonicMs();
  using K = DisplayEvent::Kind;
  switch (xe.type) {
    case ReparentNotify:
      FSurfaces[id].reparented = xe.xreparent.parent != FRoot;
      return false;
    case Expose:
      out.kind = K::Exposed;
      out.rect = gfx::ToLogical(RECT{xe.xexpose.x, xe.xexpose.y, xe.xexpose.x + xe.xexpose.width,
                                     xe.xexpose.y + xe.xexpose.height},
                                FScale);
      return true;
    case ConfigureNotify:
      return TranslateConfigure(xe.xconfigure, id, out);
    case DestroyNotify:
      // Another client destroyed it (ours are forgotten before they go).
      if (xe.xdestroywindow.window != xe.xdestroywindow.event) return false;
      FSurfaces.erase(id);
      out.kind = K::Destroyed;
      return true;
    case MapNotify:
      // A shown window takes the keyboard, as activation does; without a
      // window manager nobody else would give it the focus. Popups never do.
      if (FSurfaces[id].kind == SurfaceKind::Toplevel)
        XSetInputFocus(FDpy, xe.xmap.window, RevertToParent, CurrentTime);
      return false;
    case PropertyNotify:
      return xe.xproperty.atom == FAtoms->netWmState && TranslateState(id, out);
    case MotionNotify:
      FLastInputTime = xe.xmotion.time;
      out.kind = K::PointerMove;
      out.pos = gfx::ToLogical(POINT{xe.xmotion.x, xe.xmotion.y}, FScale);
      out.screen = gfx::ToLogical(POINT{xe.xmotion.x_root, xe.xmotion.y_root}, FScale);
      return true;
    case ButtonPress:
    case ButtonRelease:
      FLastInputTime = xe.xbutton.time;
      // Without a window manager nobody else gives a clicked window the keyboard.
      if (xe.type == ButtonPress && FSurfaces[id].kind == SurfaceKind::Toplevel &&
          !HasWindowManager())
        XSetInputFocus(FDpy, xe.xbutton.window, RevertToParent, xe.xbutton.time);
      if (xe.type == ButtonPress) FLastPress = {xe.xbutton.x_root, xe.xbutton.y_root};
      out.kind = xe.type == ButtonPress ? K::ButtonDown : K::ButtonUp;
      out.button = ButtonOf(xe.xbutton.button);
      out.pos = gfx::ToLogical(POINT{xe.xbutton.x, xe.xbutton.y}, FScale);
      out.screen = gfx::ToLogical(POINT{xe.xbutton.x_root, xe.xbutton.y_root}, FScale);
      return out.button != PointerButton::NoButton;
    case KeyPress:
    case KeyRelease:
      FLastInputTime = xe.xkey.time;
      TranslateKey(xe.xkey, out);
      return out.vk != 0;
    case ClientMessage:
      if (xe.xclient.message_type != FAtoms->wmProtocols ||
          Atom(xe.xclient.data.l[0]) != FAtoms->wmDelete)
        return false;
      out.kind = K::CloseRequested;
      return true;
    default:
      return false;
  }
}

bool X11Display::TranslateConfigure(const XConfigureEvent& xe, SurfaceId id, DisplayEvent& out) {
  Surface& s = FSurfaces[id];
  // A window manager's notification is on the root already; the server's is
  // relative to the parent, which is the root until a frame takes the window.
  int x = xe.x + xe.border_width, y = xe.y + xe.border_width;
  ::Window child;
  if (xe.send_event) {
    x = xe.x;
    y = xe.y;
  } else if (s.reparented) {
    XTranslateCoordinates(FDpy, s.xid, FRoot, 0, 0, &x, &y, &child);
  }
  RECT r{x, y, x + xe.width, y + xe.height};
  // Notifications of our own requests are already applied; one of an older
  // request is stale. Anything else was the window manager's doing.
  auto known = std::find(s.requested.begin(), s.requested.end(), r);
  if (known != s.requested.end()) {
    s.requested.erase(s.requested.begin(), known + 1);
    return false;
  }
  if (r == DeviceBounds(s.clientRect)) return false;
  s.requested.clear();
  s.clientRect = LogicalBounds(r);
  out.kind = DisplayEvent::Kind::Configured;
  out.rect = s.clientRect;
  return true;
}

bool X11Display::TranslateState(SurfaceId id, DisplayEvent& out) {
  Surface& s = FSurfaces[id];
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // If the property is missing or cannot be read, all three stay false and the state comes out as
  // Normal.
  bool vert = false, horz = false, hidden = false;
  if (XGetWindowProperty(FDpy, s.xid, FAtoms->netWmState, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      vert |= atoms[i] == FAtoms->maxVert;
      horz |= atoms[i] == FAtoms->maxHorz;
      hidden |= atoms[i] == FAtoms->hidden;
    }
    XFree(data);
  }
  if (s.state == ShowState::Hidden || !HasWindowManager()) return false;  // we wrote it ourselves
  // Hidden is tested first, because a minimized window can keep its maximized atoms. A window
  // maximized in one direction only counts as Normal.
  ShowState state = hidden           ? ShowState::Minimized
                    : (vert && horz) ? ShowState::Maximized
                                     : ShowState::Normal;
  if (state == s.state) return false;
  s.state = state;
  out.kind = DisplayEvent::Kind::StateChanged;
  out.state = state;
  return true;
}

void X11Display::TranslateKey(const XKeyEvent& xe, DisplayEvent& out) {
  XKeyEvent copy = xe;
  char text[8] = {};
  KeySym sym = 0;
  int n = XLookupString(&copy, text, sizeof text, &sym, nullptr);
  out.kind = xe.type == KeyPress ? DisplayEvent::Kind::KeyDown : DisplayEvent::Kind::KeyUp;
  // The key's first symbol names it, whatever the modifiers typed with it.
  out.vk = VirtualKeyOfKeySym(std::uint32_t(XLookupKeysym(&copy, 0)));
  if (!out.vk) out.vk = VirtualKeyOfKeySym(std::uint32_t(sym));
  out.ch = n == 1 ? char32_t(static_cast<unsigned char>(text[0])) : 0;
}

// ---- screen ----

SIZE X11Display::ScreenSize() { return gfx::LogicalSize(FScreenSize, FScale); }

// ---- scale ----

// A window's device pixels: its top-left where that logical point lands,
// and exactly as many as its back buffer has (gfx::DeviceSize), so that the
// buffer fills the window at every scale.
RECT X11Display::DeviceBounds(const RECT& logical) const {
  const POINT at = gfx::ToDevice(POINT{logical.left, logical.top}, FScale);
  const SIZE size = gfx::DeviceSize({logical.Width(), logical.Height()}, FScale);
  return {at.x, at.y, at.x + size.cx, at.y + size.cy};
}

// The logical client area of a window the server or the window manager
// sized: the logical pixel under its top-left, and the fewest logical
// pixels whose back buffer covers all of its device pixels (at whole
// scales, a device size that is no multiple of the scale leaves no column
// unpainted).
RECT X11Display::LogicalBounds(const RECT& device) const {
  const POINT at = gfx::ToLogical(POINT{device.left, device.top}, FScale);
  const auto cover = [this](int size) {
    return size > 0 ? gfx::ToLogical(size - 1, FScale) + 1 : 0;
  };
  return {at.x, at.y, at.x + cover(device.Width()), at.y + cover(device.Height())};
}

// RESOURCE_MANAGER as a whole: a session's database can be longer than any
// one reply. Nothing when the root window has none, or one not of type
// STRING (as Xlib, which reads it at connection, ignores it then).
std::optional<std::string> X11Display::ReadResources() {
  std::string text;
  long offset = 0;  // in 32-bit units, as the request counts
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDpy, FRoot, FAtoms->resourceManager, offset, 1 << 16, False, XA_STRING,
                           &type, &format, &count, &after, &data) != Success)
      return std::nullopt;
    const bool usable = type == XA_STRING && format == 8;
    if (usable && data) text.append(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (!usable) return std::nullopt;
    if (after == 0 || count == 0) return text;
    offset += long(count / 4);
  }
}

// The resources changed (xrdb, a settings daemon): a new Xft.dpi gives
// every window the new scale. Each keeps its logical size and its place on
// the screen; it is told its new logical place, then its new scale, and
// resized to match.
void X11Display::FollowResources() {
  if (FScaleOverridden) return;
  const std::optional<std::string> resources = ReadResources();
  std::string ignored;
  const int scale = ChooseScale(nullptr, resources ? &*resources : nullptr, ignored);
  if (scale == FScale) return;
  for (auto& [id, s] : FSurfaces) {
    const POINT at = gfx::ToDevice(POINT{s.clientRect.left, s.clientRect.top}, FScale);
    const POINT logical = gfx::ToLogical(at, scale);
    s.clientRect = {logical.x, logical.y, logical.x + s.clientRect.Width(),
                    logical.y + s.clientRect.Height()};
  }
  FScale = scale;
  for (auto& [id, s] : FSurfaces) {
    DisplayEvent e;
    e.surface = id;
    e.time = MonotonicMs();
    e.kind = DisplayEvent::Kind::Configured;
    e.rect = s.clientRect;
    FSynthetic.push_back(e);
    e.kind = DisplayEvent::Kind::ScaleChanged;
    e.scale120 = scale;
    FSynthetic.push_back(e);
    WriteSizeHints(s, s.state == ShowState::Hidden);
    MoveResize(s);
  }
}

}  // namespace win
