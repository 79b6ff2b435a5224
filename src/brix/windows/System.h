/// @file
/// The window system's process-wide state: the display, the registered
/// classes, the live windows and the parts that run the message loop.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <brix/windows/Display.h>
#include <brix/windows/InputRouter.h>
#include <brix/windows/MessageQueue.h>
#include <brix/windows/TimerTable.h>
#include <brix/windows/Window.h>

namespace win {

/// The one window system of the process (System::Get): made on first use
/// and never destroyed. The Win32-style calls are thin layers over it.
class System {
 public:
  /// The window system.
  static System& Get();

  /// The display, opened by `opener` on first use when none was set
  /// (raises EOSError when it cannot, or when there is no opener). An
  /// opener that failed is not tried again: later calls raise its first
  /// error at once (a new opener, or Reset, clears that).
  Display& display();
  /// Whether a display is open.
  bool HasDisplay() const { return FDisplay != nullptr; }
  /// Replaces the display; every window, message and timer from before goes.
  void Reset(std::unique_ptr<Display> display);

  /// The registered window classes, by name without regard to case. AddClass
  /// refuses a name that is taken; RemoveClass refuses a class a live window
  /// still uses.
  ///@{
  const WindowClass* FindClass(const char* name) const;
  bool AddClass(WindowClass cls);
  bool RemoveClass(const char* name);
  ///@}

  /// Whether w is a window that exists (HWNDs of destroyed windows are not).
  bool IsLive(const Window* w) const { return w && FLive.count(w) != 0; }
  /// The set of live windows, which WindowTree keeps.
  ///@{
  void AddWindow(Window* w);
  void RemoveWindow(Window* w);
  ///@}
  /// The top-level windows, bottom first.
  const std::vector<Window*>& TopLevels() const { return FTopLevels; }
  /// Moves a top-level window to the top of the list.
  void RaiseTopLevel(Window* w);
  /// The top-level window shown on a surface, or null.
  Window* FindBySurface(SurfaceId id) const;

  MessageQueue queue;                  ///< the message queue
  TimerTable timers;                   ///< the timers
  InputRouter input;                   ///< capture, focus, pointer and keys
  gfx::Surface appIcon;                ///< the icon of every top-level window
  std::size_t timerLimit = 1000;       ///< the most timers that may exist at once
  DisplayOpener opener = nullptr;      ///< opens the display on first use
  DisplayPreparer preparer = nullptr;  ///< begins the opener's work ahead (PrepareDisplay)

 private:
  System() = default;
  void DestroyAllWindows();

  std::unique_ptr<Display> FDisplay;
  DisplayOpener FFailedOpener = nullptr;  ///< the opener that raised FOpenFailure
  std::exception_ptr FOpenFailure;
  std::map<std::string, WindowClass> FClasses;  ///< keyed by lower-case name
  std::set<const Window*> FLive;
  std::vector<Window*> FTopLevels;  ///< bottom first
};

/// Calls the window's procedure (the single place every message goes through).
LRESULT Deliver(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win
