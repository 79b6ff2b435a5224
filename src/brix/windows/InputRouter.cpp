/*
 * Turns a display event into at most one window message. Convert first records the keys and
 * buttons held, then addresses key events to the focus and pointer events to the capture or,
 * without one, to the window ChildAt finds. The capture, focus, cursor and button state is shared
 * with the calls in InputApi.cpp, which use the fields directly. Forget takes a window out of this
 * state when it goes away.
 */
#include <brix/windows/InputRouter.h>

#include <cstdlib>

#include <brix/windows/System.h>

namespace win {

namespace {

constexpr UINT kDoubleClickMs = 500;
constexpr int kDoubleClickBox = 4;  // the pointer may move up to half of this between clicks

WPARAM ButtonBit(PointerButton b) {
  switch (b) {
    case PointerButton::Left:
      return MK_LBUTTON;
    case PointerButton::Right:
      return MK_RBUTTON;
    case PointerButton::Middle:
      return MK_MBUTTON;
    default:
      return 0;
  }
}

UINT DownMessage(PointerButton b) {
  return b == PointerButton::Right    ? WM_RBUTTONDOWN
         : b == PointerButton::Middle ? WM_MBUTTONDOWN
                                      : WM_LBUTTONDOWN;
}

// Down, up and double-click messages are three apart per button, in that order.
constexpr UINT kUpOffset = 1;
constexpr UINT kDoubleOffset = 2;

bool ContainsPoint(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

Window* ChildAt(Window* w, POINT pt) {
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = *it;
    if (!c->IsVisible() || !ContainsPoint(c->rect, pt)) continue;
    // A disabled child still covers what lies beneath it, and the point goes to its parent.
    if (!c->IsEnabled()) return w;
    return ChildAt(c, POINT{pt.x - c->rect.left, pt.y - c->rect.top});
  }
  return w;
}

std::optional<MSG> InputRouter::Convert(const DisplayEvent& e) {
  using K = DisplayEvent::Kind;
  // Runs first so that the message shows the new state: a left press carries MK_LBUTTON, its
  // release does not. The state is kept even when no message results.
  TrackModifiers(e);
  if (e.kind == K::KeyDown || e.kind == K::KeyUp) return ConvertKey(e);
  return ConvertPointer(e);
}

void InputRouter::TrackModifiers(const DisplayEvent& e) {
  using K = DisplayEvent::Kind;
  if ((e.kind == K::KeyDown || e.kind == K::KeyUp) && e.vk < keysDown.size())
    keysDown[e.vk] = e.kind == K::KeyDown;
  if (e.kind == K::ButtonDown) buttons |= ButtonBit(e.button);
  if (e.kind == K::ButtonUp) buttons &= ~ButtonBit(e.button);
}

std::optional<MSG> InputRouter::ConvertPointer(const DisplayEvent& e) {
  System& sys = System::Get();
  pointer = e.screen;
  pointerSurface = e.surface;
  Window* root = sys.FindBySurface(e.surface);
  // A capture skips the hit test and the enabled check, and coordinates relative to its window may
  // be negative.
  Window* target = sys.IsLive(capture) ? capture : nullptr;
  if (!target) {
    if (!root || !root->IsEnabled() || root->IsTooltip()) return std::nullopt;
    RECT client = root->ClientRectInParent();
    target = ChildAt(root, POINT{e.screen.x - client.left, e.screen.y - client.top});
  }
  UINT message = WM_MOUSEMOVE;
  if (e.kind != DisplayEvent::Kind::PointerMove) message = ButtonMessage(e, target);
  if (!sys.IsLive(capture)) {
    SendMessageA(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(HTCLIENT, int(message)));
    // The WM_SETCURSOR handler may have destroyed the target.
    if (!sys.IsLive(target)) return std::nullopt;
  }
  // Read after that handler, which may have moved the window. Screen (150, 80) with origin (100,
  // 60) gives (50, 20).
  POINT o = target->ClientOriginOnScreen();
  WPARAM keys =
      buttons | (KeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (KeyDown(VK_CONTROL) ? MK_CONTROL : 0);
  return MSG{target,        message, keys, MAKELPARAM(e.screen.x - o.x, e.screen.y - o.y),
             DWORD(e.time), e.screen};
}

UINT InputRouter::ButtonMessage(const DisplayEvent& e, Window* target) {
  UINT down = DownMessage(e.button);
  if (e.kind == DisplayEvent::Kind::ButtonUp) return down + kUpOffset;
  // After a press at 1000 ms, one at 1500 still counts and one at 1501 does not; 2 pixels away on
  // either axis counts, 3 does not.
  bool dbl = FLastClick.button == e.button && FLastClick.window == target &&
             e.time - FLastClick.time <= kDoubleClickMs &&
             std::abs(e.screen.x - FLastClick.screen.x) <= kDoubleClickBox / 2 &&
             std::abs(e.screen.y - FLastClick.screen.y) <= kDoubleClickBox / 2 &&
             (target->cls->style & CS_DBLCLKS);
  if (dbl) {
    // Cleared so that a third quick press is a plain down again, not another double click.
    FLastClick = {};
    return down + kDoubleOffset;
  }
  FLastClick = {e.button, target, e.time, e.screen};
  return down;
}

std::optional<MSG> InputRouter::ConvertKey(const DisplayEvent& e) {
  System& sys = System::Get();
  Window* target = sys.IsLive(focus) ? focus : sys.FindBySurface(e.surface);
  if (!target || !target->Root()->IsEnabled()) return std::nullopt;
  bool down = e.kind == DisplayEvent::Kind::KeyDown;
  // A release sets bits 30 and 31, as in Win32, beside a repeat count of 1.
  LPARAM lParam = down ? 1 : LPARAM(0xC0000001u);
  MSG m{target, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(e.vk), lParam, DWORD(e.time), pointer};
  // WM_KEYDOWN does not carry the character, so it is kept here with the window, key and time of
  // its message.
  if (down) lastTyped = {target, WPARAM(e.vk), DWORD(e.time), e.ch};
  return m;
}

void InputRouter::ApplyCursor() {
  System& sys = System::Get();
  Window* root = sys.IsLive(capture) ? capture->Root() : sys.FindBySurface(pointerSurface);
  if (!root || !root->surface) return;
  // With no cursor chosen the arrow shows; the pointer is not hidden.
  CursorKind shape = cursor ? cursor->shape : CursorKind::Arrow;
  sys.display().SetCursor(root->surface, shape);
}

// Only clears fields: no WM_KILLFOCUS or WM_CAPTURECHANGED is sent from here.
void InputRouter::Forget(Window* w) {
  if (capture == w) capture = nullptr;
  if (focus == w) focus = nullptr;
  if (active == w) active = nullptr;
  if (FLastClick.window == w) FLastClick = {};
  if (lastTyped.hwnd == w) lastTyped = {};
}

void InputRouter::Reset() {
  capture = focus = active = nullptr;
  cursor = nullptr;
  pointer = {};
  pointerSurface = 0;
  buttons = 0;
  keysDown.reset();
  lastTyped = {};
  FLastClick = {};
}

}  // namespace win
