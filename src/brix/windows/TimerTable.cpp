/*
 * Keeps timers as an unsorted list of absolute due times and turns them into WM_TIMER messages on
 * request. Nothing runs by itself: the caller passes in the current time, learns from MsUntilNext
 * how long it may wait, and fetches ticks with TakeDue.
 */
#include <brix/windows/TimerTable.h>

#include <algorithm>

#include <brix/windows/System.h>

namespace win {

namespace {
// Shorter intervals are raised to this, as the original system does.
constexpr UINT kMinimumElapse = 10;
}  // namespace

TimerTable::Entry* TimerTable::Find(HWND hwnd, UINT_PTR id) {
  for (Entry& e : FTimers)
    if (e.hwnd == hwnd && e.id == id) return &e;
  return nullptr;
}

// The smallest id no windowless timer uses: with 1, 2 and 4 taken it is 3. Ids of window timers do
// not count.
UINT_PTR TimerTable::FreeThreadTimerId() const {
  UINT_PTR id = 1;
  while (std::any_of(FTimers.begin(), FTimers.end(),
                     [&](const Entry& e) { return !e.hwnd && e.id == id; }))
    ++id;
  return id;
}

UINT_PTR TimerTable::Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, std::uint64_t now,
                         std::size_t limit) {
  elapse = std::max(elapse, kMinimumElapse);
  // A restart comes before the limit check, so it works even when the table is full. Without a
  // window, id 0 always means a new timer.
  if (Entry* e = hwnd || id ? Find(hwnd, id) : nullptr) {
    *e = {hwnd, id, elapse, proc, now + elapse};
    return hwnd ? id : e->id;
  }
  if (FTimers.size() >= limit) return 0;
  if (!hwnd) id = FreeThreadTimerId();
  FTimers.push_back({hwnd, id, elapse, proc, now + elapse});
  // 0 would read as failure, so a window's new timer with id 0 reports 1, though it is stored
  // under 0.
  return hwnd && id == 0 ? 1 : id;
}

bool TimerTable::Kill(HWND hwnd, UINT_PTR id) {
  auto it = std::find_if(FTimers.begin(), FTimers.end(),
                         [&](const Entry& e) { return e.hwnd == hwnd && e.id == id; });
  if (it == FTimers.end()) return false;
  FTimers.erase(it);
  return true;
}

void TimerTable::KillAllOf(HWND hwnd) {
  std::erase_if(FTimers, [&](const Entry& e) { return e.hwnd == hwnd; });
}

void TimerTable::Clear() { FTimers.clear(); }

std::optional<MSG> TimerTable::TakeDue(std::uint64_t now, HWND filter, bool remove) {
  Entry* first = nullptr;
  for (Entry& e : FTimers)
    if (e.due <= now && (!filter || e.hwnd == filter) && (!first || e.due < first->due)) first = &e;
  if (!first) return std::nullopt;
  MSG m;
  m.hwnd = first->hwnd;
  m.message = WM_TIMER;
  m.wParam = first->id;
  m.lParam = LPARAM(first->proc);
  m.time = DWORD(now);
  // Counted from now, not from the missed due time, so late ticks merge: a 100 ms timer due at
  // 1000 and taken at 1350 is next due at 1450.
  if (remove) first->due = now + first->elapse;
  return m;
}

int TimerTable::MsUntilNext(std::uint64_t now) const {
  if (FTimers.empty()) return -1;
  std::uint64_t next = FTimers.front().due;
  for (const Entry& e : FTimers) next = std::min(next, e.due);
  // The comparison comes first because the unsigned difference would wrap for an overdue timer;
  // the cap keeps the result within int.
  return next <= now ? 0 : int(std::min<std::uint64_t>(next - now, 1u << 30));
}

}  // namespace win

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  win::System& sys = win::System::Get();
  if (hwnd && !sys.IsLive(hwnd)) return 0;
  return sys.timers.Set(hwnd, id, elapse, proc, sys.display().MonotonicMs(), sys.timerLimit);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return win::System::Get().timers.Kill(hwnd, id); }
