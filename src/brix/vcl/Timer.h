/// @file
/// A component that calls OnTimer every Interval milliseconds while Enabled,
/// through WM_TIMER messages to a hidden window of its own.
#pragma once

#include <brix/classes/Component.h>
#include <brix/windows/WinUser.h>

/// Calls OnTimer every Interval milliseconds while Enabled: the demo's clock
/// tick. The window system coalesces late ticks, so a slow handler is not
/// called back to back.
class TTimer : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An enabled timer of 1000 ms with no handler yet (so not running), and
  /// its hidden window.
  explicit TTimer(TComponent* AOwner);
  /// Stops the timer.
  ~TTimer() override;

  /// Whether the timer runs (true by default); the timer runs while Enabled,
  /// Interval is not 0 and OnTimer is set.
  ///@{
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  ///@}
  /// Milliseconds between ticks (1000 by default; the window system runs
  /// nothing faster than every 10 ms). A change restarts the count.
  ///@{
  UINT Interval() const { return FInterval; }
  void SetInterval(UINT Value);
  ///@}
  /// Assigning a handler while enabled with a non-zero interval starts the
  /// timer. Each of these setters raises EOutOfResources "Not enough timers
  /// available" when the window system has no timer left.
  ///@{
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);
  ///@}

  /// Whether the window system is running a timer for this component.
  bool Running() const { return FRunning; }

 protected:
  /// Calls OnTimer with this timer as Sender. An exception it raises goes to
  /// TApplication::HandleException.
  virtual void Timer();

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);

  HWND FWindowHandle;
  bool FEnabled = true;
  UINT FInterval = 1000;
  bool FRunning = false;
  TNotifyEvent FOnTimer;
};
