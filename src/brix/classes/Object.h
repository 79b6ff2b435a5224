// The root of the class hierarchy: run-time class information and message
// dispatch to the handlers a class declares in its metaclass.
#pragma once

#include <functional>

#include <brix/base/SysUtils.h>
#include <brix/base/WinTypes.h>

class TMetaClass;
class TObject;

// The window-message record. Handlers may take their own record types as long
// as the message number is the first field.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Every class declares these two; ClassType() returns the most derived one.
  static const TMetaClass* StaticClass();
  virtual const TMetaClass* ClassType() const { return StaticClass(); }

  const AnsiString& ClassName() const;
  bool InheritsFrom(const TMetaClass* Class) const;

  // Reads the message number from the record's first field and calls the
  // handler of the most derived class that declares one; otherwise
  // DefaultHandler.
  virtual void Dispatch(void* Message);
  virtual void DefaultHandler(void* Message);

 protected:
  // For a handler that passes its message on ("inherited"): runs the handler
  // declared above `Class` in the hierarchy, or DefaultHandler.
  void DispatchInherited(const TMetaClass* Class, void* Message);
};
