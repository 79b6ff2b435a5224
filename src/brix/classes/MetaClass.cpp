/*
 * Builds the property lists of run-time class records and looks up their members by name or
 * message number. A new record copies its base's flattened property list, then replaces or appends
 * entries, so finding a published property scans a single list. Methods, fields, message handlers
 * and declarations stay with their own class and are found by walking up the parents, nearest
 * class first. A base must therefore be complete before a derived record is built, as later
 * additions to it would not reach the copy.
 */
#include <brix/classes/MetaClass.h>

#include <algorithm>
#include <cassert>

#include <brix/classes/Collection.h>

namespace {

// Identifiers are ASCII: A to Z fold to a to z, whatever the C locale says.
constexpr char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

// The size test comes first because std::equal takes its length from A alone and would otherwise
// read past a shorter B.
bool SameText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return a == b || FoldAscii(a) == FoldAscii(b);
         });
}

TMetaClass::TMetaClass(AnsiString Name, const TMetaClass* Parent)
    : FName(std::move(Name)), FParent(Parent) {
  if (Parent) FAllProperties = Parent->FAllProperties;
}

bool TMetaClass::InheritsFrom(const TMetaClass* Other) const {
  for (const TMetaClass* c = this; c; c = c->FParent) {
    if (c == Other) return true;
  }
  return false;
}

TComponent* TMetaClass::CreateComponent(TComponent* Owner) const {
  assert(FCreateComponent && "class has no component constructor");
  return FCreateComponent(Owner);
}

TCollectionItem* TMetaClass::CreateItem(TCollection* Collection) const {
  assert(FCreateItem && "class has no collection item constructor");
  // Made first and joined after, so that the collection's notification sees
  // a whole item.
  TCollectionItem* item = FCreateItem(nullptr);
  if (Collection) item->SetCollection(Collection);
  return item;
}

void TMetaClass::AddProperty(std::unique_ptr<TPropInfo> Prop) {
  auto same = [&](const TPropInfo* p) { return SameText(p->Name(), Prop->Name()); };
  auto it = std::find_if(FAllProperties.begin(), FAllProperties.end(), same);
  // A redeclared property takes over the base's slot, so its place in the order stays: Visible in
  // second place remains second. Only this class's list changes; the base keeps its own entry.
  if (it != FAllProperties.end()) {
    *it = Prop.get();
  } else {
    FAllProperties.push_back(Prop.get());
  }
  // Ownership moves last, since Prop is still used above; the raw pointer in the flattened list
  // stays valid because the object itself does not move.
  FOwnProperties.push_back(std::move(Prop));
}

const TPropInfo* TMetaClass::FindProperty(std::string_view Name) const {
  for (const TPropInfo* p : FAllProperties) {
    if (SameText(p->Name(), Name)) return p;
  }
  return nullptr;
}

const TPropInfo* TMetaClass::FindDeclaration(std::string_view Name) const {
  for (const TMetaClass* c = this; c; c = c->FParent) {
    // Within one class an unpublished declaration is found before a published one of the same
    // name.
    for (const auto* list : {&c->FDeclared, &c->FOwnProperties}) {
      for (const auto& p : *list) {
        if (SameText(p->Name(), Name)) return p.get();
      }
    }
  }
  return nullptr;
}

const TMethodInfo* TMetaClass::FindMethod(std::string_view Name) const {
  for (const TMetaClass* c = this; c; c = c->FParent) {
    for (const TMethodInfo& m : c->FMethods) {
      if (SameText(m.Name, Name)) return &m;
    }
  }
  return nullptr;
}

const TFieldInfo* TMetaClass::FindField(std::string_view Name) const {
  for (const TMetaClass* c = this; c; c = c->FParent) {
    for (const TFieldInfo& f : c->FFields) {
      if (SameText(f.Name, Name)) return &f;
    }
  }
  return nullptr;
}

const TMessageEntry* TMetaClass::FindMessageHandler(UINT Msg) const {
  for (const TMetaClass* c = this; c; c = c->FParent) {
    for (const TMessageEntry& e : c->FMessages) {
      if (e.Msg == Msg) return &e;
    }
  }
  return nullptr;
}
