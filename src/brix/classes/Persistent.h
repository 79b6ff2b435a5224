/// @file
/// Objects that can copy their content from one another and that have
/// published properties a definition can read and write.
#pragma once

#include <brix/classes/Object.h>

/// An object whose content can be copied from another (Assign) and whose
/// published properties a form definition reads and writes.
class TPersistent : public TObject {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// Copies Source's content into this object. The base hands over to
  /// Source->AssignTo(this); a null or unsupported source raises EConvertError
  /// "Cannot assign a <source class or nil> to a <this class>".
  virtual void Assign(TPersistent* Source);
  /// The object this one belongs to (a collection's owner, an item's collection).
  virtual TPersistent* GetOwner() { return nullptr; }
  /// A dotted name for design tools: "BrixStatusBar1.Panels[3]".
  virtual AnsiString GetNamePath();

 protected:
  /// The reverse direction of Assign: copy this object into Dest. The base
  /// raises the EConvertError described at Assign.
  virtual void AssignTo(TPersistent* Dest);
  /// Raises the EConvertError described at Assign.
  [[noreturn]] void AssignError(TPersistent* Source);
};
