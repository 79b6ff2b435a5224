// TApplication's hints: which control the pointer is over, the pauses
// before a hint shows and hides, and the hint window.
#include <brix/vcl/Application.h>

#include <algorithm>

#include <brix/vcl/Control.h>
#include <brix/vcl/HintWindow.h>
#include <brix/windows/WindowSystem.h>

namespace {

// Lists the messages that end a hint. Button releases and characters are not among them, so they
// leave a hint as it is.
bool IsPressOrKey(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return true;
    default:
      return false;
  }
}

// ShowHint as it applies: a control with ParentShowHint takes its parent's.
bool EffectiveShowHint(const TControl* Control) {
  while (Control->ParentShowHint() && Control->Parent()) Control = Control->Parent();
  return Control->ShowHint();
}

// An Inner equal to Outer counts as contained, and a null Inner gives false, so callers need no
// null check for it.
bool Contains(const TControl* Outer, const TControl* Inner) {
  for (; Inner; Inner = Inner->Parent())
    if (Inner == Outer) return true;
  return false;
}

}  // namespace

AnsiString GetShortHint(const AnsiString& Hint) { return Hint.substr(0, Hint.find('|')); }

// Splits at the first bar only: "Save|Saves|all" gives "Saves|all", while its short part is
// "Save".
AnsiString GetLongHint(const AnsiString& Hint) {
  const std::size_t bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

THintWindow* TApplication::HintWindow() {
  if (!FHintWindow) FHintWindow = new THintWindow(this);
  return FHintWindow;
}

void TApplication::TrackHintInput(const MSG& Msg) {
  if (Msg.message == WM_MOUSEMOVE) FMoveReachedControl = false;
  if (IsPressOrKey(Msg.message)) CancelHint();
}

void TApplication::HintMouseMessage(TControl* Control, TMessage&) {
  FMoveReachedControl = true;
  SetMouseControl(Control);
}

// FMouseControl and FHintControl are compared separately because CancelHint clears only the
// second. After a key press, the next move over the same control therefore restarts the pause
// without firing OnHint again.
void TApplication::SetMouseControl(TControl* Control) {
  if (Control != FMouseControl) {
    FMouseControl = Control;
    FHint = Control ? GetLongHint(Control->Hint()) : AnsiString();
    if (FOnHint) FOnHint(this);
  }
  if (Control == FHintControl) return;
  const bool showing = FHintWindow && FHintWindow->Shown();
  // Recorded even for a control that shows no hint, so further moves over it return early above.
  FHintControl = Control;
  if (!FShowHint || !Control || !EffectiveShowHint(Control) ||
      GetShortHint(Control->Hint()).empty()) {
    HideHint();
    return;
  }
  // While one hint shows, the next control's follows almost at once.
  StartHintTimer(showing ? FHintShortPause : FHintPause, true);
}

void TApplication::CancelHint() {
  HideHint();
  FHintControl = nullptr;
}

void TApplication::HintControlGone(TControl* Control) {
  if (Contains(Control, FHintControl)) CancelHint();
  if (Contains(Control, FMouseControl)) {
    FMouseControl = nullptr;
    FHint.clear();
  }
}

// ---- the pauses ----

void TApplication::HintTimerProc(HWND, UINT, UINT_PTR Id, DWORD) {
  TApplication* app = Application;
  // A timer message already queued survives KillTimer. The id comparison drops such a late call,
  // which would otherwise act on a newer timer's state.
  if (!app || Id != app->FHintTimer) return;
  const bool show = app->FHintTimerShows;
  // SetTimer repeats, so the timer is stopped to make it fire once. This has to precede
  // ShowHintNow, which starts the hide timer: stopping afterwards would kill that one and leave
  // the hint up.
  app->StopHintTimer();
  if (show) {
    app->ShowHintNow();
  } else {
    app->HideHint();
  }
}

void TApplication::StartHintTimer(int Ms, bool Show) {
  StopHintTimer();
  FHintTimerShows = Show;
  // One timer serves both pauses, told apart by FHintTimerShows. A negative pause is raised to 0
  // before the unsigned cast, which would turn -1 into a huge delay.
  FHintTimer = SetTimer(nullptr, 0, UINT(std::max(Ms, 0)), &HintTimerProc);
}

void TApplication::StopHintTimer() {
  if (FHintTimer) KillTimer(nullptr, FHintTimer);
  FHintTimer = 0;
}

// ---- the window ----

void TApplication::ShowHintNow() {
  // A display without a tooltip role shows no hint rather than a stray window.
  if (!FHintControl || !win::SupportsTooltipWindows()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const AnsiString text = GetShortHint(FHintControl->Hint());
  THintWindow* window = HintWindow();
  const RECT size = window->CalcHintRect(screen.cx, text, nullptr);
  window->ActivateHint(
      PlaceHint(cursor, {size.Width(), size.Height()}, GetSystemMetrics(SM_CYCURSOR), screen),
      text);
  // When this pause ends, HideHint leaves FHintControl set, so the hint does not reappear while
  // the pointer stays on the same control.
  StartHintTimer(FHintHidePause, false);
}

void TApplication::HideHint() {
  StopHintTimer();
  if (FHintWindow) FHintWindow->HideHint();
}
