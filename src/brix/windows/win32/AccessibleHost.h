// The system's accessibility interface seen through plain types only: the
// objects that answer a window's WM_GETOBJECT (AccessibleHost.cpp, which
// includes only the system's headers) read the tree from an AccessibleSource
// (Win32Accessibility.cpp, which includes only ours). See Win32Host.h for why
// the two sides live apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Win32Host.h"

namespace win::host {

/// One object of the tree, named by a number its source hands out: never 0,
/// and never given to another object later, so that an object the system
/// still holds for one that went answers "not connected".
using NodeId = std::int32_t;

/// What an object is, in the system's own roles.
enum class NodeRole {
  Client,       ///< a top-level window's client area (a form)
  Dialog,       ///< a dialog's client area
  Pane,         ///< a plain container
  StatusBar,    ///< a status bar; its panels are its children
  StaticText,   ///< text that is only read (a label, a status panel)
  ProgressBar,  ///< a progress bar, with a value
  ToolTip,      ///< a hint
  MenuPopup,    ///< a popup menu
  MenuItem,     ///< an item of a menu
  Separator,    ///< a line between items of a menu
};

/// The state bits of NodeFacts::states, mapped one to one to the system's.
namespace NodeState {
inline constexpr unsigned Unavailable = 1u << 0;  ///< does not answer input
inline constexpr unsigned Focused = 1u << 1;      ///< has the keyboard focus
inline constexpr unsigned Focusable = 1u << 2;    ///< could take it
inline constexpr unsigned Invisible = 1u << 3;    ///< does not show
inline constexpr unsigned Checked = 1u << 4;      ///< checked (a menu item)
inline constexpr unsigned Sizeable = 1u << 5;     ///< the user can resize it
inline constexpr unsigned ReadOnly = 1u << 6;     ///< text or a value that cannot be edited
}  // namespace NodeState

/// What the system is told of one object.
struct NodeFacts {
  NodeRole role = NodeRole::Pane;
  std::string name;         ///< UTF-8
  std::string description;  ///< UTF-8; empty for none
  bool hasValue = false;
  std::string value;  ///< UTF-8: a progress bar's position as text ("40")
  unsigned states = 0;
  /// Where it is, in the client coordinates of its top-level window (the
  /// objects turn them into the system's screen pixels); none when hidden.
  bool placed = false;
  Box bounds;
};

/// The tree, as the objects ask for it (on the GUI thread, from within the
/// system's message handling).
class AccessibleSource {
 public:
  /// The object of the top-level window shown on `surface`, 0 for none (the
  /// system then answers with its own). The first call is where the tree
  /// starts to be made and followed.
  virtual NodeId Root(std::uint32_t surface) = 0;
  /// False when the object is gone.
  virtual bool Describe(NodeId node, NodeFacts& facts) = 0;
  /// In order; empty when the object is gone.
  virtual std::vector<NodeId> Children(NodeId node) = 0;
  /// 0 for a top-level object (its parent is the system's window object).
  virtual NodeId Parent(NodeId node) = 0;
  /// The surface of the top-level window the object lives in; 0 when gone.
  virtual std::uint32_t SurfaceOf(NodeId node) = 0;

 protected:
  ~AccessibleSource() = default;
};

/// A change the system's listeners are told of.
enum class NodeChange {
  NameChanged,
  ValueChanged,
  StateChanged,
  Created,    ///< new in its parent
  Destroyed,  ///< about to leave its parent
  Reordered,  ///< its children changed
  Focused,    ///< took the keyboard focus
};

/// The objects the system holds of our trees: one per tree object asked for
/// (the same each time), each reading its facts from the source at every
/// call. An object outlives what it stands for when the system holds it
/// longer: it then answers "not connected".
class AccessibleHost {
 public:
  explicit AccessibleHost(AccessibleSource& source);
  /// Every object handed out is disconnected from its holders.
  ~AccessibleHost();
  AccessibleHost(const AccessibleHost&) = delete;
  AccessibleHost& operator=(const AccessibleHost&) = delete;

  /// Answers the window's WM_GETOBJECT (`window` is the system's window,
  /// `surface` ours) for its client area with the object of the source's
  /// root; false leaves the request to the system.
  bool AnswerObjectRequest(void* window, std::uint32_t surface, std::uintptr_t wParam,
                           std::intptr_t lParam, std::intptr_t& result);
  /// Tells the system's listeners (out of context too) that `node`, in the
  /// system's window `window`, changed.
  void Notify(void* window, NodeChange change, NodeId node);
  /// The object of `node` is gone: its object answers "not connected" from
  /// now on, and the system's holders are let go.
  void Detach(NodeId node);

  struct Impl;

 private:
  std::unique_ptr<Impl> FImpl;
};

}  // namespace win::host
