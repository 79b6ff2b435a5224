#include <brix/classes/FormReader.h>

#include <algorithm>
#include <cctype>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/Collection.h>
#include <brix/classes/FormBinary.h>
#include <brix/classes/MetaClass.h>
#include <brix/classes/Resources.h>

#include "FormSource.h"

void TFormSource::ErrorAt(int Pos, const AnsiString& What) const {
  throw EReadError(Where(Pos) + ": " + What);
}

void TFormSource::Error(const AnsiString& What) const { ErrorAt(Position(), What); }

namespace {

// Bounds the recursion of nested text. Child objects, dotted property paths and collections all
// count against it; the root is level 1, so level 64 is read and level 65 raises.
constexpr int MaxDepth = 64;

// Reads one definition, from either form's source, into a root. Keeps the
// components it creates so that an error can free them again.
class TFormReader {
 public:
  TFormReader(TComponent* Root, std::unique_ptr<TFormSource> Source)
      : FRoot(Root), FSource(std::move(Source)), FSrc(*FSource) {}

  void Read() {
    try {
      ReadRoot();
      ResolveReferences();
    } catch (...) {
      Abandon();
      throw;
    }
    // Runs when the references are set, so Loaded overrides can follow them. The root comes first,
    // then the others in the order of their headers.
    for (TComponent* c : FLoaded) c->Loaded();
  }

 private:
  using THeader = TFormHeader;

  // A reference read but not yet set: the component it names may come later.
  struct TFixup {
    TObject* Holder;  // the component or collection item whose line it was
    TObject* Instance;
    const TObjectPropInfo* Prop;
    AnsiString Name;
    int Pos;
  };

  [[noreturn]] void Error(const AnsiString& What) const { FSrc.Error(What); }
  [[noreturn]] void ErrorAt(int Pos, const AnsiString& What) const { FSrc.ErrorAt(Pos, What); }

  // An identifier without dots (a method name).
  AnsiString ExpectIdentifier(const char* What) {
    const int pos = FSrc.Position();
    const AnsiString found = FSrc.Describe();
    if (FSrc.Value() == TFormValue::Identifier) {
      AnsiString text = FSrc.Identifier();
      if (text.find('.') == AnsiString::npos) return text;
    }
    ErrorAt(pos, Format("expected %s but found %s", What, found.c_str()));
  }

  void ReadRoot() {
    const THeader h = FSrc.RootHeader();
    if (!RootHasClass(h.ClassName)) {
      ErrorAt(h.Pos, Format("a definition of %s cannot be read into a %s", h.ClassName.c_str(),
                            FRoot->ClassName().c_str()));
    }
    FRoot->IncludeState(csLoading);
    FRoot->IncludeState(csReading);
    FLoaded.push_back(FRoot);
    if (!h.Name.empty()) NameComponent(FRoot, UniqueRootName(h.Name), h.Pos);
    ReadBody(FRoot, 1);
    FSrc.EndOfDefinition();
  }

  bool RootHasClass(const AnsiString& Name) const {
    for (const TMetaClass* c = FRoot->ClassType(); c; c = c->ClassParent()) {
      if (SameText(c->ClassName(), Name)) return true;
    }
    return false;
  }

  // The root of a second form of the same class gets Form1_2 and so on.
  AnsiString UniqueRootName(const AnsiString& Name) const {
    TComponent* owner = FRoot->Owner();
    if (!owner) return Name;
    AnsiString candidate = Name;
    // Finding the root itself is no clash. With Form1 and Form1_2 held by others, the loop ends at
    // Form1_3.
    for (int i = 2; owner->FindComponent(candidate) && owner->FindComponent(candidate) != FRoot;
         ++i) {
      candidate = Format("%s_%d", Name.c_str(), i);
    }
    return candidate;
  }

  // Properties, then child objects, then 'end'.
  void ReadBody(TComponent* Instance, int Depth) {
    ReadProperties(Instance, Depth);
    Instance->ExcludeState(csReading);
    for (THeader h; FSrc.ObjectHeader(h);) ReadChild(Instance, h, Depth + 1);
    FSrc.EndOfObject();
  }

