/*
 * Reads, writes and checks published properties through the callables each description stores. The
 * by-name functions look the property up in the instance's metaclass and cast it to the
 * description class they need. They raise EConvertError before calling SetOrd or SetStr, which
 * merely assert. IsStored combines the stored-when predicate with each kind's HoldsDefault.
 */
#include <brix/classes/Properties.h>

#include <cassert>

#include <brix/classes/MetaClass.h>

int TEnumInfo::ValueOf(std::string_view Name) const {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (SameText(Names[i], Name)) return int(i);
  }
  return -1;
}

std::optional<std::int64_t> TIdentMap::ValueOf(std::string_view Name) const {
  for (const auto& [ident, value] : Entries) {
    if (SameText(ident, Name)) return value;
  }
  return std::nullopt;
}

// The result points into Entries, so it is good only while the map lives and its entries stay
// unchanged.
const AnsiString* TIdentMap::NameOf(std::int64_t Value) const {
  for (const auto& [ident, value] : Entries) {
    if (value == Value) return &ident;
  }
  return nullptr;
}

bool TPropInfo::IsStored(TObject* Instance) const {
  // No predicate counts as true; a false one ends the test before the value is read.
  if (FStored && !FStored(*Instance)) return false;
  return !HoldsDefault(*Instance);
}

TOrdinalPropInfo::TOrdinalPropInfo(AnsiString Name, TTypeKind Kind, TGetter Get, TSetter Set,
                                   std::int64_t Min, std::int64_t Max)
    : TPropInfo(std::move(Name), Kind),
      FGet(std::move(Get)),
      FSet(std::move(Set)),
      FMin(Min),
      FMax(Max) {}

void TOrdinalPropInfo::SetOrd(TObject* Instance, std::int64_t Value) const {
  assert(FSet && "property is read-only");
  // Both asserts vanish when NDEBUG is defined, so callers must check IsReadOnly and the range
  // themselves.
  assert(Value >= FMin && Value <= FMax);
  FSet(*Instance, Value);
}

bool TOrdinalPropInfo::HoldsDefault(TObject& Instance) const {
  // Without a declared default no value is left out, not even 0; after Default(100) just 100 is.
  return FDefault && FGet(Instance) == *FDefault;
}

TStringPropInfo::TStringPropInfo(AnsiString Name, TGetter Get, TSetter Set)
    : TPropInfo(std::move(Name), TTypeKind::String), FGet(std::move(Get)), FSet(std::move(Set)) {}

void TStringPropInfo::SetStr(TObject* Instance, const AnsiString& Value) const {
  assert(FSet && "property is read-only");
  FSet(*Instance, Value);
}

bool TStringPropInfo::HoldsDefault(TObject& Instance) const { return FGet(Instance) == FDefault; }

TObjectPropInfo::TObjectPropInfo(AnsiString Name, TTypeKind Kind, const TMetaClass* Class,
                                 TGetter Get, TSetter Set)
    : TPropInfo(std::move(Name), Kind), FClass(Class), FGet(std::move(Get)), FSet(std::move(Set)) {}

void TObjectPropInfo::SetObject(TObject* Instance, TPersistent* Value) const {
  assert(FSet && "property is read-only");
  FSet(*Instance, Value);
}

bool TObjectPropInfo::HoldsDefault(TObject& Instance) const {
  // A null Component reference is the default, but a Class or Collection property never is, even
  // when its getter yields null.
  return Kind() == TTypeKind::Component && !FGet(Instance);
}

TBinaryPropInfo::TBinaryPropInfo(AnsiString Name, TReader Reader, TWriter Writer)
    : TPropInfo(std::move(Name), TTypeKind::Binary),
      FReader(std::move(Reader)),
      FWriter(std::move(Writer)) {}

std::vector<std::uint8_t> TBinaryPropInfo::WriteData(TObject* Instance) const {
  // An empty result can also come from a writer that has no bytes; CanWrite tells the two apart.
  return FWriter ? FWriter(*Instance) : std::vector<std::uint8_t>();
}

TEventPropInfo::TEventPropInfo(AnsiString Name, TAssign Assign, TIsAssigned IsAssigned,
                               TMethodName MethodName)
    : TPropInfo(std::move(Name), TTypeKind::Method),
      FAssign(std::move(Assign)),
      FIsAssigned(std::move(IsAssigned)),
      FMethodName(std::move(MethodName)) {}

void TEventPropInfo::SetAny(TObject* Instance, const std::any& Handler) const {
  // The builder's FAssign needs the exact std::function type inside the std::any; on a mismatch it
  // returns false and leaves the event as it was.
  if (!FAssign(*Instance, Handler)) {
    throw EReadError(Format("handler does not match the signature of event %s", Name().c_str()));
  }
}

namespace {

template <class Info>
const Info& Require(const TObject* Instance, std::string_view Name) {
  const TPropInfo* prop = GetPropInfo(Instance, Name);
  // A string_view need not end in a null character, so the messages format this copy.
  const AnsiString name(Name);
  if (!prop) {
    throw EConvertError(
        Format("%s has no property %s", Instance->ClassName().c_str(), name.c_str()));
  }
  // The cast tests the description's class, not its TTypeKind, so GetOrdProp accepts Integer,
  // Boolean, Enumeration, Set and Color alike.
  const auto* typed = dynamic_cast<const Info*>(prop);
  if (!typed) throw EConvertError(Format("property %s has another kind", name.c_str()));
  return *typed;
}

}  // namespace

const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name) {
  return Instance->ClassType()->FindProperty(Name);
}

std::int64_t GetOrdProp(TObject* Instance, std::string_view Name) {
  return Require<TOrdinalPropInfo>(Instance, Name).GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, std::string_view Name, std::int64_t Value) {
  const auto& prop = Require<TOrdinalPropInfo>(Instance, Name);
  if (prop.IsReadOnly())
    throw EConvertError(Format("property %s is read-only", prop.Name().c_str()));
  // A Set over three names has Max (1 << 3) - 1 = 7, so 7 selects all three and 8 raises.
  if (Value < prop.Min() || Value > prop.Max()) {
    throw EConvertError(
        Format("value %lld out of range for property %s", (long long)Value, prop.Name().c_str()));
  }
  prop.SetOrd(Instance, Value);
}

AnsiString GetStrProp(TObject* Instance, std::string_view Name) {
  return Require<TStringPropInfo>(Instance, Name).GetStr(Instance);
}

void SetStrProp(TObject* Instance, std::string_view Name, const AnsiString& Value) {
  const auto& prop = Require<TStringPropInfo>(Instance, Name);
  if (prop.IsReadOnly())
    throw EConvertError(Format("property %s is read-only", prop.Name().c_str()));
  prop.SetStr(Instance, Value);
}

TPersistent* GetObjectProp(TObject* Instance, std::string_view Name) {
  // The getter's pointer is passed on as it is, so an unset Component reference gives null.
  return Require<TObjectPropInfo>(Instance, Name).GetObject(Instance);
}
