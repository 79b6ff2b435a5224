/// @file
/// Components: named objects that own other components, read from stored
/// definitions.
#pragma once

#include <functional>
#include <vector>

#include <brix/classes/Persistent.h>
#include <brix/classes/Set.h>

/// What a component is going through (TComponent::ComponentState).
enum TComponentStateFlag {
  csLoading,  ///< being read; cleared by Loaded
  csReading,  ///< its own properties are being read
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
/// The set of state flags a component carries.
using TComponentState = TSet<TComponentStateFlag>;

/// What Notification reports: a component joined or is leaving.
enum TOperation { opInsert, opRemove };

/// A bad component name: not an identifier, or taken within the owner.
class EComponentError : public Exception {
  using Exception::Exception;
};

/// A named, owned object: it owns the components created with it as owner
/// and frees them with itself, and it can be read from a stored definition.
class TComponent : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The virtual constructor (through the metaclass): joins Owner's list.
  explicit TComponent(TComponent* AOwner);
  /// Tells every component that asked for it (FreeNotification) that this
  /// one is going, destroys the owned components, last first, then leaves
  /// the owner.
  ~TComponent() override;

  /// The component that frees this one, or null.
  ///@{
  TComponent* Owner() const { return FOwner; }
  TPersistent* GetOwner() override { return FOwner; }
  ///@}
  /// The number of owned components.
  int ComponentCount() const { return int(FComponents.size()); }
  /// The owned component at Index, in the order they joined. Raises
  /// EListError "List index out of bounds (%d)" for a bad index.
  TComponent* Components(int Index) const;
  /// This component's position in its owner's list, -1 without an owner.
  int ComponentIndex() const;
  /// An owned component by name (without regard to case), or null.
  TComponent* FindComponent(std::string_view AName) const;
  /// Takes AComponent over from its current owner (raises EComponentError
  /// when its name is taken here) and notifies opInsert.
  void InsertComponent(TComponent* AComponent);
  /// Notifies opRemove and lets AComponent go without freeing it.
  void RemoveComponent(TComponent* AComponent);
  /// Frees every owned component, the last first.
  void DestroyComponents();

  /// The component's name, unique within its owner (or "").
  const AnsiString& Name() const { return FName; }
  /// Renames the component. Raises EComponentError for a name that is not an
  /// identifier or that another component of the same owner already has.
  /// Sets the owner's published field of that name to this component
  /// (EReadError when the field's type does not fit) and clears the one of
  /// the old name.
  virtual void SetName(const AnsiString& NewName);
  /// A value of the program's own, stored with the component.
  ///@{
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }
  ///@}

  /// The state flags: csLoading while a definition is read, csDestroying
  /// while it is being freed ...
  TComponentState ComponentState() const { return FComponentState; }
  /// Change the state flags, for the definition reader and the framework:
  /// csLoading, csReading ...
  ///@{
  void SetComponentState(TComponentState State) { FComponentState = State; }
  void IncludeState(TComponentStateFlag Flag) { FComponentState.Include(Flag); }
  void ExcludeState(TComponentStateFlag Flag) { FComponentState.Exclude(Flag); }
  ///@}

  /// Designer position of a non-visual component (stored as Left and Top).
  ///@{
  POINT DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(POINT Value) { FDesignInfo = Value; }
  ///@}

  /// Called once the whole definition has been read: clears csLoading.
  virtual void Loaded();
  /// Tree structure beside ownership: a control's parent. The reader calls
  /// SetParentComponent with the container of each child it reads.
  ///@{
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  ///@}
  /// The components a definition of Root stores inside this one, in order.
  /// The base lists, for the root itself, the components Root owns that have
  /// no parent component.
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
  /// Tells this component that AComponent was inserted or is being removed.
  /// The base passes the news on to every owned component. A component that
  /// keeps a pointer to another clears it here on opRemove.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  /// Asks for Notification(this, opRemove) on AComponent when this component
  /// is freed, whoever owns either; a component that keeps a pointer to one
  /// outside its owner calls this. Asking twice is asking once.
  void FreeNotification(TComponent* AComponent);
  /// Withdraws a FreeNotification request (when the pointer is dropped).
  void RemoveFreeNotification(TComponent* AComponent);
  /// The component's name.
  AnsiString GetNamePath() override;

 protected:
  /// Sets csDestroying here and in every owned component.
  void Destroying();

 private:
  /// Points the owner's published field of this component's name at this
  /// component (or clears it).
  void SetReference(bool Enable);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  // Both sides of a FreeNotification list each other, so whichever goes
  // first can tell or forget the other.
  std::vector<TComponent*> FFreeNotifies;
  AnsiString FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState;
  POINT FDesignInfo;
};
