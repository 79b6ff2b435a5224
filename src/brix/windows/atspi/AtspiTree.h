/// @file
/// The accessible tree as the AT-SPI bridge serves it: a copy (a snapshot)
/// of every object's answers, made on the GUI thread and read by the
/// bridge's thread, and the events that tell one snapshot from the next.
/// Plain data and pure functions: nothing here touches D-Bus.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <brix/windows/Accessible.h>

namespace win::atspi {

/// The application object's id; objects of the tree have ids from 1.
inline constexpr std::uint32_t kApplicationId = 0;

/// An AT-SPI state set: bit n is the state numbered n (two 32-bit words on
/// the bus).
using StateSet = std::uint64_t;

/// The AT-SPI role number and its name ("status bar") for a role of ours.
///@{
std::uint32_t RoleNumber(AccessibleRole role);
const char* RoleName(AccessibleRole role);
///@}
/// The AT-SPI role number and name of the application object.
///@{
inline constexpr std::uint32_t kApplicationRole = 75;
inline constexpr const char* kApplicationRoleName = "application";
///@}
/// Our state bits as an AT-SPI state set (Enabled is also "sensitive").
StateSet States(AccessibleStates states);
/// The names of the AT-SPI states set in `set` and not in `other`, in
/// number order, as state-changed events name them ("active", "focused").
std::vector<std::string> StateNames(StateSet set, StateSet other);

/// One object as it answered when the snapshot was made.
struct Node {
  std::uint32_t id = 0;
  std::uint32_t parent = kApplicationId;  ///< the parent's id
  int indexInParent = 0;
  std::vector<std::uint32_t> children;
  AccessibleRole role = AccessibleRole::Panel;
  std::string name;
  std::string description;
  std::optional<std::string> text;  ///< for objects with the Text interface
  StateSet states = 0;
  std::optional<AccessibleValue> value;  ///< for objects with the Value interface
  /// Screen extents, and the same relative to the top-level window (equal
  /// to the screen ones for a top-level object on a display without screen
  /// positions).
  std::optional<RECT> screen;
  std::optional<RECT> window;
  bool topLevel = false;
  friend bool operator==(const Node&, const Node&) = default;
};

/// Every object of the tree, by id, and the top levels in order.
struct Snapshot {
  std::map<std::uint32_t, Node> nodes;
  std::vector<std::uint32_t> topLevels;
  /// The node of an id, or null.
  const Node* Find(std::uint32_t id) const;
};

/// Gives each object an id of its own for as long as it lives: ids are
/// never used twice, so a path a screen reader holds never names another
/// object.
class IdTable {
 public:
  /// The object's id, a new one the first time.
  std::uint32_t IdOf(const Accessible* object);
  /// Forgets an object (it was destroyed).
  void Forget(const Accessible* object);
  /// Forgets every object.
  void Clear() { FIds.clear(); }

 private:
  std::map<const Accessible*, std::uint32_t> FIds;
  std::uint32_t FNext = 1;
};

/// Copies the tree under the top-level objects (GUI thread). A top-level
/// object's window-relative extents start at (0, 0); `windowRelativeOnly`
/// (a display that knows no screen positions) makes its screen extents the
/// window-relative ones too.
Snapshot TakeSnapshot(const std::vector<Accessible*>& topLevels, IdTable& ids,
                      bool windowRelativeOnly);

/// One event, as AT-SPI sends it: an interface's signal (`Object`, `Window`)
/// with a detail and two numbers, and a value of one kind.
struct Event {
  enum class Kind {
    PropertyChange,
    StateChanged,
    ChildrenChanged,
    TextChanged,
    Activate,
    Deactivate
  };
  Kind kind = Kind::PropertyChange;
  std::uint32_t id = 0;  ///< the object it happened to
  std::string detail;    ///< "accessible-name", "focused", "add", "insert"...
  int detail1 = 0;
  int detail2 = 0;
  /// The value: a string (a name, a text), a number (a value), or an
  /// object (the child added or removed).
  std::optional<std::string> text;
  std::optional<double> number;
  std::optional<std::uint32_t> child;
  friend bool operator==(const Event&, const Event&) = default;
};

/// The events that turn `before` into `after`: children removed, then for
/// each object still there its name, text, value and state changes and
/// window activation, then children added.
std::vector<Event> Changes(const Snapshot& before, const Snapshot& after);

/// The characters of UTF-8 text (code points; a broken byte counts as one).
int CharacterCount(const std::string& text);
/// The part of UTF-8 text from character `start` to `end` (-1: the end).
std::string Characters(const std::string& text, int start, int end);

}  // namespace win::atspi
