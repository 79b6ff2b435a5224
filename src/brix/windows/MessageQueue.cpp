/*
 * Turns what the display reports into window changes and messages, and hands the messages to the
 * program one at a time. PumpDisplay reads the events; Handle applies those about a window's
 * state, while the rest wait as raw input until TakeInput converts them. Fetch pumps first and
 * then asks the Take methods in turn; quit and paint messages are not stored but built on demand
 * from a flag and from the windows' update regions. The API functions at the end share the one
 * queue held by System.
 */
#include <brix/windows/MessageQueue.h>

#include <algorithm>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/windows/Accessible.h>
#include <brix/windows/PaintCycle.h>
#include <brix/windows/System.h>
#include <brix/windows/WindowTree.h>

namespace win {

bool InRange(UINT msg, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

namespace {
// A null filter also passes messages without a window; any other filter rejects those and accepts
// the filter window's descendants.
bool MatchesWindow(HWND msgHwnd, HWND filter) {
  return !filter || (msgHwnd && msgHwnd->IsInSubtreeOf(filter));
}
}  // namespace

bool MessageQueue::Fetch(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool wait) {
  for (;;) {
    ServiceAccessibility();
    PumpDisplay(0);
    // The short-circuit keeps the priority: a source is asked only when those before it had
    // nothing that matches, so a due timer waits while any window in the filter needs a paint.
    if (TakePosted(msg, filter, first, last, remove) ||
        TakeInput(msg, filter, first, last, remove) || TakeQuit(msg, remove) ||
        TakePaint(msg, filter, first, last) || TakeTimer(msg, filter, first, last, remove)) {
      lastMessageTime = msg->time;
      return true;
    }
    // Nothing matched, so pixels drawn outside a paint cycle are shown now, before the thread may
    // go to sleep.
    PaintCycle::PresentAllSettled();
    if (!wait) return false;
    // Waking up does not mean a message is there (the event may only have moved a window), so the
    // loop starts over and asks every source again.
    WaitForEvent();
  }
}

void MessageQueue::WaitForEvent() {
  System& sys = System::Get();
  int timeout = sys.timers.MsUntilNext(sys.display().MonotonicMs());
  // Any negative timeout is passed on as exactly -1; others go through as they are, so a timer due
  // in 250 ms limits the wait to 250.
  PumpDisplay(timeout < 0 ? -1 : timeout);
}

void MessageQueue::PumpDisplay(int timeoutMs) {
  Display& display = System::Get().display();
  DisplayEvent event;
  bool any = false;
  // A burst of new sizes (another program resizing the window, a window
  // manager's animation) is applied once per surface, at the last size: each
  // would otherwise be laid out and painted in turn. Exposures of a surface
  // waiting for its size are held until it has it.
  std::vector<DisplayEvent> held;
  // Finds a held size only, not a held exposure. The iterator must be used before the next
  // push_back, which may invalidate it.
  auto holdsSize = [&](SurfaceId surface) {
    return std::find_if(held.begin(), held.end(), [&](const DisplayEvent& e) {
      return e.surface == surface && e.kind == DisplayEvent::Kind::Configured;
    });
  };
  // Only the first read may wait; once an event has come, the rest are drained with a timeout of
  // 0.
  while (display.NextEvent(event, any ? 0 : timeoutMs)) {
    any = true;
    switch (event.kind) {
      case DisplayEvent::Kind::Configured:
        // Overwriting in place keeps the size ahead of exposures already held for that surface.
        // Widths 800, 810 and 820 read in one burst lead to a single SetPos, at 820.
        if (auto it = holdsSize(event.surface); it != held.end())
          *it = event;
        else
          held.push_back(event);
        continue;
      case DisplayEvent::Kind::Exposed:
        if (holdsSize(event.surface) != held.end()) {
          held.push_back(event);
          continue;
        }
        break;
      case DisplayEvent::Kind::Destroyed:
        // Held events of a surface that is gone are dropped, or they would be replayed below after
        // its window was destroyed.
        std::erase_if(held, [&](const DisplayEvent& e) { return e.surface == event.surface; });
        break;
      default:
        break;
    }
    Handle(event);
  }
  // Sizes come last, so a state change read in the same burst is applied before them.
  for (const DisplayEvent& e : held) Handle(e);
}

void MessageQueue::Handle(const DisplayEvent& event) {
  System& sys = System::Get();
  Window* w = sys.FindBySurface(event.surface);
  using K = DisplayEvent::Kind;
  switch (event.kind) {
    case K::Exposed:
      if (w) {
        // The back buffer still has the pixels, so an exposure only marks them to be presented
        // again; no WM_PAINT is caused.
        w->dirty.Union(event.rect);
        PaintCycle::PresentIfSettled(w);
      }
      break;
    case K::Configured:
      if (w) {
        // SetPos is given the outer rectangle, so the surface's rectangle is first grown by the
        // window's insets.
        RECT outer = InflateByInsets(event.rect, w->Insets());
        WindowTree::SetPos(w, nullptr, outer, SWP_NOZORDER | SWP_NOACTIVATE, true);
      }
      break;
    case K::StateChanged:
      if (w) WindowTree::ApplyDisplayState(w, event.state);
      break;
    case K::CloseRequested:
      if (w && w->IsEnabled())
        Post({w, WM_SYSCOMMAND, SC_CLOSE, 0, DWORD(event.time), event.screen});
      else if (w)
        w->closeHeld = true;  // a modal box is up: the owner closes once it is enabled
      break;
    case K::Destroyed:
      // The window cannot live on without its surface: it goes as if
      // destroyed here, asking nothing more of the display for it.
      if (w) {
        w->surface = 0;
        WindowTree::Destroy(w);
      }
      break;
    case K::ScaleChanged:
      if (w) WindowTree::SetScale(w, event.scale120);
      break;
    case K::PopupDismissed:
      // The menu's loop sees it as the platform's cancel request.
      if (w) Post({w, WM_CANCELMODE, 0, 0, DWORD(event.time), event.screen});
      break;
    case K::Nothing:
      break;
    default:
      // Kept unconverted, so that a modal loop can still take it through TakeRawInput.
      FRawInput.push_back(event);
  }
}

// Takes the oldest match and leaves skipped messages where they are, so a filtered fetch does not
// change the order of the others.
bool MessageQueue::TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = FPosted.begin(); it != FPosted.end(); ++it) {
    if (!MatchesWindow(it->hwnd, filter) || !InRange(it->message, first, last)) continue;
    *msg = *it;
    if (remove) FPosted.erase(it);
    return true;
  }
  return false;
}

