/// @file
/// Published property descriptions: one object per property, created by the
/// metaclass builder (MetaClassBuilder.h), read and written by name.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <brix/classes/Object.h>

class TPersistent;

/// The kind of value a published property holds, which decides how a
/// definition writes it.
enum class TTypeKind {
  Integer,      ///< signed or unsigned integer, optionally with identifiers (TIdentMap)
  Boolean,      ///< True / False
  Enumeration,  ///< one of the names of a TEnumInfo
  Set,          ///< `[a, b]` over the names of a TEnumInfo, a bitmask
  String,       ///< AnsiString
  Color,        ///< integer that also accepts colour names (Colors.h)
  Class,        ///< an owned TPersistent, read through; nested names recurse into it
  Collection,   ///< an owned TCollection, stored as `< item ... end >`
  Binary,       ///< bytes, stored as `{ hex }`
  Method,       ///< an event, bound by the name of a method the root publishes
  Component,    ///< a pointer to a component owned elsewhere, stored as its name
};

/// Names of an enumeration's values; value i is Names[i].
struct TEnumInfo {
  AnsiString TypeName;            ///< the enumeration's name ("TAlign")
  std::vector<AnsiString> Names;  ///< the value names, in value order

  /// -1 when the name is not one of the values (names compare without case).
  int ValueOf(std::string_view Name) const;
};

/// Identifiers an integer property accepts besides numbers (colour names,
/// character sets, cursors).
struct TIdentMap {
  std::vector<std::pair<AnsiString, std::int64_t>> Entries;  ///< identifier and value

  /// The value of an identifier (names compare without case), if it is one.
  std::optional<std::int64_t> ValueOf(std::string_view Name) const;
  /// The first identifier with this value, if any.
  const AnsiString* NameOf(std::int64_t Value) const;
};

/// One published property: its name and kind, and whether a definition
/// writer stores it. The subclasses read and write the value.
class TPropInfo {
 public:
  TPropInfo(AnsiString Name, TTypeKind Kind) : FName(std::move(Name)), FKind(Kind) {}
  virtual ~TPropInfo() = default;
  TPropInfo& operator=(const TPropInfo&) = delete;

  /// A copy of this description (name, access, default, stored-when), which
  /// a class that publishes a base's property owns and may give a default
  /// of its own (see TMetaClassBuilder::Publish).
  virtual std::unique_ptr<TPropInfo> Clone() const = 0;

  /// The property's name, as definitions write it.
  const AnsiString& Name() const { return FName; }
  /// The kind of value, which tells which subclass this is.
  TTypeKind Kind() const { return FKind; }

  /// Whether a definition writer keeps this property: its stored-when
  /// predicate holds and the value differs from the default.
  bool IsStored(TObject* Instance) const;
  /// The stored-when predicate (see TMetaClassBuilder::Stored).
  void SetStoredPredicate(std::function<bool(TObject&)> Pred) { FStored = std::move(Pred); }

 protected:
  TPropInfo(const TPropInfo&) = default;
  /// Whether the instance's value is the property's default (never, in the base).
  virtual bool HoldsDefault(TObject&) const { return false; }

 private:
  AnsiString FName;
  TTypeKind FKind;
  std::function<bool(TObject&)> FStored;
};

/// Integer, Boolean, Enumeration, Set and Color properties.
class TOrdinalPropInfo : public TPropInfo {
 public:
  using TGetter = std::function<std::int64_t(TObject&)>;
  using TSetter = std::function<void(TObject&, std::int64_t)>;

  TOrdinalPropInfo(AnsiString Name, TTypeKind Kind, TGetter Get, TSetter Set, std::int64_t Min,
                   std::int64_t Max);
  std::unique_ptr<TPropInfo> Clone() const override {
    return std::unique_ptr<TPropInfo>(new TOrdinalPropInfo(*this));
  }

