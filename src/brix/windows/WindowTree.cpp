#include <brix/windows/WindowTree.h>

#include <algorithm>
#include <new>

#include <brix/windows/Accessible.h>
#include <brix/windows/BackBuffer.h>
#include <brix/windows/PaintCycle.h>
#include <brix/windows/System.h>
#include <brix/windows/WindowSystem.h>

namespace win {

namespace {

constexpr std::uint32_t kFreshPixel = 0xFFFFFFFF;  // a new back buffer is white until painted

RECT DefaultRect(const CREATESTRUCTA& cs) {
  int x = cs.x == CW_USEDEFAULT ? 100 : cs.x;
  int y = cs.x == CW_USEDEFAULT ? 100 : cs.y;
  int cx = cs.cx == CW_USEDEFAULT ? 640 : std::max(0, cs.cx);
  int cy = cs.cx == CW_USEDEFAULT ? 480 : std::max(0, cs.cy);
  return {x, y, x + cx, y + cy};
}

ShowState StateOf(const Window* w) {
  if (!w->IsVisible()) return ShowState::Hidden;
  if (w->IsMinimized()) return ShowState::Minimized;
  if (w->IsMaximized()) return ShowState::Maximized;
  return ShowState::Normal;
}

// Makes the back buffer as large as the client area, keeping some slack
// (see BufferCapacity). When the memory cannot be had the buffer stays as it
// was: painting and presenting stop at its edges, and the window is told once
// (WM_BACKBUFFERFAILED) until a later size fits again, when all of it is
// painted anew.
void FitBackBuffer(Window* w) {
  const SIZE s = gfx::DeviceSize(w->ClientSize(), w->scale);
  const std::size_t needed = std::size_t(std::max(0, s.cx)) * std::size_t(std::max(0, s.cy));
  const std::size_t capacity = BufferCapacity(w->back.Capacity(), needed);
  try {
    try {
      w->back.Resize(s.cx, s.cy, kFreshPixel, capacity);
    } catch (const std::bad_alloc&) {
      if (capacity == needed) throw;
      w->back.Resize(s.cx, s.cy, kFreshPixel, needed);  // without the slack, then
    }
  } catch (const std::bad_alloc&) {
    if (!w->backShort) {
      const SIZE want = w->ClientSize(), held = w->BackLogicalSize();
      PostMessageA(w, WM_BACKBUFFERFAILED, WPARAM(MAKELPARAM(want.cx, want.cy)),
                   MAKELPARAM(held.cx, held.cy));
    }
    w->backShort = true;
    return;
  }
  if (w->backShort) {
    w->backShort = false;
    PaintCycle::InvalidateAll(w, true);
  }
}

void CreateSurface(Window* w) {
  System& sys = System::Get();
  SurfaceParams params;
  params.clientRect = w->ClientRectInParent();
  params.title = w->text;
  params.className = w->cls->name;
  params.resizable = (w->style & WS_THICKFRAME) != 0;
  params.decorated = (w->style & WS_CAPTION) != 0;
  params.owner = w->owner ? w->owner->surface : 0;
  params.kind = w->Kind();
  w->surface = sys.display().CreateSurface(params);
  w->scale = std::max(1, sys.display().SurfaceScale(w->surface));
  FitBackBuffer(w);
  if (!sys.appIcon.Empty()) sys.display().SetIcon(w->surface, sys.appIcon);
}

}  // namespace

void WindowTree::SetScale(Window* w, int scale120) {
  scale120 = std::max(1, scale120);
  if (!w->IsTopLevel() || scale120 == w->scale) return;
  w->scale = scale120;
  w->dirty.Clear();
  FitBackBuffer(w);
  w->back.Fill(kFreshPixel);  // nothing drawn at the old scale is kept
  PaintCycle::InvalidateAll(w, true);
}

namespace {

void Link(Window* w, Window* parent) {
  w->parent = parent;
  parent->children.push_back(w);
}

void Unlink(Window* w) {
  if (w->parent) std::erase(w->parent->children, w);
  w->parent = nullptr;
}

}  // namespace

Window* WindowTree::Create(const CREATESTRUCTA& csIn) {
  System& sys = System::Get();
  const WindowClass* cls = sys.FindClass(csIn.lpszClass);
  Window* parent = csIn.hwndParent;
  DWORD style = DWORD(csIn.style);
  if (!cls || (parent && !sys.IsLive(parent)) || ((style & WS_CHILD) && !parent)) return nullptr;
  if (!(style & WS_CHILD)) sys.display();  // throws before anything exists when there is none

  auto* w = new Window(cls, style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), csIn.dwExStyle);
  // A popup the display cannot make must not turn into an ordinary window.
  if (!sys.display().SupportsKind(w->Kind())) {
    delete w;
    return nullptr;
  }
  w->rect = w->normalRect = DefaultRect(csIn);
  w->text = csIn.lpszName ? csIn.lpszName : "";
  if (w->IsChild())
    Link(w, parent);
  else
    w->owner = parent ? parent->Root() : nullptr;
  sys.AddWindow(w);
  if (w->IsTopLevel()) {
    try {
      CreateSurface(w);
    } catch (...) {
      Discard(w);
      throw;
    }
  }
  try {
    SendCreate(w, csIn);
  } catch (...) {
    // The window procedure has seen the window: it goes the ordinary way.
    if (sys.IsLive(w)) Destroy(w);
    throw;
  }
  return sys.IsLive(w) ? w : nullptr;
}

