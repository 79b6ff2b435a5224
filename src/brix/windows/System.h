// The window system's process-wide state: the display, the registered
// classes, the live windows and the parts that run the message loop.
#pragma once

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

class System {
 public:
  static System& Get();

  Display& display();
  bool HasDisplay() const { return FDisplay != nullptr; }
  // Replaces the display; every window, message and timer from before goes.
  void Reset(std::unique_ptr<Display> display);

  const WindowClass* FindClass(const char* name) const;
  bool AddClass(WindowClass cls);
  bool RemoveClass(const char* name);

  bool IsLive(const Window* w) const { return w && FLive.count(w) != 0; }
  void AddWindow(Window* w);
  void RemoveWindow(Window* w);
  const std::vector<Window*>& TopLevels() const { return FTopLevels; }
  void RaiseTopLevel(Window* w);
  Window* FindBySurface(SurfaceId id) const;

  MessageQueue queue;
  TimerTable timers;
  InputRouter input;
  gfx::Surface appIcon;
  std::size_t timerLimit = 1000;

 private:
  System() = default;
  void DestroyAllWindows();

  std::unique_ptr<Display> FDisplay;
  std::map<std::string, WindowClass> FClasses;  // keyed by lower-case name
  std::set<const Window*> FLive;
  std::vector<Window*> FTopLevels;  // bottom first
};

// Calls the window's procedure (the single place every message goes through).
LRESULT Deliver(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win
