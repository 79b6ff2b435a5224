/// @file
/// What assistive technology (a screen reader) is told about a program: a
/// tree of accessible objects, one per top-level window that has one, and
/// the events that say when the tree or a value changed.
///
/// The producers (forms, controls, menus) implement `win::Accessible`; the
/// consumers are the platform's bridges (AT-SPI on Linux, the system's
/// accessibility interface on Windows), which register themselves with
/// `RegisterAccessibilityBridge`. Everything here runs on the GUI thread.
/// While no bridge is registered, `AccessibilityActive()` is false and a
/// producer does no work at all: it makes no objects and sends no events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <brix/windows/WinUser.h>

namespace win {

/// What an object is, in the terms both platforms share.
enum class AccessibleRole {
  Frame,          ///< a top-level window with a frame (a form)
  Dialog,         ///< a dialog window
  Panel,          ///< a plain container of other objects
  StatusBar,      ///< a status bar; its children are its panels
  Label,          ///< static text (a label, a status panel)
  ProgressBar,    ///< a progress bar; it has a Value
  ToolTip,        ///< a hint window
  PopupMenu,      ///< a popup menu while it shows; its children are its items
  MenuItem,       ///< an item of a menu
  CheckMenuItem,  ///< an item of a menu with a check mark
  RadioMenuItem,  ///< an item of a menu, one of a group of which one is checked
  Separator,      ///< a line between items of a menu
};

/// An object's states, as a set of bits (`AccessibleState::...`).
using AccessibleStates = std::uint32_t;

/// The state bits of `Accessible::States`.
namespace AccessibleState {
inline constexpr AccessibleStates Active = 1u << 0;     ///< the window is the active one
inline constexpr AccessibleStates Focused = 1u << 1;    ///< has the keyboard focus
inline constexpr AccessibleStates Focusable = 1u << 2;  ///< could take the focus
inline constexpr AccessibleStates Enabled = 1u << 3;    ///< answers input
inline constexpr AccessibleStates Visible = 1u << 4;    ///< is meant to show
inline constexpr AccessibleStates Showing = 1u << 5;  ///< shows: it and all its parents are visible
inline constexpr AccessibleStates Checkable = 1u << 6;  ///< can be checked (a menu item)
inline constexpr AccessibleStates Checked = 1u << 7;    ///< is checked
inline constexpr AccessibleStates Resizable = 1u << 8;  ///< its size can be changed by the user
inline constexpr AccessibleStates Modal = 1u << 9;      ///< blocks the other windows while it shows
}  // namespace AccessibleState

/// A number in a range: a progress bar's position.
struct AccessibleValue {
  double minimum = 0;
  double maximum = 0;
  double current = 0;
  friend bool operator==(const AccessibleValue&, const AccessibleValue&) = default;
};

/// What changed, for `AccessibilityBridge::Notify`.
enum class AccessibleEvent {
  NameChanged,   ///< Name() changed
  TextChanged,   ///< Text() changed
  ValueChanged,  ///< Value() changed
  StateChanged,  ///< States() changed (any bit but Active and Focused, which have their own)
  ChildAdded,    ///< the object is new in its parent (or, with no parent, a new top level)
  ChildRemoved,  ///< the object is about to leave its parent; it still answers every call
  Destroyed,     ///< the object is going: drop every pointer to it and call nothing on it
  Activated,     ///< the window became the active one
  Deactivated,   ///< the window stopped being the active one
  FocusChanged,  ///< the object took the keyboard focus (or lost it: see States())
};

/// One object of the tree. Implemented by the producers; a bridge only
/// reads it, on the GUI thread. Children are owned by their producer (a
/// control, a status bar's panel), never by the bridge.
///
/// Lifetime: ~Accessible sends `Destroyed` to every bridge, so a bridge never
/// keeps a dangling pointer (and leaves the top levels, should it still be
/// one); a derived class that must still be whole when
/// a bridge hears of its end (to send `ChildRemoved` first) does so in its
/// own destructor.
class Accessible {
 public:
  virtual ~Accessible();