void WindowTree::SendCreate(Window* w, const CREATESTRUCTA& csIn) {
  const DWORD style = DWORD(csIn.style);
  CREATESTRUCTA cs = csIn;
  if (!Deliver(w, WM_NCCREATE, 0, LPARAM(&cs)) || Deliver(w, WM_CREATE, 0, LPARAM(&cs)) == -1) {
    Destroy(w);
    return;
  }
  if (!System::Get().IsLive(w)) return;
  SendPosChanged(w, SWP_NOZORDER | SWP_NOACTIVATE);
  if (style & WS_VISIBLE) Show(w, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
}

// A window that failed before its first message leaves without any: its
// procedure never knew it.
void WindowTree::Discard(Window* w) {
  System& sys = System::Get();
  if (w->surface && sys.HasDisplay()) sys.display().DestroySurface(w->surface);
  sys.queue.Forget(w);
  Unlink(w);
  sys.RemoveWindow(w);
  delete w;
}

bool WindowTree::Destroy(Window* w) {
  System& sys = System::Get();
  if (!sys.IsLive(w)) return false;
  if (w->destroying) return true;
  std::vector<Window*> owned;
  for (Window* t : sys.TopLevels())
    if (t->owner == w) owned.push_back(t);
  for (Window* t : owned) Destroy(t);
  if (w->IsVisible()) {
    if (w->IsChild()) Conceal(w);
    w->style &= ~WS_VISIBLE;
  }
  SendDestroy(w);
  if (sys.IsLive(w)) Free(w);
  return true;
}

void WindowTree::SendDestroy(Window* w) {
  w->destroying = true;
  Deliver(w, WM_DESTROY, 0, 0);
  std::vector<Window*> children = w->children;
  for (Window* c : children)
    if (System::Get().IsLive(c) && !c->destroying) SendDestroy(c);
}

void WindowTree::Free(Window* w) {
  System& sys = System::Get();
  std::vector<Window*> children = w->children;
  for (Window* c : children)
    if (sys.IsLive(c)) Free(c);
  Deliver(w, WM_NCDESTROY, 0, 0);
  sys.timers.KillAllOf(w);
  sys.queue.Forget(w);
  sys.input.Forget(w);
  Unlink(w);
  if (w->IsTopLevel()) SetWindowAccessible(w, nullptr);
  for (Window* t : sys.TopLevels())
    if (t->owner == w) t->owner = nullptr;
  if (w->surface && sys.HasDisplay()) sys.display().DestroySurface(w->surface);
  sys.RemoveWindow(w);
  delete w;
}

void WindowTree::Restack(Window* w, Window* insertAfter) {
  if (!w->parent) {
    if (insertAfter == HWND_TOP) System::Get().RaiseTopLevel(w);
    return;
  }
  auto& siblings = w->parent->children;
  std::erase(siblings, w);
  auto at = siblings.end();
  if (insertAfter == HWND_BOTTOM)
    at = siblings.begin();
  else if (insertAfter != HWND_TOP)
    at = std::find(siblings.begin(), siblings.end(), insertAfter);
  siblings.insert(at, w);
}

bool WindowTree::SetPos(Window* w, Window* insertAfter, RECT r, UINT flags, bool fromDisplay) {
  RECT old = w->rect;
  if (flags & SWP_NOMOVE) r = {old.left, old.top, old.left + r.Width(), old.top + r.Height()};
  if (flags & SWP_NOSIZE) r = {r.left, r.top, r.left + old.Width(), r.top + old.Height()};
  WINDOWPOS wp{w,    insertAfter, r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()),
               flags};
  Deliver(w, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
  if (!System::Get().IsLive(w)) return false;
  r = {wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};

  if (!(flags & SWP_NOZORDER)) Restack(w, insertAfter);
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = r.Width() != old.Width() || r.Height() != old.Height();
  RECT oldClient = w->ClientRectInParent();
  w->rect = r;
  if (w->IsTopLevel()) {
    if (!w->IsMaximized() && !w->IsMinimized()) w->normalRect = r;
    if (sized) FitBackBuffer(w);
    if ((moved || sized) && !fromDisplay && w->surface)
      System::Get().display().SetBounds(w->surface, w->ClientRectInParent());
  }
  if ((moved || sized) && !(flags & SWP_NOREDRAW)) InvalidateAfterMove(w, old, oldClient);
  // The window says its limits may have changed (a form's Constraints did).
  if ((flags & SWP_FRAMECHANGED) && w->IsTopLevel()) PushSizeLimits(w);
  if (flags & SWP_SHOWWINDOW) Reveal(w);
  if (flags & SWP_HIDEWINDOW) Conceal(w);
  if (moved || sized)
    SendPosChanged(w, flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE));
  return true;
}