  void ReadChild(TComponent* Container, const THeader& h, int Depth) {
    if (Depth > MaxDepth) ErrorAt(h.Pos, Format("objects nested deeper than %d levels", MaxDepth));
    TComponent* child = h.Inherited ? FindInherited(h) : CreateChild(h);
    child->IncludeState(csLoading);
    child->IncludeState(csReading);
    FLoaded.push_back(child);
    if (!h.Inherited) NameComponent(child, h.Name, h.Pos);
    child->SetParentComponent(Container);
    ReadBody(child, Depth);
  }

  TComponent* FindInherited(const THeader& h) {
    TComponent* existing = FRoot->FindComponent(h.Name);
    if (!existing) ErrorAt(h.Pos, Format("inherited component %s not found", h.Name.c_str()));
    if (!SameText(existing->ClassName(), h.ClassName)) {
      ErrorAt(h.Pos, Format("inherited component %s is a %s, not a %s", h.Name.c_str(),
                            existing->ClassName().c_str(), h.ClassName.c_str()));
    }
    return existing;
  }

  TComponent* CreateChild(const THeader& h) {
    const TMetaClass* meta = FindComponentClass(h.ClassName);
    if (!meta) throw EClassNotFound(FSrc.Where(h.Pos) + ": class " + h.ClassName + " not found");
    if (!meta->CanCreateComponent()) {
      ErrorAt(h.Pos, Format("class %s cannot be created as a component", h.ClassName.c_str()));
    }
    TComponent* child = meta->CreateComponent(FRoot);
    FCreated.push_back(child);
    return child;
  }

  // The class registry first, then the types of the root's published fields.
  const TMetaClass* FindComponentClass(const AnsiString& Name) const {
    if (const TMetaClass* c = GetClass(Name)) return c;
    // Lets a class be used without registering it, as long as the root's class or one of its
    // parents publishes a field of that type.
    for (const TMetaClass* c = FRoot->ClassType(); c; c = c->ClassParent()) {
      for (const TFieldInfo& f : c->Fields()) {
        if (SameText(f.FieldClass->ClassName(), Name)) return f.FieldClass;
      }
    }
    return nullptr;
  }

  // Setting the name also points the root's field of that name at the
  // component; both can fail on bad input.
  void NameComponent(TComponent* Component, const AnsiString& Name, int Pos) {
    try {
      Component->SetName(Name);
    } catch (const EComponentError& e) {
      ErrorAt(Pos, e.Message());
    } catch (const EReadError& e) {
      ErrorAt(Pos, e.Message());
    }
  }

  void ReadProperties(TObject* Instance, int Depth) {
    AnsiString path;
    for (int pos = 0; FSrc.PropertyName(path, pos);) ReadProperty(Instance, path, pos, Depth);
  }

  void ReadProperty(TObject* Instance, const AnsiString& Path, int Pos, int Depth);
  void ReadDesignInfo(TComponent* Component, const AnsiString& Name);
  void ReadValue(TObject* Instance, const TPropInfo* Prop, int Depth);
  void ReadOrdinal(TObject* Instance, const TOrdinalPropInfo* Prop);
  std::int64_t OrdinalValue(const TOrdinalPropInfo* Prop);
  std::int64_t SetValue(const TOrdinalPropInfo* Prop);
  void ReadCollection(TObject* Instance, const TObjectPropInfo* Prop, int Depth);
  void ReadItems(TCollection* Collection, int Depth);
  void ReadEvent(TObject* Instance, const TEventPropInfo* Prop);
  void ReadReference(TObject* Instance, const TObjectPropInfo* Prop);
  void ForgetFixupsOf(const TCollection* Collection);
  void ResolveReferences();
  TComponent* Resolve(const TFixup& Fixup) const;
  TComponent* FindReference(const AnsiString& Name) const;

  // Frees what this read created, last first; their fields in the root are
  // cleared as they leave it. A component may free others it holds (a menu
  // its items), so only those still in the root's list are freed here.
  void Abandon() {
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
      // Compares pointers only, since deleting one component may already have freed this one.
      if (StillOwned(*it)) delete *it;
    }
    // What is left is the root and the components it had before the read.
    for (TComponent* c : FLoaded) {
      // FLoaded can still list freed components, so each is looked up before its flags are
      // touched.
      if (c == FRoot || StillOwned(c)) {
        c->ExcludeState(csLoading);
        c->ExcludeState(csReading);
      }
    }
  }

