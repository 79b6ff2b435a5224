/*
 * Keeps the process-wide link between accessible objects and the bridges that listen to them. One
 * shared state holds the registered bridges, the window-to-object pairs with a parallel list of
 * top-level objects, and the watcher. Setting or removing a window's object changes both lists and
 * sends an event through NotifyAccessible, which passes it to the bridges. An object that is
 * destroyed announces itself and then leaves both lists. The watcher must be set before it is
 * started, and it is serviced only once started.
 */
#include <brix/windows/Accessible.h>

#include <algorithm>

#include <brix/windows/System.h>

namespace win {
namespace {

struct AccessibilityState {
  std::vector<AccessibilityBridge*> bridges;
  std::vector<std::pair<HWND, Accessible*>> windows;  // in the order they were set
  std::vector<Accessible*> topLevels;                 // the same objects, for TopLevelAccessibles
  AccessibilityWatcher* watcher = nullptr;
  bool watcherStarted = false;
};

AccessibilityState& State() {
  static AccessibilityState state;
  return state;
}

}  // namespace

Accessible::~Accessible() {
  NotifyAccessible(*this, AccessibleEvent::Destroyed);
  // A top level whose producer did not take it back first is taken back
  // here, so the list never holds a dangling pointer.
  AccessibilityState& s = State();
  // Removes every entry that names this object, since nothing stops one object from being set for
  // several windows.
  std::erase_if(s.windows, [this](const auto& entry) { return entry.second == this; });
  std::erase(s.topLevels, this);
}

Accessible* Accessible::Child(int) const { return nullptr; }

int Accessible::IndexInParent() const {
  if (Accessible* parent = Parent()) {
    for (int i = 0, n = parent->ChildCount(); i < n; ++i)
      if (parent->Child(i) == this) return i;
    // A parent that does not list the object gives -1; the top levels are searched only for an
    // object without a parent.
    return -1;
  }
  const auto& tops = TopLevelAccessibles();
  auto it = std::find(tops.begin(), tops.end(), this);
  return it == tops.end() ? -1 : int(it - tops.begin());
}

void RegisterAccessibilityBridge(AccessibilityBridge* bridge) {
  auto& bridges = State().bridges;
  if (bridge && std::find(bridges.begin(), bridges.end(), bridge) == bridges.end())
    bridges.push_back(bridge);
}

void UnregisterAccessibilityBridge(AccessibilityBridge* bridge) {
  std::erase(State().bridges, bridge);
}

bool AccessibilityActive() { return !State().bridges.empty(); }

void NotifyAccessible(Accessible& object, AccessibleEvent event) {
  // A bridge may unregister itself (or another) while it is told.
  std::vector<AccessibilityBridge*> bridges = State().bridges;
  // Walking the copy keeps the iteration valid, and looking each bridge up in the live list skips
  // one removed during the round. A bridge added meanwhile first hears the next event.
  for (AccessibilityBridge* b : bridges)
    if (std::find(State().bridges.begin(), State().bridges.end(), b) != State().bridges.end())
      b->Notify(object, event);
}

void SetWindowAccessible(HWND window, Accessible* object) {
  AccessibilityState& s = State();
  auto it = std::find_if(s.windows.begin(), s.windows.end(),
                         [window](const auto& entry) { return entry.first == window; });
  if (it != s.windows.end()) {
    if (it->second == object) return;
    Accessible* old = it->second;
    // Told while the object is still in both lists, so a bridge can still find its index.
    NotifyAccessible(*old, AccessibleEvent::ChildRemoved);
    // Searched again because a bridge may have changed the list during the notification, which
    // would leave the earlier iterator invalid.
    it = std::find_if(s.windows.begin(), s.windows.end(),
                      [window](const auto& entry) { return entry.first == window; });
    if (it != s.windows.end()) s.windows.erase(it);
    std::erase(s.topLevels, old);
  }
  if (!window || !object) return;
  s.windows.emplace_back(window, object);
  s.topLevels.push_back(object);
  NotifyAccessible(*object, AccessibleEvent::ChildAdded);
}

Accessible* WindowAccessible(HWND window) {
  for (const auto& [w, object] : State().windows)
    if (w == window) return object;
  return nullptr;
}

const std::vector<Accessible*>& TopLevelAccessibles() { return State().topLevels; }

bool AccessibleExtentsAreWindowRelative() {
  System& sys = System::Get();
  return sys.HasDisplay() && !sys.display().KnowsScreenPositions();
}

void SetAccessibilityWatcher(AccessibilityWatcher* watcher) {
  State().watcher = watcher;
  // Clearing the flag lets the new watcher be started, and keeps ServiceAccessibility from calling
  // through a null watcher.
  State().watcherStarted = false;
}

void StartAccessibilityWatcher() {
  AccessibilityState& s = State();
  if (s.watcherStarted || !s.watcher) return;
  s.watcherStarted = true;
  s.watcher->Start();
}

void ServiceAccessibility() {
  AccessibilityState& s = State();
  if (s.watcherStarted) s.watcher->Service();
}

}  // namespace win
