// A component that calls OnTimer every Interval milliseconds while Enabled,
// through WM_TIMER messages to a hidden window of its own.
#pragma once

#include <brix/classes/Component.h>
#include <brix/windows/WinUser.h>

class TTimer : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TTimer(TComponent* AOwner);
  // Stops the timer.
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  UINT Interval() const { return FInterval; }
  void SetInterval(UINT Value);
  // Assigning a handler while enabled with a non-zero interval starts the
  // timer. Each of these setters raises EOutOfResources "Not enough timers
  // available" when the window system has no timer left.
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

  // Whether the window system is running a timer for this component.
  bool Running() const { return FRunning; }

 protected:
  // Calls OnTimer with this timer as Sender.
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
