/*
 * Copies content by double dispatch: Assign asks the source to copy itself, and a source that does
 * not override AssignTo ends in an EConvertError naming both classes.
 */
#include <brix/classes/Persistent.h>

#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TPersistent::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TPersistent, TObject>("TPersistent");
  return &Meta;
}

void TPersistent::Assign(TPersistent* Source) {
  // AssignError does not return, so a null Source never reaches the call below.
  if (!Source) AssignError(nullptr);
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  const AnsiString source = Source ? Source->ClassName() : AnsiString("nil");
  throw EConvertError(Format("Cannot assign a %s to a %s", source.c_str(), ClassName().c_str()));
}

AnsiString TPersistent::GetNamePath() {
  AnsiString path = ClassName();
  if (TPersistent* owner = GetOwner()) {
    const AnsiString ownerPath = owner->GetNamePath();
    if (!ownerPath.empty()) path = ownerPath + "." + path;
  }
  return path;
}
