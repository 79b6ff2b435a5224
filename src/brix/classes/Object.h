/// @file
/// The root of the class hierarchy: run-time class information and message
/// dispatch to the handlers a class declares in its metaclass.
#pragma once

#include <functional>

#include <brix/base/SysUtils.h>
#include <brix/base/WinTypes.h>

class TMetaClass;
class TObject;

/// The window-message record. Handlers may take their own record types as long
/// as the message number is the first field.
struct TMessage {
  UINT Msg = 0;        ///< the message number (WM_PAINT ...)
  WPARAM WParam = 0;   ///< the message's first parameter
  LPARAM LParam = 0;   ///< the message's second parameter
  LRESULT Result = 0;  ///< the answer the window procedure returns
};

/// The plainest event: something happened to Sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// The root of every class of the framework: the metaclass of the object's
/// class, and message dispatch to the handlers the metaclass declares.
/// Objects are not copied: content moves with TPersistent::Assign.
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  /// The class's metaclass (built once, on first use, and kept for the life
  /// of the program). Every class declares these two; ClassType() returns the
  /// most derived one.
  ///@{
  static const TMetaClass* StaticClass();
  virtual const TMetaClass* ClassType() const { return StaticClass(); }
  ///@}

  /// The name of the object's class ("TBrixStatusBar").
  const AnsiString& ClassName() const;
  /// Whether the object's class is Class or derives from it.
  bool InheritsFrom(const TMetaClass* Class) const;

  /// Reads the message number from the record's first field and calls the
  /// handler of the most derived class that declares one; otherwise
  /// DefaultHandler.
  virtual void Dispatch(void* Message);
  /// What happens to a message no class handles; nothing in the base (a
  /// windowed control hands it to its window's default procedure).
  virtual void DefaultHandler(void* Message);

 protected:
  /// For a handler that passes its message on ("inherited"): runs the handler
  /// declared above `Class` in the hierarchy, or DefaultHandler.
  void DispatchInherited(const TMetaClass* Class, void* Message);
};
