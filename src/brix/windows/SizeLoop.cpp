#include <brix/windows/SizeLoop.h>

#include <algorithm>

#include <brix/windows/PaintCycle.h>
#include <brix/windows/System.h>
#include <brix/windows/WindowTree.h>

namespace win {

namespace {

bool MovesLeft(int edge) {
  return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}
bool MovesRight(int edge) {
  return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
}
bool MovesTop(int edge) {
  return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
}
bool MovesBottom(int edge) {
  return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
}

int Limit(int v, int lo, int hi) { return std::max(lo, std::min(v, std::max(lo, hi))); }

// Where the pointer counts as being, in the coordinates of w's rect: the
// screen for a top-level window; for a child window its parent's client area,
// to whose edges the pointer is held.
POINT TrackPoint(const Window* w, POINT screen) {
  if (w->IsTopLevel()) return screen;
  POINT origin = w->parent->ClientOriginOnScreen();
  SIZE area = w->parent->ClientSize();
  return {Limit(screen.x - origin.x, 0, area.cx - 1), Limit(screen.y - origin.y, 0, area.cy - 1)};
}

constexpr UINT kTrackFlags = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr int kButtonPollMs = 15;

}  // namespace

RECT SizeLoop::Track(const RECT& start, int edge, POINT delta, const MINMAXINFO& m) {
  int w = start.Width(), h = start.Height();
  if (MovesLeft(edge)) w -= delta.x;
  if (MovesRight(edge)) w += delta.x;
  if (MovesTop(edge)) h -= delta.y;
  if (MovesBottom(edge)) h += delta.y;
  w = Limit(w, m.ptMinTrackSize.x, m.ptMaxTrackSize.x);
  h = Limit(h, m.ptMinTrackSize.y, m.ptMaxTrackSize.y);
  RECT r = start;
  if (MovesLeft(edge))
    r.left = r.right - w;
  else
    r.right = r.left + w;
  if (MovesTop(edge))
    r.top = r.bottom - h;
  else
    r.bottom = r.top + h;
  return r;
}

void SizeLoop::Run(Window* w, int edge) {
  System& sys = System::Get();
  if (w->IsMaximized() || w->IsMinimized() || edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT ||
      !w->Root()->surface || (w->IsChild() && !w->IsShowing()))
    return;
  ReleaseCapture();
  Deliver(w, WM_ENTERSIZEMOVE, 0, 0);
  if (!sys.IsLive(w)) return;
  // A child window is sized within its parent, which no window manager knows of.
  if (w->IsChild()) {
    RunOwn(w, edge);
  } else {
    WindowTree::PushSizeLimits(w);
    if (sys.IsLive(w) && sys.display().BeginSystemResize(w->surface, edge, sys.input.pointer))
      RunDelegated(w);
    else
      RunOwn(w, edge);
  }
  if (sys.IsLive(w)) Deliver(w, WM_EXITSIZEMOVE, 0, 0);
}

// Handles one posted, paint or timer message; false when there was none.
bool SizeLoop::DispatchOne() {
  MSG m;
  if (!System::Get().queue.PeekNonInput(&m)) return false;
  DispatchMessageA(&m);
  return true;
}

void SizeLoop::RunOwn(Window* w, int edge) {
  System& sys = System::Get();
  MINMAXINFO limits = WindowTree::QueryMinMax(w);
  if (!sys.IsLive(w)) return;
  RECT start = w->rect;
  POINT origin = TrackPoint(w, sys.input.pointer);
  // The pointer is grabbed on the top-level's surface, a child's too: every
  // move and the release come here wherever the pointer goes.
  sys.display().GrabPointer(w->Root()->surface);
  bool done = false;
  sys.queue.PumpDisplay(0);
  while (!done && sys.IsLive(w)) {
    DisplayEvent e;
    if (sys.queue.TakeRawInput(e)) {
      using K = DisplayEvent::Kind;
      if (e.kind == K::PointerMove || e.kind == K::ButtonUp) sys.input.pointer = e.screen;
      if (e.kind == K::PointerMove) {
        POINT at = TrackPoint(w, e.screen);
        POINT d{at.x - origin.x, at.y - origin.y};
        WindowTree::SetPos(w, nullptr, Track(start, edge, d, limits), kTrackFlags, false);
      } else if (e.kind == K::ButtonUp) {
        sys.input.buttons = 0;
        done = true;
      } else if (e.kind == K::KeyDown && e.vk == VK_ESCAPE) {
        WindowTree::SetPos(w, nullptr, start, kTrackFlags, false);
        done = true;
      }
      continue;
    }
    if (DispatchOne()) continue;
    PaintCycle::PresentAllSettled();
    sys.queue.WaitForEvent();
  }
  sys.display().UngrabPointer();
}

void SizeLoop::ServeDelegated() {
  System& sys = System::Get();
  sys.queue.PumpDisplay(0);
  DisplayEvent dropped;
  while (sys.queue.TakeRawInput(dropped)) {
  }
  while (DispatchOne()) {
  }
  PaintCycle::PresentAllSettled();
}

void SizeLoop::RunDelegated(Window* w) {
  System& sys = System::Get();
  Display& display = sys.display();
  while (sys.IsLive(w) && display.PointerButtonDown()) {
    ServeDelegated();
    sys.queue.PumpDisplay(kButtonPollMs);
  }
  sys.input.buttons = 0;
}

}  // namespace win
