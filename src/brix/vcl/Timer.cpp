/*
 * Drives OnTimer from the WM_TIMER messages of a hidden window that each timer owns. The setters
 * store their value and call UpdateTimer, which stops a running timer and starts a new one if the
 * interval, the enabled flag and the handler allow it. WndProc turns each tick into a call of
 * Timer and leaves other messages to the default procedure.
 */
#include <brix/vcl/Timer.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/UtilityWindow.h>

namespace {

// One id is enough, because each timer has its own window.
constexpr UINT_PTR kTimerId = 1;

}  // namespace

const TMetaClass* TTimer::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TTimer, TComponent>("TTimer")
                                     .Boolean("Enabled", &TTimer::FEnabled, &TTimer::SetEnabled)
                                     .Default(true)
                                     .Integer("Interval", &TTimer::FInterval, &TTimer::SetInterval)
                                     .Default(1000)
                                     .Event("OnTimer", &TTimer::FOnTimer, &TTimer::SetOnTimer);
  return &Meta;
}

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FWindowHandle(AllocateHWnd([this](TMessage& m) { WndProc(m); })) {}

TTimer::~TTimer() {
  FEnabled = false;
  if (FRunning && IsAllocatedHWnd(FWindowHandle)) KillTimer(FWindowHandle, kTimerId);
  DeallocateHWnd(FWindowHandle);
}

void TTimer::SetEnabled(bool Value) {
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(UINT Value) {
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FRunning && IsAllocatedHWnd(FWindowHandle)) KillTimer(FWindowHandle, kTimerId);
  // Cleared before the early return and before SetTimer, so a start that throws leaves Running()
  // false.
  FRunning = false;
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  // The window system may have taken the window away (a new display).
  if (!IsAllocatedHWnd(FWindowHandle))
    FWindowHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  if (SetTimer(FWindowHandle, kTimerId, FInterval, nullptr) == 0)
    throw EOutOfResources("Not enough timers available");
  FRunning = true;
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProcA(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    Timer();
  } catch (...) {
    // The exception ends here instead of unwinding through the window procedure into the message
    // dispatch.
    if (Application) Application->HandleException(this);
  }
}

void TTimer::Timer() {
  if (FEnabled && FOnTimer) FOnTimer(this);
}