  /// The value as an integer: the number, 0 or 1, the enumeration value or
  /// the set's bits.
  std::int64_t GetOrd(TObject* Instance) const { return FGet(*Instance); }
  /// Asserts that the value lies in [Min, Max] (the reader checks first).
  void SetOrd(TObject* Instance, std::int64_t Value) const;
  /// Whether the property has no setter.
  bool IsReadOnly() const { return !FSet; }

  /// The range the value's type allows.
  ///@{
  std::int64_t Min() const { return FMin; }
  std::int64_t Max() const { return FMax; }
  ///@}
  /// Enumeration: its values. Set: the element type.
  ///@{
  const TEnumInfo* EnumInfo() const { return FEnumInfo; }
  void SetEnumInfo(const TEnumInfo* Info) { FEnumInfo = Info; }
  ///@}
  /// Integer and Color: identifiers accepted in place of a number.
  ///@{
  const TIdentMap* Idents() const { return FIdents; }
  void SetIdents(const TIdentMap* Idents) { FIdents = Idents; }
  ///@}
  /// The value a definition leaves out, if there is one.
  ///@{
  const std::optional<std::int64_t>& Default() const { return FDefault; }
  void SetDefault(std::int64_t Value) { FDefault = Value; }
  ///@}

 protected:
  TOrdinalPropInfo(const TOrdinalPropInfo&) = default;
  bool HoldsDefault(TObject& Instance) const override;

 private:
  TGetter FGet;
  TSetter FSet;
  std::int64_t FMin;
  std::int64_t FMax;
  const TEnumInfo* FEnumInfo = nullptr;
  const TIdentMap* FIdents = nullptr;
  std::optional<std::int64_t> FDefault;
};

/// String properties.
class TStringPropInfo : public TPropInfo {
 public:
  using TGetter = std::function<AnsiString(TObject&)>;
  using TSetter = std::function<void(TObject&, const AnsiString&)>;

  TStringPropInfo(AnsiString Name, TGetter Get, TSetter Set);
  std::unique_ptr<TPropInfo> Clone() const override {
    return std::unique_ptr<TPropInfo>(new TStringPropInfo(*this));
  }

  /// The value; SetStr asserts that the property has a setter.
  ///@{
  AnsiString GetStr(TObject* Instance) const { return FGet(*Instance); }
  void SetStr(TObject* Instance, const AnsiString& Value) const;
  ///@}
  /// Whether the property has no setter.
  bool IsReadOnly() const { return !FSet; }
  /// Without an explicit default the empty string counts as the default.
  void SetDefault(AnsiString Value) { FDefault = std::move(Value); }

 protected:
  TStringPropInfo(const TStringPropInfo&) = default;
  bool HoldsDefault(TObject& Instance) const override;

 private:
  TGetter FGet;
  TSetter FSet;
  AnsiString FDefault;
};

/// Class and Collection properties: read access hands out the owned object.
/// Component properties: it hands out the component referred to, and null
/// is the default.
class TObjectPropInfo : public TPropInfo {
 public:
  using TGetter = std::function<TPersistent*(TObject&)>;
  using TSetter = std::function<void(TObject&, TPersistent*)>;

  TObjectPropInfo(AnsiString Name, TTypeKind Kind, const TMetaClass* Class, TGetter Get,
                  TSetter Set);
  std::unique_ptr<TPropInfo> Clone() const override {
    return std::unique_ptr<TPropInfo>(new TObjectPropInfo(*this));
  }

  /// The object the instance owns under this property.
  TPersistent* GetObject(TObject* Instance) const { return FGet(*Instance); }
  /// Runs the property's setter (usually an Assign into the owned object).
  void SetObject(TObject* Instance, TPersistent* Value) const;
  /// Whether the property has no setter.
  bool IsReadOnly() const { return !FSet; }
  /// The class of the owned object (of the component referred to).
  const TMetaClass* PropClass() const { return FClass; }

 protected:
  TObjectPropInfo(const TObjectPropInfo&) = default;
  bool HoldsDefault(TObject& Instance) const override;