  bool StillOwned(const TComponent* Component) const {
    for (int i = FRoot->ComponentCount() - 1; i >= 0; --i) {
      if (FRoot->Components(i) == Component) return true;
    }
    return false;
  }

  TComponent* FRoot;
  std::unique_ptr<TFormSource> FSource;
  TFormSource& FSrc;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  TObject* FHolder = nullptr;
};

void TFormReader::ReadProperty(TObject* Instance, const AnsiString& path, int line, int Depth) {
  FHolder = Instance;
  // Font.Style: walk the nested objects, then look up the last name.
  TObject* target = Instance;
  std::size_t start = 0;
  for (std::size_t dot; (dot = path.find('.', start)) != AnsiString::npos; start = dot + 1) {
    if (++Depth > MaxDepth)
      ErrorAt(line, Format("properties nested deeper than %d levels", MaxDepth));
    const AnsiString name = path.substr(start, dot - start);
    const auto* nested =
        dynamic_cast<const TObjectPropInfo*>(target->ClassType()->FindProperty(name));
    if (!nested) {
      ErrorAt(line,
              Format("unknown property '%s' of %s", name.c_str(), target->ClassName().c_str()));
    }
    if (nested->Kind() == TTypeKind::Component) {
      ErrorAt(line, Format("property %s refers to a component; set its properties where it is "
                           "defined",
                           name.c_str()));
    }
    TPersistent* object = nested->GetObject(target);
    if (!object) ErrorAt(line, Format("property %s holds no object", name.c_str()));
    target = object;
  }
  const AnsiString name = path.substr(start);
  const TPropInfo* prop = target->ClassType()->FindProperty(name);
  if (!prop) {
    auto* component = dynamic_cast<TComponent*>(target);
    if (component && target == Instance && (SameText(name, "Left") || SameText(name, "Top"))) {
      return ReadDesignInfo(component, name);
    }
    ErrorAt(line, Format("unknown property '%s' of %s", name.c_str(), target->ClassName().c_str()));
  }
  ReadValue(target, prop, Depth);
}

// Non-visual components keep their designer position as Left and Top.
void TFormReader::ReadDesignInfo(TComponent* Component, const AnsiString& Name) {
  if (FSrc.Value() != TFormValue::Integer) {
    Error(Format("expected a number for %s but found %s", Name.c_str(), FSrc.Describe().c_str()));
  }
  const int pos = FSrc.Position();
  const std::int64_t value = FSrc.Integer();
  if (value < -32768 || value > 32767)
    ErrorAt(pos, Format("value %lld out of range for %s", (long long)value, Name.c_str()));
  POINT p = Component->DesignInfo();
  (SameText(Name, "Left") ? p.x : p.y) = int(value);
  Component->SetDesignInfo(p);
}

void TFormReader::ReadValue(TObject* Instance, const TPropInfo* Prop, int Depth) {
  const char* name = Prop->Name().c_str();
  switch (Prop->Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
    case TTypeKind::Color:
      return ReadOrdinal(Instance, static_cast<const TOrdinalPropInfo*>(Prop));
    case TTypeKind::String: {
      const auto* prop = static_cast<const TStringPropInfo*>(Prop);
      if (FSrc.Value() != TFormValue::String) {
        Error(Format("expected a string for %s but found %s", name, FSrc.Describe().c_str()));
      }
      if (prop->IsReadOnly()) Error(Format("property %s is read-only", name));
      return prop->SetStr(Instance, FSrc.String());
    }
    case TTypeKind::Class:
      Error(Format("property %s holds an object; set its properties as %s.Name", name, name));
    case TTypeKind::Collection:
      return ReadCollection(Instance, static_cast<const TObjectPropInfo*>(Prop), Depth);
    case TTypeKind::Binary:
      if (FSrc.Value() != TFormValue::Binary) {
        Error(Format("expected binary data for %s but found %s", name, FSrc.Describe().c_str()));
      }
      return static_cast<const TBinaryPropInfo*>(Prop)->ReadData(Instance, FSrc.Binary());
    case TTypeKind::Method:
      return ReadEvent(Instance, static_cast<const TEventPropInfo*>(Prop));
    case TTypeKind::Component:
      return ReadReference(Instance, static_cast<const TObjectPropInfo*>(Prop));
  }
}

