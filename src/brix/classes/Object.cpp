/*
 * Routes messages through the object's most derived metaclass, falling back to DefaultHandler when
 * no class declares a handler.
 */
#include <brix/classes/Object.h>

#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TObject::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TObject>("TObject");
  return &Meta;
}

const AnsiString& TObject::ClassName() const { return ClassType()->ClassName(); }

bool TObject::InheritsFrom(const TMetaClass* Class) const {
  return ClassType()->InheritsFrom(Class);
}

void TObject::Dispatch(void* Message) {
  const UINT msg = *static_cast<const UINT*>(Message);
  if (const TMessageEntry* entry = ClassType()->FindMessageHandler(msg)) {
    entry->Handler(*this, Message);
  } else {
    DefaultHandler(Message);
  }
}

void TObject::DefaultHandler(void*) {}

// The search starts above Class rather than above the object's own class, so a handler that passes
// its own class cannot find itself again. The root has no parent and goes straight to
// DefaultHandler.
void TObject::DispatchInherited(const TMetaClass* Class, void* Message) {
  const UINT msg = *static_cast<const UINT*>(Message);
  const TMetaClass* parent = Class->ClassParent();
  const TMessageEntry* entry = parent ? parent->FindMessageHandler(msg) : nullptr;
  if (entry) {
    entry->Handler(*this, Message);
  } else {
    DefaultHandler(Message);
  }
}