 private:
  const TMetaClass* FClass;
  TGetter FGet;
  TSetter FSet;
};

/// Binary properties: the instance reads and writes its own bytes (a
/// picture's `Data`).
class TBinaryPropInfo : public TPropInfo {
 public:
  using TReader = std::function<void(TObject&, std::span<const std::uint8_t>)>;
  using TWriter = std::function<std::vector<std::uint8_t>(TObject&)>;

  TBinaryPropInfo(AnsiString Name, TReader Reader, TWriter Writer);
  std::unique_ptr<TPropInfo> Clone() const override {
    return std::unique_ptr<TPropInfo>(new TBinaryPropInfo(*this));
  }

  /// Hands the stored bytes to the instance.
  void ReadData(TObject* Instance, std::span<const std::uint8_t> Data) const {
    FReader(*Instance, Data);
  }
  /// The bytes to store (none when the property has no writer).
  std::vector<std::uint8_t> WriteData(TObject* Instance) const;
  /// Whether the property can be written out at all.
  bool CanWrite() const { return bool(FWriter); }

 protected:
  TBinaryPropInfo(const TBinaryPropInfo&) = default;

 private:
  TReader FReader;
  TWriter FWriter;
};

/// A published method bound to an instance: the callable a published method
/// entry puts into an event. It keeps the method's name so that a definition
/// writer can store the event.
template <class Signature>
struct TBoundMethod;
/// TBoundMethod for a method of that signature.
template <class R, class... Args>
struct TBoundMethod<R(Args...)> {
  AnsiString Name;                 ///< the published method's name
  TObject* Instance = nullptr;     ///< the object it is called on
  std::function<R(Args...)> Call;  ///< calls the method on Instance
  /// Calls the method.
  R operator()(Args... args) const { return Call(std::forward<Args>(args)...); }
};

/// Events: std::function values. A published method entry binds a method to an
/// instance and yields a std::any holding std::function<Signature>; SetAny
/// takes it when the signature matches the event's.
class TEventPropInfo : public TPropInfo {
 public:
  using TAssign = std::function<bool(TObject&, const std::any&)>;
  using TIsAssigned = std::function<bool(TObject&)>;
  using TMethodName = std::function<AnsiString(TObject&)>;

  TEventPropInfo(AnsiString Name, TAssign Assign, TIsAssigned IsAssigned, TMethodName MethodName);
  std::unique_ptr<TPropInfo> Clone() const override {
    return std::unique_ptr<TPropInfo>(new TEventPropInfo(*this));
  }

  /// Raises EReadError when the handler's signature differs from the event's.
  void SetAny(TObject* Instance, const std::any& Handler) const;
  /// Whether the event holds a handler.
  bool IsAssigned(TObject* Instance) const { return FIsAssigned(*Instance); }
  /// The name of the published method the event is bound to, "" when it holds
  /// another callable or none.
  AnsiString MethodName(TObject* Instance) const { return FMethodName(*Instance); }

 protected:
  TEventPropInfo(const TEventPropInfo&) = default;
  bool HoldsDefault(TObject& Instance) const override { return !FIsAssigned(Instance); }

 private:
  TAssign FAssign;
  TIsAssigned FIsAssigned;
  TMethodName FMethodName;
};

/// The published property of Instance's class called Name, or null.
const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name);
/// Property access by name, for code that does not know the class (tests,
/// tools). Unknown names and kind mismatches raise EConvertError, and so do
/// setting a read-only property and an ordinal value outside its range.
///@{
std::int64_t GetOrdProp(TObject* Instance, std::string_view Name);
void SetOrdProp(TObject* Instance, std::string_view Name, std::int64_t Value);
AnsiString GetStrProp(TObject* Instance, std::string_view Name);
void SetStrProp(TObject* Instance, std::string_view Name, const AnsiString& Value);
TPersistent* GetObjectProp(TObject* Instance, std::string_view Name);
///@}