void TFormReader::ReadOrdinal(TObject* Instance, const TOrdinalPropInfo* Prop) {
  const int line = FSrc.Position();
  const std::int64_t value = Prop->Kind() == TTypeKind::Set ? SetValue(Prop) : OrdinalValue(Prop);
  if (value < Prop->Min() || value > Prop->Max()) {
    ErrorAt(line, Format("value %lld out of range for property %s", (long long)value,
                         Prop->Name().c_str()));
  }
  if (Prop->IsReadOnly()) ErrorAt(line, Format("property %s is read-only", Prop->Name().c_str()));
  Prop->SetOrd(Instance, value);
}

// A number, or an identifier the property accepts.
std::int64_t TFormReader::OrdinalValue(const TOrdinalPropInfo* Prop) {
  const char* name = Prop->Name().c_str();
  const TFormValue kind = FSrc.Value();
  if (kind == TFormValue::Integer &&
      (Prop->Kind() == TTypeKind::Integer || Prop->Kind() == TTypeKind::Color)) {
    return FSrc.Integer();
  }
  if (kind != TFormValue::Identifier)
    Error(Format("wrong value type for property %s: %s", name, FSrc.Describe().c_str()));
  const int pos = FSrc.Position();
  const AnsiString word = FSrc.Identifier();
  std::optional<std::int64_t> value;
  if (Prop->Kind() == TTypeKind::Boolean) {
    if (SameText(word, "True")) value = 1;
    if (SameText(word, "False")) value = 0;
  } else if (Prop->Kind() == TTypeKind::Enumeration) {
    if (int v = Prop->EnumInfo()->ValueOf(word); v >= 0) value = v;
  } else if (Prop->Idents()) {
    value = Prop->Idents()->ValueOf(word);
  }
  if (!value) ErrorAt(pos, Format("'%s' is not a valid value for property %s", word.c_str(), name));
  return *value;
}

// [a, b, c] over the element names.
std::int64_t TFormReader::SetValue(const TOrdinalPropInfo* Prop) {
  FSrc.BeginSet();
  std::int64_t bits = 0;
  for (AnsiString element; FSrc.SetElement(element);) {
    const int v = Prop->EnumInfo()->ValueOf(element);
    if (v < 0) {
      Error(Format("'%s' is not an element of %s", element.c_str(),
                   Prop->EnumInfo()->TypeName.c_str()));
    }
    bits |= std::int64_t(1) << v;
  }
  return bits;
}

void TFormReader::ReadCollection(TObject* Instance, const TObjectPropInfo* Prop, int Depth) {
  const int pos = FSrc.Position();
  FSrc.BeginCollection(Prop->Name());
  auto* collection = dynamic_cast<TCollection*>(Prop->GetObject(Instance));
  if (!collection) ErrorAt(pos, Format("property %s holds no collection", Prop->Name().c_str()));
  if (++Depth > MaxDepth) ErrorAt(pos, Format("objects nested deeper than %d levels", MaxDepth));
  collection->BeginUpdate();
  try {
    ReadItems(collection, Depth);
  } catch (...) {
    // The read error matters more than one from the notification.
    try {
      collection->EndUpdate();
    } catch (...) {
    }
    throw;
  }
  collection->EndUpdate();
}

void TFormReader::ReadItems(TCollection* Collection, int Depth) {
  for (bool first = true; FSrc.CollectionItem(); first = false) {
    if (first) {
      ForgetFixupsOf(Collection);
      Collection->Clear();
    }
    TCollectionItem* item = Collection->Add();
    ReadProperties(item, Depth);
    FSrc.EndOfObject();
  }
}

// OnTimer = Timer1Timer: a method the root publishes.
void TFormReader::ReadEvent(TObject* Instance, const TEventPropInfo* Prop) {
  const int line = FSrc.Position();
  const AnsiString method = ExpectIdentifier("a method name");
  const TMethodInfo* info = FRoot->ClassType()->FindMethod(method);
  if (!info) {
    ErrorAt(line, Format("method %s not found in %s", method.c_str(), FRoot->ClassName().c_str()));
  }
  try {
    Prop->SetAny(Instance, info->Bind(*FRoot));
  } catch (const EReadError& e) {
    ErrorAt(line, Format("%s: %s", method.c_str(), e.Message().c_str()));
  }
}

