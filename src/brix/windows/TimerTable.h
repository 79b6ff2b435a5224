/// @file
/// The timers behind SetTimer/KillTimer: due times on the display's clock and
/// coalesced WM_TIMER messages (one per due timer, however late the loop is).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <brix/windows/WinUser.h>

namespace win {

/// The live timers of the process, part of System.
class TimerTable {
 public:
  /// Starts (or restarts) the timer (hwnd, id), first due elapse ms after
  /// `now` (at least 10 ms); a null hwnd gets a free id. Returns the id, or
  /// 0 when `limit` timers already exist (a replaced timer does not count).
  UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, std::uint64_t now,
               std::size_t limit);
  /// Stops a timer; false when there was none.
  bool Kill(HWND hwnd, UINT_PTR id);
  /// Stops every timer of a window.
  void KillAllOf(HWND hwnd);
  /// Stops every timer.
  void Clear();
  /// How many timers exist.
  std::size_t Count() const { return FTimers.size(); }

  /// The message of the first timer due at `now` for `filter` (null: any
  /// window); taking it (remove) schedules that timer's next tick.
  std::optional<MSG> TakeDue(std::uint64_t now, HWND filter, bool remove);
  /// Milliseconds until the next timer is due; -1 without timers.
  int MsUntilNext(std::uint64_t now) const;

 private:
  struct Entry {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    std::uint64_t due;
  };
  Entry* Find(HWND hwnd, UINT_PTR id);
  UINT_PTR FreeThreadTimerId() const;

  std::vector<Entry> FTimers;
};

}  // namespace win
