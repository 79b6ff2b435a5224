#include <brix/windows/win32/Win32Accessibility.h>

#include <cmath>
#include <cstdio>

#include <brix/graphics/Scale.h>
#include <brix/windows/System.h>

namespace win {

namespace {

host::NodeRole ToRole(AccessibleRole role, bool topLevel) {
  using R = host::NodeRole;
  switch (role) {
    case AccessibleRole::Frame:
      // The system's object of a window's client area; the frame is the
      // system's window object, its parent.
      return topLevel ? R::Client : R::Pane;
    case AccessibleRole::Dialog:
      return R::Dialog;
    case AccessibleRole::Panel:
      return R::Pane;
    case AccessibleRole::StatusBar:
      return R::StatusBar;
    case AccessibleRole::Label:
      return R::StaticText;
    case AccessibleRole::ProgressBar:
      return R::ProgressBar;
    case AccessibleRole::ToolTip:
      return R::ToolTip;
    case AccessibleRole::PopupMenu:
      return R::MenuPopup;
    case AccessibleRole::MenuItem:
    case AccessibleRole::CheckMenuItem:
    case AccessibleRole::RadioMenuItem:
      return R::MenuItem;
    case AccessibleRole::Separator:
      return R::Separator;
  }
  return R::Pane;
}

unsigned ToStates(AccessibleStates states, AccessibleRole role) {
  namespace S = AccessibleState;
  namespace N = host::NodeState;
  unsigned out = 0;
  if (!(states & S::Enabled)) out |= N::Unavailable;
  if (states & S::Focused) out |= N::Focused;
  if (states & S::Focusable) out |= N::Focusable;
  if (!(states & S::Showing)) out |= N::Invisible;
  if (states & S::Checked) out |= N::Checked;
  if (states & S::Resizable) out |= N::Sizeable;
  if (role == AccessibleRole::Label || role == AccessibleRole::ProgressBar) out |= N::ReadOnly;
  return out;
}

// A position as a reader says it: whole numbers without a fraction.
std::string ValueText(double value) {
  if (std::isfinite(value) && value == std::round(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// What a reader says for it: its name, or a label's text when it has no name.
std::string SpokenName(const Accessible& object) {
  std::string name = object.Name();
  if (name.empty() && object.HasText()) name = object.Text();
  return name;
}

const Accessible* TopOf(const Accessible* object) {
  while (object && object->Parent()) object = object->Parent();
  return object;
}

}  // namespace

Win32Accessibility::Win32Accessibility(host::Host& host) : FHost(host), FObjects(*this) {
  FHost.SetObjectRequestHandler([this](std::uint32_t id, void* window, std::uintptr_t wParam,
                                       std::intptr_t lParam) -> std::optional<std::intptr_t> {
    std::intptr_t result = 0;
    if (FObjects.AnswerObjectRequest(window, id, wParam, lParam, result)) return result;
    return std::nullopt;
  });
}

Win32Accessibility::~Win32Accessibility() {
  FHost.SetObjectRequestHandler(nullptr);
  if (FRegistered) UnregisterAccessibilityBridge(this);
}

host::NodeId Win32Accessibility::Root(std::uint32_t surface) {
  if (!FRegistered) {
    // From here on the producers make their objects and tell of changes.
    FRegistered = true;
    RegisterAccessibilityBridge(this);
  }
  Window* w = System::Get().FindBySurface(surface);
  Accessible* top = w ? WindowAccessible(w) : nullptr;
  return top ? IdOf(top) : 0;
}

Accessible* Win32Accessibility::Find(host::NodeId node) const {
  auto it = FNodes.find(node);
  return it == FNodes.end() ? nullptr : it->second;
}

host::NodeId Win32Accessibility::IdOf(Accessible* object) {
  auto it = FIds.find(object);
  if (it != FIds.end()) return it->second;
  const host::NodeId id = FNextId++;
  FIds.emplace(object, id);
  FNodes.emplace(id, object);
  return id;
}

bool Win32Accessibility::Describe(host::NodeId node, host::NodeFacts& facts) {
  const Accessible* object = Find(node);
  if (!object) return false;
  const AccessibleRole role = object->Role();
  facts.role = ToRole(role, !object->Parent());
  facts.name = SpokenName(*object);
  facts.description = object->Description();
  const std::optional<AccessibleValue> value = object->Value();
  facts.hasValue = value.has_value();
  facts.value = value ? ValueText(value->current) : std::string();
  facts.states = ToStates(object->States(), role);
  facts.placed = false;
  const Accessible* top = TopOf(object);
  Window* window = top ? top->Window() : nullptr;
  if (!window || !System::Get().IsLive(window)) return true;
  window = window->Root();
  // The system measures in its device pixels: places are converted at the
  // window's scale, as its client area is.
  const int scale = FHost.Scale(window->surface);
  if (object == top) {
    // The client area: the frame around it is the system's window object.
    const SIZE client = gfx::DeviceSize(window->ClientSize(), scale);
    facts.placed = true;
    facts.bounds = {0, 0, client.cx, client.cy};
    return true;
  }
  // Extents are in the window system's screen coordinates: relative to the
  // top-level window's client area, the objects place them on the system's.
  if (const std::optional<RECT> extents = object->Extents()) {
    const POINT origin = window->ClientOriginOnScreen();
    facts.placed = true;
    const RECT device = gfx::ToDevice(RECT{extents->left - origin.x, extents->top - origin.y,
                                           extents->right - origin.x, extents->bottom - origin.y},
                                      scale);
    facts.bounds = {device.left, device.top, device.right, device.bottom};
  }
  return true;
}

std::vector<host::NodeId> Win32Accessibility::Children(host::NodeId node) {
  std::vector<host::NodeId> children;
  const Accessible* object = Find(node);
  if (!object) return children;
  const int count = object->ChildCount();
  children.reserve(std::size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    if (Accessible* child = object->Child(i)) children.push_back(IdOf(child));
  return children;
}

host::NodeId Win32Accessibility::Parent(host::NodeId node) {
  const Accessible* object = Find(node);
  Accessible* parent = object ? object->Parent() : nullptr;
  return parent ? IdOf(parent) : 0;
}

std::uint32_t Win32Accessibility::SurfaceOf(host::NodeId node) {
  const Accessible* top = TopOf(Find(node));
  Window* window = top ? top->Window() : nullptr;
  if (!window || !System::Get().IsLive(window)) return 0;
  return window->Root()->surface;
}

void Win32Accessibility::Tell(Accessible& object, host::NodeChange change) {
  const std::uint32_t surface = SurfaceOf(IdOf(&object));
  if (void* window = surface ? FHost.SystemWindow(surface) : nullptr)
    FObjects.Notify(window, change, IdOf(&object));
}

// A panel's new text is told as a change of its name once, whether the
// producer said its name or its text changed, or both.
void Win32Accessibility::TellName(Accessible& object) {
  std::string name = SpokenName(object);
  std::string& told = FNamesTold[IdOf(&object)];
  if (name == told) return;
  told = std::move(name);
  Tell(object, host::NodeChange::NameChanged);
}

void Win32Accessibility::Notify(Accessible& object, AccessibleEvent event) {
  switch (event) {
    case AccessibleEvent::NameChanged:
    case AccessibleEvent::TextChanged:
      return TellName(object);
    case AccessibleEvent::ValueChanged:
      return Tell(object, host::NodeChange::ValueChanged);
    case AccessibleEvent::StateChanged:
      return Tell(object, host::NodeChange::StateChanged);
    case AccessibleEvent::ChildAdded:
    case AccessibleEvent::ChildRemoved:
      if (Accessible* parent = object.Parent()) {
        Tell(object, event == AccessibleEvent::ChildAdded ? host::NodeChange::Created
                                                          : host::NodeChange::Destroyed);
        Tell(*parent, host::NodeChange::Reordered);
      } else if (event == AccessibleEvent::ChildAdded) {
        // A window's object, new or replaced: what a reader holds of it is
        // to be read again.
        Tell(object, host::NodeChange::Reordered);
      }
      return;
    case AccessibleEvent::Destroyed: {
      // Only the address may be used now.
      auto it = FIds.find(&object);
      if (it == FIds.end()) return;
      const host::NodeId id = it->second;
      FIds.erase(it);
      FNodes.erase(id);
      FNamesTold.erase(id);
      FObjects.Detach(id);
      return;
    }
    case AccessibleEvent::FocusChanged:
      if (object.States() & AccessibleState::Focused) Tell(object, host::NodeChange::Focused);
      return;
    case AccessibleEvent::Activated:
    case AccessibleEvent::Deactivated:
      // The system tells of its own window's activation.
      return;
  }
}

}  // namespace win