// PopupMenu = BarMenu or Form2.BarMenu: set once the whole definition is read.
void TFormReader::ReadReference(TObject* Instance, const TObjectPropInfo* Prop) {
  const char* name = Prop->Name().c_str();
  if (FSrc.Value() != TFormValue::Identifier) {
    Error(Format("expected a component name for %s but found %s", name, FSrc.Describe().c_str()));
  }
  if (Prop->IsReadOnly()) Error(Format("property %s is read-only", name));
  const int pos = FSrc.Position();
  FFixups.push_back({FHolder, Instance, Prop, FSrc.Identifier(), pos});
}

// Items cleared by a second list of the same collection take their
// references with them.
void TFormReader::ForgetFixupsOf(const TCollection* Collection) {
  for (int i = 0; i < Collection->Count(); ++i) {
    const TObject* item = Collection->GetItem(i);
    // Holder also matches references of objects nested in the item, whose Instance is not the item
    // itself.
    std::erase_if(FFixups, [item](const TFixup& f) { return f.Holder == item; });
  }
}

// Every name is checked before any is set, so a bad one leaves no pointer
// behind.
void TFormReader::ResolveReferences() {
  std::vector<TComponent*> targets;
  targets.reserve(FFixups.size());
  for (const TFixup& f : FFixups) targets.push_back(Resolve(f));
  for (std::size_t i = 0; i < FFixups.size(); ++i) {
    FFixups[i].Prop->SetObject(FFixups[i].Instance, targets[i]);
  }
}

TComponent* TFormReader::Resolve(const TFixup& Fixup) const {
  const char* prop = Fixup.Prop->Name().c_str();
  TComponent* found = FindReference(Fixup.Name);
  if (!found) {
    ErrorAt(Fixup.Pos, Format("property %s: component %s not found", prop, Fixup.Name.c_str()));
  }
  if (!found->InheritsFrom(Fixup.Prop->PropClass())) {
    ErrorAt(Fixup.Pos,
            Format("property %s: %s is a %s, not a %s", prop, Fixup.Name.c_str(),
                   found->ClassName().c_str(), Fixup.Prop->PropClass()->ClassName().c_str()));
  }
  return found;
}

// A plain name is a component of the root (or the root itself); Form2.Name
// is one of another component of the root's owner, which for a form is one
// of the other forms the application holds.
TComponent* TFormReader::FindReference(const AnsiString& Name) const {
  const auto dot = Name.find('.');
  if (dot == AnsiString::npos) {
    // A component of the root wins over the root when both have the name.
    if (TComponent* c = FRoot->FindComponent(Name)) return c;
    return SameText(FRoot->Name(), Name) ? FRoot : nullptr;
  }
  const AnsiString rest = Name.substr(dot + 1);
  // Only one level is supported: A.B.C counts as not found.
  if (rest.find('.') != AnsiString::npos) return nullptr;
  TComponent* owner = FRoot->Owner();
  // Form2.BarMenu splits at 5 into Form2, sought in the owner, and BarMenu, sought in what that
  // finds. Without an owner, dotted names are not found.
  TComponent* other = owner ? owner->FindComponent(std::string_view(Name).substr(0, dot)) : nullptr;
  return other ? other->FindComponent(rest) : nullptr;
}

}  // namespace

void ReadComponentDefinition(TComponent* Root, std::string_view Text) {
  ReadComponentDefinition(
      Root, std::span(reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()));
}

void ReadComponentDefinition(TComponent* Root, std::span<const std::uint8_t> Data) {
  if (IsBinaryDefinition(Data)) return TFormReader(Root, MakeBinaryFormSource(Data)).Read();
  const std::string_view text(reinterpret_cast<const char*>(Data.data()), Data.size());
  if (text.starts_with("TPF0")) {
    throw EReadError(Format("the definition for %s is in a binary form this library does not read",
                            Root->ClassName().c_str()));
  }
  TFormReader(Root, MakeTextFormSource(text)).Read();
}

bool InitInheritedComponent(TComponent* Root, const TMetaClass* Class) {
  AnsiString name = Class->ClassName();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  const auto data = FindResource(RT_RCDATA, name);
  if (!data) return false;
  ReadComponentDefinition(Root, *data);
  return true;
}
