/*
 * Copies the live accessible objects into plain Node records and works out which events lead from
 * one copy to the next. TakeSnapshot walks each top level through Copy, which asks the objects and
 * files their answers under ids from the IdTable; Changes then compares two snapshots by id and no
 * longer needs the objects. Both snapshots must therefore get their ids from the same table. Text
 * lengths and positions count UTF-8 characters, not bytes.
 */
#include <brix/windows/atspi/AtspiTree.h>

#include <algorithm>
#include <utility>

namespace win::atspi {
namespace {

struct RoleInfo {
  AccessibleRole role;
  std::uint32_t number;
  const char* name;
};

// AT-SPI's role numbers and names.
constexpr RoleInfo kRoles[] = {
    {AccessibleRole::Frame, 23, "frame"},
    {AccessibleRole::Dialog, 16, "dialog"},
    {AccessibleRole::Panel, 39, "panel"},
    {AccessibleRole::StatusBar, 54, "status bar"},
    {AccessibleRole::Label, 29, "label"},
    {AccessibleRole::ProgressBar, 42, "progress bar"},
    {AccessibleRole::ToolTip, 64, "tool tip"},
    {AccessibleRole::PopupMenu, 41, "popup menu"},
    {AccessibleRole::MenuItem, 35, "menu item"},
    {AccessibleRole::CheckMenuItem, 8, "check menu item"},
    {AccessibleRole::RadioMenuItem, 45, "radio menu item"},
    {AccessibleRole::Separator, 50, "separator"},
};

// A role without an entry is reported as a panel. The fallback goes by position, so an entry put
// in above the panel's would change it.
const RoleInfo& Info(AccessibleRole role) {
  for (const RoleInfo& info : kRoles)
    if (info.role == role) return info;
  return kRoles[2];  // a panel
}

struct StateInfo {
  int number;
  const char* name;
};

// AT-SPI's state numbers and the names events use, in number order.
constexpr StateInfo kStateNames[] = {
    {1, "active"},   {4, "checked"},  {8, "enabled"},    {11, "focusable"},
    {12, "focused"}, {16, "modal"},   {21, "resizable"}, {24, "sensitive"},
    {25, "showing"}, {30, "visible"}, {41, "checkable"},
};

// The 1 is widened before the shift: state 41 lies beyond a 32-bit int.
constexpr StateSet Bit(int n) { return StateSet(1) << n; }

// Copies an object and, by recursion, the tree below it. `topOrigin` is null for a top level and
// otherwise the screen corner of its window: with a window at (100, 50), a child at (110, 70) gets
// window extents starting at (10, 20).
void Copy(Accessible& object, std::uint32_t parent, int index, const RECT* topOrigin,
          bool windowRelativeOnly, IdTable& ids, Snapshot& out) {
  Node node;
  node.id = ids.IdOf(&object);
  node.parent = parent;
  node.indexInParent = index;
  node.topLevel = parent == kApplicationId;
  node.role = object.Role();
  node.name = object.Name();
  node.description = object.Description();
  if (object.HasText()) node.text = object.Text();
  node.states = States(object.States());
  node.value = object.Value();
  node.screen = object.Extents();
  RECT origin{};
  if (node.screen) {
    origin = topOrigin ? *topOrigin : *node.screen;
    RECT& s = *node.screen;
    node.window = RECT{s.left - origin.left, s.top - origin.top, s.right - origin.left,
                       s.bottom - origin.top};
    // `origin` was copied before this overwrite, so the children still subtract the window's real
    // corner and not (0, 0).
    if (windowRelativeOnly) node.screen = node.window;
  }
  const RECT* childOrigin = topOrigin ? topOrigin : (node.screen ? &origin : nullptr);
  std::uint32_t id = node.id;
  int count = object.ChildCount();
  // Null children are left out here, so an index counts the children kept and matches the place in
  // the parent's `children`.
  std::vector<Accessible*> children;
  for (int i = 0; i < count; ++i)
    if (Accessible* child = object.Child(i)) children.push_back(child);
  for (Accessible* child : children) node.children.push_back(ids.IdOf(child));
  out.nodes[id] = std::move(node);
  for (std::size_t i = 0; i < children.size(); ++i)
    Copy(*children[i], id, int(i), childOrigin, windowRelativeOnly, ids, out);
}

// The application has no node of its own; its children are the top levels. The empty list is
// static because a reference to it is returned.
const std::vector<std::uint32_t>& ChildrenOf(const Snapshot& s, std::uint32_t id) {
  static const std::vector<std::uint32_t> none;
  if (id == kApplicationId) return s.topLevels;
  const Node* node = s.Find(id);
  return node ? node->children : none;
}

bool Holds(const std::vector<std::uint32_t>& ids, std::uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Children of each parent in `from` that `to` does not have under it.
void ChildrenLeft(const Snapshot& from, const Snapshot& to, const char* detail,
                  std::vector<Event>& out) {
  std::vector<std::uint32_t> parents{kApplicationId};
  for (const auto& [id, node] : from.nodes) parents.push_back(id);
  for (std::uint32_t parent : parents) {
    if (parent != kApplicationId && !to.Find(parent)) continue;  // it went as a whole
    const auto& was = ChildrenOf(from, parent);
    const auto& is = ChildrenOf(to, parent);
    // The index is the place in `from`: with 2, 3, 4 there and 2, 4 in `to`, child 3 is reported
    // at 1. A child in both lists gives no event, even if its place changed.
    for (std::size_t i = 0; i < was.size(); ++i) {
      if (Holds(is, was[i])) continue;
      Event e{Event::Kind::ChildrenChanged, parent, detail, int(i), 0};
      e.child = was[i];
      out.push_back(std::move(e));
    }
  }
}

// Compares two records of the same object. A changed role or changed extents give no event.
void NodeChanges(const Node& was, const Node& is, std::vector<Event>& out) {
  using K = Event::Kind;
  if (was.name != is.name) {
    Event e{K::PropertyChange, is.id, "accessible-name"};
    e.text = is.name;
    out.push_back(std::move(e));
  }
  if (was.description != is.description) {
    Event e{K::PropertyChange, is.id, "accessible-description"};
    e.text = is.description;
    out.push_back(std::move(e));
  }
  // A text is replaced whole, a delete and then an insert, both from character 0: "abc" to "né"
  // gives lengths 3 and 2. An object that gained or lost its text altogether sends neither.
  if (was.text && is.text && *was.text != *is.text) {
    Event del{K::TextChanged, is.id, "delete", 0, CharacterCount(*was.text)};
    del.text = *was.text;
    out.push_back(std::move(del));
    Event ins{K::TextChanged, is.id, "insert", 0, CharacterCount(*is.text)};
    ins.text = *is.text;
    out.push_back(std::move(ins));
  }
  if (was.value && is.value && was.value->current != is.value->current) {
    Event e{K::PropertyChange, is.id, "accessible-value"};
    e.number = is.value->current;
    out.push_back(std::move(e));
  }
  for (const std::string& name : StateNames(was.states, is.states)) {
    Event e{K::StateChanged, is.id, name, 0};
    e.number = 0;
    out.push_back(std::move(e));
  }
  for (const std::string& name : StateNames(is.states, was.states)) {
    Event e{K::StateChanged, is.id, name, 1};
    e.number = 0;
    out.push_back(std::move(e));
  }
  bool wasActive = (was.states & Bit(1)) != 0, isActive = (is.states & Bit(1)) != 0;
  if (is.topLevel && wasActive != isActive) {
    Event e{isActive ? K::Activate : K::Deactivate, is.id, ""};
    e.text = is.name;
    out.push_back(std::move(e));
  }
}

}  // namespace

std::uint32_t RoleNumber(AccessibleRole role) { return Info(role).number; }

const char* RoleName(AccessibleRole role) { return Info(role).name; }

StateSet States(AccessibleStates states) {
  namespace S = AccessibleState;
  StateSet set = 0;
  if (states & S::Active) set |= Bit(1);
  if (states & S::Checked) set |= Bit(4);
  if (states & S::Enabled) set |= Bit(8) | Bit(24);
  if (states & S::Focusable) set |= Bit(11);
  if (states & S::Focused) set |= Bit(12);
  if (states & S::Modal) set |= Bit(16);
  if (states & S::Resizable) set |= Bit(21);
  if (states & S::Showing) set |= Bit(25);
  if (states & S::Visible) set |= Bit(30);
  if (states & S::Checkable) set |= Bit(41);
  return set;
}

std::vector<std::string> StateNames(StateSet set, StateSet other) {
  std::vector<std::string> names;
  // Each bit that States sets has an entry in the table; a bit without one would change with no
  // event.
  for (const StateInfo& info : kStateNames)
    if ((set & Bit(info.number)) && !(other & Bit(info.number))) names.push_back(info.name);
  return names;
}

const Node* Snapshot::Find(std::uint32_t id) const {
  auto it = nodes.find(id);
  return it == nodes.end() ? nullptr : &it->second;
}

// emplace keeps an id already there, and the counter moves on only for a new object. Objects are
// told apart by address, so a destroyed one must be forgotten before another at the same address
// would inherit its id.
std::uint32_t IdTable::IdOf(const Accessible* object) {
  auto [it, added] = FIds.emplace(object, FNext);
  if (added) ++FNext;
  return it->second;
}

void IdTable::Forget(const Accessible* object) { FIds.erase(object); }

Snapshot TakeSnapshot(const std::vector<Accessible*>& topLevels, IdTable& ids,
                      bool windowRelativeOnly) {
  Snapshot s;
  // Ids are handed out parents first: with a fresh table a window gets 1, its two children 2 and
  // 3, and the first child's own children start at 4.
  for (std::size_t i = 0; i < topLevels.size(); ++i) {
    s.topLevels.push_back(ids.IdOf(topLevels[i]));
    Copy(*topLevels[i], kApplicationId, int(i), nullptr, windowRelativeOnly, ids, s);
  }
  return s;
}

std::vector<Event> Changes(const Snapshot& before, const Snapshot& after) {
  std::vector<Event> events;
  ChildrenLeft(before, after, "remove", events);
  for (const auto& [id, node] : after.nodes)
    if (const Node* was = before.Find(id)) NodeChanges(*was, node, events);
  ChildrenLeft(after, before, "add", events);
  return events;
}

int CharacterCount(const std::string& text) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so "é", C3 A9 in hex,
  // counts as one.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Characters(const std::string& text, int start, int end) {
  int count = CharacterCount(text);
  if (end < 0 || end > count) end = count;
  start = std::clamp(start, 0, end);
  std::size_t from = text.size(), to = text.size();
  int n = 0;
  // Finds the byte offsets of both ends. In "aéb", characters 1 to 2 are bytes 1 to 3, which is
  // "é". The loop runs one step past the last byte so that an `end` equal to the count is still
  // met.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (n == start && from == text.size()) from = i;
    if (n == end) {
      to = i;
      break;
    }
    ++n;
  }
  return text.substr(std::min(from, text.size()), to - std::min(from, to));
}

}  // namespace win::atspi