void WindowTree::InvalidateAfterMove(Window* w, const RECT& old, const RECT& oldClient) {
  if (w->IsChild()) {
    // Nothing is copied inside the back buffer: the old and the new place are
    // both drawn again, by the parent and by every window over them.
    gfx::Region area(old);
    area.Union(w->rect);
    PaintCycle::Invalidate(w->parent, area, true, true);
    return;
  }
  SIZE s = w->ClientSize();
  bool redrawAll = ((w->cls->style & CS_HREDRAW) && s.cx != oldClient.Width()) ||
                   ((w->cls->style & CS_VREDRAW) && s.cy != oldClient.Height());
  gfx::Region exposed(RECT{0, 0, s.cx, s.cy});
  if (!redrawAll) exposed.Subtract(RECT{0, 0, oldClient.Width(), oldClient.Height()});
  PaintCycle::Invalidate(w, exposed, true, false);
}

void WindowTree::SendPosChanged(Window* w, UINT flags) {
  WINDOWPOS wp{w, nullptr, w->rect.left, w->rect.top, w->rect.Width(), w->rect.Height(), flags};
  Deliver(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&wp));
}

void WindowTree::Reveal(Window* w) {
  if (w->IsVisible()) return;
  Deliver(w, WM_SHOWWINDOW, TRUE, 0);
  if (!System::Get().IsLive(w)) return;
  w->style |= WS_VISIBLE;
  PaintCycle::InvalidateAll(w, true);
  if (w->IsTopLevel()) {
    PushSizeLimits(w);
    System::Get().RaiseTopLevel(w);
    SyncDisplayState(w);
  }
}

void WindowTree::Conceal(Window* w) {
  if (!w->IsVisible()) return;
  Deliver(w, WM_SHOWWINDOW, FALSE, 0);
  if (!System::Get().IsLive(w)) return;
  w->style &= ~WS_VISIBLE;
  if (w->IsChild()) PaintCycle::Invalidate(w->parent, gfx::Region(w->rect), true, true);
  SyncDisplayState(w);
}

void WindowTree::SyncDisplayState(Window* w) {
  if (System::Get().IsLive(w) && w->IsTopLevel() && w->surface)
    System::Get().display().SetShowState(w->surface, StateOf(w));
}

void WindowTree::SetState(Window* w, int cmd) {
  if (w->IsChild()) return;
  constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (cmd == SW_SHOWMAXIMIZED) {
    if (w->IsMaximized() && !w->IsMinimized()) return;
    if (!w->IsMinimized()) w->normalRect = w->rect;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    MINMAXINFO m = QueryMinMax(w);
    RECT r{m.ptMaxPosition.x, m.ptMaxPosition.y, m.ptMaxPosition.x + m.ptMaxSize.x,
           m.ptMaxPosition.y + m.ptMaxSize.y};
    SetPos(w, nullptr, r, kFlags, false);
  } else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE || cmd == SW_SHOWMINIMIZED) {
    if (w->IsMinimized()) return;
    w->style |= WS_MINIMIZE;
    Deliver(w, WM_SIZE, SIZE_MINIMIZED, 0);
  } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT) {
    bool wasMax = w->IsMaximized();
    bool wasMin = w->IsMinimized();
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    if (wasMax) SetPos(w, nullptr, w->normalRect, kFlags, false);
    if (wasMin && !wasMax) {
      SendPosChanged(w, kFlags | SWP_NOMOVE);
      PaintCycle::InvalidateAll(w, true);
    }
  }
}