  /// What the object is.
  virtual AccessibleRole Role() const = 0;
  /// What a screen reader says for it (a window's caption, a label's text), UTF-8.
  virtual std::string Name() const = 0;
  /// A longer description; empty by default.
  virtual std::string Description() const { return {}; }
  /// Whether it offers its text as such (a label, a status panel), and the
  /// text, UTF-8; by default none.
  ///@{
  virtual bool HasText() const { return false; }
  virtual std::string Text() const { return {}; }
  ///@}
  /// The parent; null for a top-level object, whose parent is the
  /// application.
  virtual Accessible* Parent() const = 0;
  /// The children, in order: ChildCount() of them, Child(i) for 0 <= i <
  /// ChildCount() (null outside).
  ///@{
  virtual int ChildCount() const { return 0; }
  virtual Accessible* Child(int index) const;
  ///@}
  /// The index among the parent's children (among the top levels for a
  /// top-level object); -1 when not found. By default, searched for.
  virtual int IndexInParent() const;
  /// The state bits (AccessibleState::...).
  virtual AccessibleStates States() const = 0;
  /// The value of an object that has one (a progress bar); none by default.
  virtual std::optional<AccessibleValue> Value() const { return std::nullopt; }
  /// Where it is, in the window system's screen coordinates (logical
  /// pixels; see `AccessibleExtentsAreWindowRelative` for displays that
  /// know no screen), or none when it has no place (hidden).
  virtual std::optional<RECT> Extents() const { return std::nullopt; }
  /// The window it lives in (its own, or its parent's for a control without
  /// one); null when it has none yet.
  virtual HWND Window() const = 0;
};

/// A consumer of the tree: a platform's bridge to its assistive technology.
class AccessibilityBridge {
 public:
  virtual ~AccessibilityBridge() = default;
  /// Hears that `object` changed. For `Destroyed`, only the address may be
  /// used: the object is no longer whole.
  virtual void Notify(Accessible& object, AccessibleEvent event) = 0;
};

/// Adds or removes a bridge (not owned). While at least one is registered,
/// AccessibilityActive() is true.
///@{
void RegisterAccessibilityBridge(AccessibilityBridge* bridge);
void UnregisterAccessibilityBridge(AccessibilityBridge* bridge);
///@}

/// Whether any bridge listens. A producer checks this before it makes
/// objects or computes anything for an event.
bool AccessibilityActive();

/// Tells every bridge that `object` changed (nothing while none listens).
void NotifyAccessible(Accessible& object, AccessibleEvent event);

/// The top-level object of a top-level window: set by its producer when the
/// window is made (null removes it; a window that is destroyed loses it).
/// Setting one tells the bridges `ChildAdded`, removing it `ChildRemoved`.
///@{
void SetWindowAccessible(HWND window, Accessible* object);
Accessible* WindowAccessible(HWND window);
///@}
/// The top-level objects, in the order their windows were given them.
const std::vector<Accessible*>& TopLevelAccessibles();

/// Whether the display knows where windows are on the screen. When it does
/// not (Wayland), `Extents` are still in the window system's coordinates,
/// but a bridge reports them relative to the top-level window.
bool AccessibleExtentsAreWindowRelative();

/// A platform's watcher of whether assistive technology asks for the tree
/// (set by the platform library): it starts when the first top-level window
/// shows, so that start-up pays nothing, and may run threads of its own;
/// what those need of the GUI thread (registering a bridge, reading the
/// tree) it does in Service.
class AccessibilityWatcher {
 public:
  virtual ~AccessibilityWatcher() = default;
  /// The first top-level window shows (GUI thread, once).
  virtual void Start() = 0;
  /// The message queue is about to hand out a message or to wait (GUI
  /// thread): a point where the tree is whole. Must be cheap when there is
  /// nothing to do.
  virtual void Service() = 0;
};

/// Sets the watcher (not owned; null: none).
void SetAccessibilityWatcher(AccessibilityWatcher* watcher);
/// Starts the watcher the first time it is called after one is set (the
/// window system calls it when a top-level window shows).
void StartAccessibilityWatcher();
/// Lets a started watcher do its GUI-thread work (the message queue calls it).
void ServiceAccessibility();

}  // namespace win
