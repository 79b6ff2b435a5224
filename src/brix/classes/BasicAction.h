/// @file
/// The base of actions: components that a control can run instead of an
/// OnClick of its own (TControl::Action).
#pragma once

#include <brix/classes/Component.h>

/// What a control's Action refers to. The framework has no concrete action
/// class: a program derives its own, and a definition can name one only when
/// the program registers it.
class TBasicAction : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// Joins AOwner's components, as any component does.
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

  /// Runs the action; false when it did nothing.
  virtual bool Execute() = 0;
};
