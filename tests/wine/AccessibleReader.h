// A window's accessible objects read as assistive technology reads them,
// through the system's accessibility interface, in plain types
// (AccessibleReader.cpp includes only the system's headers).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace reader {

/// One object (or simple element) of a window's tree, as the system gives it.
struct Row {
  std::string path;      ///< "client", then the index from 1 of each child: "client/2/1"
  long role = 0;         ///< ROLE_SYSTEM_...
  std::string roleText;  ///< the system's word for it ("status bar")
  std::string name;      ///< empty when there is none
  bool hasValue = false;
  std::string value;
  unsigned long state = 0;  ///< STATE_SYSTEM_...
  long childCount = 0;
  bool element = false;  ///< a simple element of its parent, not an object of its own
  long left = 0, top = 0, width = 0, height = 0;  ///< screen pixels
};

/// The tree of the client object of the top-level window with this title;
/// `error` says what failed when it is empty.
std::vector<Row> ReadTree(const std::string& title, std::string& error);
/// The table as text, one row a line: path, role, name, value, child count.
std::string Table(const std::vector<Row>& rows);
/// The object (or element) under a point of the screen, as the system finds
/// it (AccessibleObjectFromPoint, which hit-tests from the window's object
/// down); its path is empty. `error` says what failed when found is false.
Row At(long x, long y, bool& found, std::string& error);

/// A change the system told of: the event and what the object says then.
struct Change {
  unsigned long event = 0;  ///< EVENT_OBJECT_...
  long role = 0;
  std::string roleText;
  std::string name, value;
};

/// Hears name and value changes of every window, as a screen reader does:
/// out of context, each event's object found with AccessibleObjectFromEvent.
/// The events come while the thread handles its messages.
class Listener {
 public:
  Listener();
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  /// False when the system would not set the hook.
  bool Listening() const;
  /// What was heard since the last call.
  std::vector<Change> Take();
};

/// Handles this thread's waiting messages for `ms` milliseconds.
void Pump(int ms);

/// One object held as a screen reader holds it, the object of a path.
class Held {
 public:
  /// The object at `path` of the window's tree (see Row::path); Valid()
  /// false when there is none.
  Held(const std::string& title, const std::string& path);
  ~Held();
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  bool Valid() const;
  /// What get_accName answers now (an HRESULT) and the name it gives.
  long Name(std::string& name) const;
  /// What get_accChildCount answers now.
  long ChildCount(long& count) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace reader