bool MessageQueue::TakeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  // An event may convert to no message, so the loop goes on until one does or the input runs out.
  // Each event is converted once, however often the result is peeked at.
  while (!FPeekedInput && !FRawInput.empty()) {
    DisplayEvent event = FRawInput.front();
    FRawInput.pop_front();
    FPeekedInput = System::Get().input.Convert(event);
  }
  if (!FPeekedInput) return false;
  // A message the filter refuses stays in FPeekedInput and later input waits behind it, which
  // keeps input in order.
  if (!MatchesWindow(FPeekedInput->hwnd, filter) || !InRange(FPeekedInput->message, first, last))
    return false;
  *msg = *FPeekedInput;
  if (remove) FPeekedInput.reset();
  return true;
}

// Takes no window or range filter: a pending quit gets through to a fetch that asks for other
// messages only.
bool MessageQueue::TakeQuit(MSG* msg, bool remove) {
  if (!FQuit) return false;
  *msg =
      MSG{nullptr, WM_QUIT, WPARAM(FQuitCode), 0, DWORD(System::Get().display().MonotonicMs()), {}};
  if (remove) FQuit = false;
  return true;
}

// There is no remove flag because nothing is queued: the same window is reported again until
// BeginPaint or a validation empties its update region.
bool MessageQueue::TakePaint(MSG* msg, HWND filter, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last)) return false;
  Window* w = PaintCycle::FindNeedingPaint(filter);
  if (!w) return false;
  *msg = MSG{w, WM_PAINT, 0, 0, DWORD(System::Get().display().MonotonicMs()), {}};
  return true;
}

bool MessageQueue::TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  System& sys = System::Get();
  auto m = sys.timers.TakeDue(sys.display().MonotonicMs(), filter, remove);
  if (!m) return false;
  *msg = *m;
  msg->pt = sys.input.pointer;
  return true;
}

bool MessageQueue::TakeRawInput(DisplayEvent& event) {
  if (FRawInput.empty()) return false;
  event = FRawInput.front();
  FRawInput.pop_front();
  return true;
}

// Removes what it returns, despite the name. A pending quit is left alone, for the next Fetch to
// find.
bool MessageQueue::PeekNonInput(MSG* msg) {
  return TakePosted(msg, nullptr, 0, 0, true) || TakePaint(msg, nullptr, 0, 0) ||
         TakeTimer(msg, nullptr, 0, 0, true);
}

// Messages hold plain window pointers, so one left behind would be handed out for a window that no
// longer exists.
void MessageQueue::Forget(Window* w) {
  std::erase_if(FPosted, [&](const MSG& m) { return m.hwnd == w; });
  if (FPeekedInput && FPeekedInput->hwnd == w) FPeekedInput.reset();
}

void MessageQueue::Reset() {
  FPosted.clear();
  FRawInput.clear();
  FPeekedInput.reset();
  FQuit = false;
  FQuitCode = 0;
}

}  // namespace win

// ---- the message calls ----

using win::System;

// Bypasses the queue, so it overtakes everything posted before it.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return win::Deliver(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  System& sys = System::Get();
  // A null window is accepted and queues a message that belongs to no window; only a window no
  // longer live is refused.
  if (hwnd && !sys.IsLive(hwnd)) return FALSE;
  sys.queue.Post(
      {hwnd, msg, wParam, lParam, DWORD(sys.display().MonotonicMs()), sys.input.pointer});
  return TRUE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last) {
  // With waiting on, Fetch returns only once msg is filled in, so the test below can read it.
  System::Get().queue.Fetch(msg, hwnd, first, last, true, true);
  return msg->message != WM_QUIT;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  return System::Get().queue.Fetch(msg, hwnd, first, last, (remove & PM_REMOVE) != 0, false);
}

BOOL WaitMessage() {
  System::Get().queue.WaitForEvent();
  return TRUE;
}

void PostQuitMessage(int exitCode) { System::Get().queue.PostQuit(exitCode); }

DWORD GetMessageTime() { return System::Get().queue.lastMessageTime; }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  const auto& typed = System::Get().input.lastTyped;
  // The character must come from this very key press: window, key and time all have to agree, and
  // a key that types nothing has ch 0.
  if (typed.ch == 0 || typed.hwnd != msg->hwnd || typed.vk != msg->wParam ||
      typed.time != msg->time)
    return FALSE;
  // Posted messages are fetched before input, so WM_CHAR arrives ahead of the next key.
  return PostMessageA(msg->hwnd, WM_CHAR, WPARAM(typed.ch), msg->lParam);
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // For a timer with a callback, lParam is the function to call and the window procedure is
  // bypassed. This must precede the null window check, since such a timer may have no window.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  return win::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