bool WindowTree::Show(Window* w, int cmd) {
  bool was = w->IsVisible();
  if (cmd == SW_HIDE) {
    Conceal(w);
  } else {
    SetState(w, cmd);
    if (!System::Get().IsLive(w)) return was;
    Reveal(w);
    if (w->IsTopLevel() && w->IsVisible()) StartAccessibilityWatcher();
  }
  SyncDisplayState(w);
  return was;
}

Window* WindowTree::SetParent(Window* w, Window* newParent) {
  Window* old = w->parent ? w->parent : w->owner;
  if (!w->IsChild() || !newParent || newParent->IsInSubtreeOf(w)) return old;
  if (w->IsVisible()) PaintCycle::Invalidate(w->parent, gfx::Region(w->rect), true, true);
  Unlink(w);
  Link(w, newParent);
  if (w->IsVisible()) PaintCycle::InvalidateAll(w, true);
  return old;
}

namespace {

// The largest side a window can have: what WM_SIZE and the display carry.
constexpr int kLargestSide = 32767;

// A child window's limits before it has its say come from its parent, not the
// screen: maximised it would fill the parent's client area, it may shrink to
// nothing and grow as far as the parent lets the pointer go.
MINMAXINFO ChildMinMax(const Window* w) {
  SIZE area = w->parent->ClientSize();
  RECT in = w->Insets();
  MINMAXINFO m;
  m.ptMaxSize = {area.cx + in.left + in.right, area.cy + in.top + in.bottom};
  m.ptMaxPosition = {-in.left, -in.top};
  m.ptMinTrackSize = {in.left + in.right, in.top + in.bottom};
  m.ptMaxTrackSize = {kLargestSide, kLargestSide};
  return m;
}

// The limits before the window has its say: from the screen as it is now.
MINMAXINFO SystemMinMax(const Window* w) {
  if (w->IsChild()) return ChildMinMax(w);
  SIZE screen = System::Get().display().ScreenSize();
  RECT in = w->Insets();
  int fx = in.left, fy = in.bottom;
  MINMAXINFO m;
  m.ptMaxSize = {screen.cx + 2 * fx, screen.cy + 2 * fy};
  m.ptMaxPosition = {-fx, -fy};
  m.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  m.ptMaxTrackSize = {screen.cx + 2 * fx + 12, screen.cy + 2 * fy + 12};
  return m;
}

// A client-size limit from an outer one; 0 (none) where the window kept what
// the system offered.
int MaxClientSide(int asked, int offered, int frame) {
  return asked == offered ? 0 : asked - frame;
}

}  // namespace

MINMAXINFO WindowTree::QueryMinMax(Window* w) {
  MINMAXINFO m = SystemMinMax(w);
  Deliver(w, WM_GETMINMAXINFO, 0, LPARAM(&m));
  return m;
}

// The system's maximum follows the screen of the moment; handed to the window
// manager it would go stale when the screen changes and stop a maximised or
// fullscreen window short. So only the window's own maximum goes out.
void WindowTree::PushSizeLimits(Window* w) {
  if (!w->surface) return;
  const POINT offered = SystemMinMax(w).ptMaxTrackSize;
  MINMAXINFO m = QueryMinMax(w);
  if (!System::Get().IsLive(w) || !w->surface) return;
  RECT in = w->Insets();
  int dx = in.left + in.right, dy = in.top + in.bottom;
  SIZE minClient{std::max(1, m.ptMinTrackSize.x - dx), std::max(1, m.ptMinTrackSize.y - dy)};
  SIZE maxClient{MaxClientSide(m.ptMaxTrackSize.x, offered.x, dx),
                 MaxClientSide(m.ptMaxTrackSize.y, offered.y, dy)};
  System::Get().display().SetSizeLimits(w->surface, minClient, maxClient);
}

void WindowTree::ApplyDisplayState(Window* w, ShowState state) {
  bool wasMax = w->IsMaximized();
  switch (state) {
    case ShowState::Maximized:
      if (!wasMax && !w->IsMinimized()) w->normalRect = w->rect;
      w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      break;
    case ShowState::Minimized:
      if (!w->IsMinimized()) Deliver(w, WM_SIZE, SIZE_MINIMIZED, 0);
      w->style |= WS_MINIMIZE;
      break;
    case ShowState::Normal:
    case ShowState::Hidden:
      if (w->IsMinimized()) PaintCycle::InvalidateAll(w, true);
      w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
      break;
  }
}

}  // namespace win
