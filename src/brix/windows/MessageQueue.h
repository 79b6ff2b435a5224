/// @file
/// The thread's message queue: posted messages first, then input from the
/// display, then the quit request, then paint requests, then timers, the
/// order the original system hands them out in.
#pragma once

#include <deque>
#include <optional>

#include <brix/windows/Display.h>
#include <brix/windows/WinUser.h>

namespace win {

class Window;

/// The message queue of the (single) GUI thread, part of System: what
/// GetMessageA and PeekMessageA take messages from.
class MessageQueue {
 public:
  /// Queues a posted message (PostMessageA).
  void Post(const MSG& msg) { FPosted.push_back(msg); }
  /// Asks for WM_QUIT with that exit code once nothing is posted or input.
  void PostQuit(int code) {
    FQuit = true;
    FQuitCode = code;
  }
  /// Fetches the next message for GetMessage/PeekMessage; waits for one when
  /// `wait` is set (then it never returns false).
  bool Fetch(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool wait);
  /// Waits for the display to deliver something, at most until the next timer.
  void WaitForEvent();

  /// Reads whatever the display has without waiting: window-state events are
  /// applied at once (of several new sizes read together, only each window's
  /// last; its exposures wait for that size), input is queued for Fetch.
  void PumpDisplay(int timeoutMs);
  /// Raw input for modal loops that read the pointer themselves (the size loop).
  bool TakeRawInput(DisplayEvent& event);
  /// A message other than input (posted, paint, timer), for the same loops.
  bool PeekNonInput(MSG* msg);

  /// Drops the messages of a window that is going away.
  void Forget(Window* w);
  /// Drops everything (a new display).
  void Reset();
  DWORD lastMessageTime = 0;  ///< the time of the message fetched last (GetMessageTime)

 private:
  bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
  bool TakeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
  bool TakeQuit(MSG* msg, bool remove);
  bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last);
  bool TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
  void Handle(const DisplayEvent& event);

  std::deque<MSG> FPosted;
  std::deque<DisplayEvent> FRawInput;
  std::optional<MSG> FPeekedInput;  ///< converted but left in the queue by PM_NOREMOVE
  bool FQuit = false;
  int FQuitCode = 0;
};

/// Whether msg passes a GetMessage filter (first and last 0: every message).
bool InRange(UINT msg, UINT first, UINT last);

}  // namespace win
