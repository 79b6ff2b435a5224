/*
 * Keeps the ownership tree of components: an owner lists what it owns, and InsertComponent and
 * RemoveComponent keep that list, the owned one's back pointer and the owner's published field in
 * step. Renaming goes through SetReference, so the field follows the name. News of arrivals and
 * departures runs down the tree through Notification, and a second, mutual list carries it between
 * components that asked for it. Destruction marks the whole subtree first, then informs, frees the
 * owned components and leaves the owner.
 */
#include <brix/classes/Component.h>

#include <algorithm>
#include <cctype>

#include <brix/classes/MetaClassBuilder.h>

namespace {

bool IsValidIdent(const AnsiString& Name) {
  if (Name.empty()) return false;
  auto alpha = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!alpha(static_cast<unsigned char>(Name[0]))) return false;
  return std::all_of(Name.begin(), Name.end(), [&](char c) {
    return alpha(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
  });
}

}  // namespace

const TMetaClass* TComponent::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TComponent, TPersistent>("TComponent")
                                     .String("Name", &TComponent::FName, &TComponent::SetName)
                                     .Stored(false)
                                     .Integer("Tag", &TComponent::FTag, &TComponent::SetTag)
                                     .Default(0);
  return &Meta;
}

TComponent::TComponent(TComponent* AOwner) {
  // Handlers of opInsert get a component of which only the TComponent part exists yet, because
  // derived constructors run later. The name is still empty, so no clash check or field setting
  // happens here.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    // Both entries go before the call, so a handler that calls RemoveFreeNotification finds
    // nothing left to erase.
    FFreeNotifies.pop_back();
    std::erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) {
    throw EListError(Format("List index out of bounds (%d)", Index));
  }
  return FComponents[std::size_t(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& list = FOwner->FComponents;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents) {
    if (SameText(c->FName, AName)) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Checked before anything changes, so a clash leaves AComponent with its old owner.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName)) {
    throw EComponentError(Format("A component named %s already exists", AComponent->FName.c_str()));
  }
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  AComponent->SetReference(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  std::erase(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    // Removed first, so the destructor finds no owner and does not call RemoveComponent a second
    // time.
    RemoveComponent(last);
    delete last;
  }
}

void TComponent::SetName(const AnsiString& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) {
    throw EComponentError(Format("'%s' is not a valid component name", NewName.c_str()));
  }
  // A change of case only, such as button1 to Button1, skips the search, which would find this
  // component itself.
  if (FOwner && !NewName.empty() && !SameText(NewName, FName) && FOwner->FindComponent(NewName)) {
    throw EComponentError(Format("A component named %s already exists", NewName.c_str()));
  }
  // Has to run while FName is still the old name, since the field is looked up by it.
  SetReference(false);
  FName = NewName;
  SetReference(true);
}

void TComponent::SetReference(bool Enable) {
  // An owner being destroyed may have lost its derived part already, and the published fields with
  // it, so they are left alone.
  if (!FOwner || FName.empty() || FOwner->FComponentState.Contains(csDestroying)) return;
  if (const TFieldInfo* field = FOwner->ClassType()->FindField(FName)) {
    field->Set(*FOwner, Enable ? this : nullptr);
  }
}

void TComponent::Loaded() { ExcludeState(csLoading); }

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  if (!Root) return;
  for (TComponent* c : Root->FComponents) {
    TComponent* parent = c->HasParent() ? c->GetParentComponent() : nullptr;
    if (parent == this || (this == Root && !parent)) Proc(c);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    // A handler may remove components and shorten the list, so the index is tested again on every
    // step.
    if (i < ComponentCount()) FComponents[std::size_t(i)]->Notification(AComponent, Operation);
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end())
    return;
  FFreeNotifies.push_back(AComponent);
  AComponent->FFreeNotifies.push_back(this);
  IncludeState(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  std::erase(FFreeNotifies, AComponent);
  std::erase(AComponent->FFreeNotifies, this);
}

AnsiString TComponent::GetNamePath() { return FName; }

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}
