// Components: named objects that own other components, read from stored
// definitions.
#pragma once

#include <functional>
#include <vector>

#include <brix/classes/Persistent.h>
#include <brix/classes/Set.h>

enum TComponentStateFlag {
  csLoading,  // being read; cleared by Loaded
  csReading,  // its own properties are being read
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
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class EComponentError : public Exception {
  using Exception::Exception;
};

class TComponent : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // The virtual constructor (through the metaclass): joins Owner's list.
  explicit TComponent(TComponent* AOwner);
  // Destroys the owned components, last first, then leaves the owner.
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  TPersistent* GetOwner() override { return FOwner; }
  int ComponentCount() const { return int(FComponents.size()); }
  // Raises EListError "List index out of bounds (%d)" for a bad index.
  TComponent* Components(int Index) const;
  int ComponentIndex() const;
  // An owned component by name (without regard to case), or null.
  TComponent* FindComponent(std::string_view AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  const AnsiString& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or that
  // another component of the same owner already has. Sets the owner's
  // published field of that name to this component (EReadError when the
  // field's type does not fit) and clears the one of the old name.
  virtual void SetName(const AnsiString& NewName);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  // For the definition reader and the framework: csLoading, csReading ...
  void SetComponentState(TComponentState State) { FComponentState = State; }
  void IncludeState(TComponentStateFlag Flag) { FComponentState.Include(Flag); }
  void ExcludeState(TComponentStateFlag Flag) { FComponentState.Exclude(Flag); }

  // Designer position of a non-visual component (stored as Left and Top).
  POINT DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(POINT Value) { FDesignInfo = Value; }

  // Called once the whole definition has been read: clears csLoading.
  virtual void Loaded();
  // Tree structure beside ownership: a control's parent. The reader calls
  // SetParentComponent with the container of each child it reads.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  // The components a definition of Root stores inside this one, in order.
  // The base lists, for the root itself, the components Root owns that have
  // no parent component.
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
  // Tells this component that AComponent was inserted or is being removed.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  AnsiString GetNamePath() override;

 protected:
  // Sets csDestroying here and in every owned component.
  void Destroying();

 private:
  // Points the owner's published field of this component's name at this
  // component (or clears it).
  void SetReference(bool Enable);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  AnsiString FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState;
  POINT FDesignInfo;
};
