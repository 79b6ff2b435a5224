/// @file
/// Declares a class's metaclass in one expression:
///
/// @code
///   const TMetaClass* TPanel::StaticClass() {
///     static const TMetaClass Meta =
///         TMetaClassBuilder<TPanel, TCollectionItem>("TPanel")
///             .String("Text", &TPanel::FText, &TPanel::SetText)
///             .Integer("Width", &TPanel::FWidth, &TPanel::SetWidth).Default(100)
///             .Enum("Alignment", &TPanel::FAlignment, &TPanel::SetAlignment, AlignmentInfo)
///             .Message(WM_ERASEBKGND, &TPanel::WMEraseBkgnd);
///     return &Meta;
///   }
/// @endcode
///
/// Getters are data members, const member functions or callables taking T&;
/// setters are data members, member functions or callables taking (T&, value),
/// or nullptr for read-only properties. Default() and Stored() apply to the
/// property declared or published last.
///
/// A base class can declare a property once, with its default and storing
/// rule, without publishing it; each descendant then publishes it by name,
/// where it wants it in its own order, and may give it another default:
///
/// @code
///   TMetaClassBuilder<TControl, TComponent>("TControl")
///       .Unpublished()
///       .Boolean("Visible", &TControl::Visible, &TControl::SetVisible)
///       .Default(true);
///   TMetaClassBuilder<TForm, TCustomForm>("TForm")
///       .String("Caption", &TForm::Caption, &TForm::SetCaption)
///       .Publish({"Visible"})
///       .Default(false);
/// @endcode
#pragma once

#include <cassert>
#include <functional>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include <brix/classes/Collection.h>
#include <brix/classes/Colors.h>
#include <brix/classes/Component.h>
#include <brix/classes/MetaClass.h>

/// @cond
namespace PropertyDetail {

template <class V>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

template <class V>
std::int64_t ToOrd(const V& Value) {
  if constexpr (IsSet<V>::value) {
    return std::int64_t(Value.Bits());
  } else {
    return static_cast<std::int64_t>(Value);
  }
}

template <class V>
V FromOrd(std::int64_t Value) {
  if constexpr (IsSet<V>::value) {
    return V::FromBits(std::uint64_t(Value));
  } else if constexpr (std::is_same_v<V, bool>) {
    return Value != 0;
  } else {
    return static_cast<V>(Value);
  }
}

template <class V>
std::int64_t MaxOf() {
  constexpr auto max = std::numeric_limits<V>::max();
  if constexpr (std::is_unsigned_v<V> && sizeof(V) >= sizeof(std::int64_t)) {
    return std::numeric_limits<std::int64_t>::max();
  } else {
    return std::int64_t(max);
  }
}

template <class T, class G>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, T&>>;

template <class T, class V, class S>
void Put(T& Instance, const S& Setter, V&& Value) {
  if constexpr (std::is_member_object_pointer_v<S>) {
    Instance.*Setter = std::forward<V>(Value);
  } else {
    std::invoke(Setter, Instance, std::forward<V>(Value));
  }
}

template <class F>
struct SignatureOf;
template <class Sig>
struct SignatureOf<std::function<Sig>> {
  using type = Sig;
};

template <class S>
constexpr bool IsNull = std::is_same_v<S, std::nullptr_t>;

}  // namespace PropertyDetail
/// @endcond

/// Builds the metaclass of T, whose base class is Base (void for the root),
/// one published property, message handler, method or field per call; the
/// result converts to the TMetaClass that T::StaticClass keeps.
template <class T, class Base = void>
class TMetaClassBuilder {
 public:
  /// Starts the metaclass called Name, with T's virtual constructor when T
  /// has one (see TMetaClass::CanCreateComponent).
  explicit TMetaClassBuilder(const char* Name) : FMeta(Name, ParentClass()) { SetConstructors(); }

  /// Hands the finished metaclass over (once).
  operator TMetaClass() { return std::move(FMeta); }

  // ---- properties ----

  /// An Integer property; Idents names values it accepts besides numbers.
  template <class G, class S = std::nullptr_t>
  TMetaClassBuilder& Integer(const char* Name, G ReadFn, S WriteFn = nullptr,
                             const TIdentMap* Idents = nullptr) {
    using V = PropertyDetail::ValueOf<T, G>;
    static_assert(std::is_integral_v<V>, "Integer properties hold integers");
    auto* prop = AddOrdinal<V>(Name, TTypeKind::Integer, ReadFn, WriteFn,
                               std::numeric_limits<V>::min(), PropertyDetail::MaxOf<V>());
    prop->SetIdents(Idents);
    return *this;
  }

  /// A Boolean property (True / False).
  template <class G, class S = std::nullptr_t>
  TMetaClassBuilder& Boolean(const char* Name, G ReadFn, S WriteFn = nullptr) {
    static_assert(std::is_same_v<PropertyDetail::ValueOf<T, G>, bool>);
    AddOrdinal<bool>(Name, TTypeKind::Boolean, ReadFn, WriteFn, 0, 1);
    return *this;
  }

  /// An Enumeration property whose value names Info lists.
  template <class G, class S>
  TMetaClassBuilder& Enum(const char* Name, G ReadFn, S WriteFn, const TEnumInfo& Info) {
    using V = PropertyDetail::ValueOf<T, G>;
    static_assert(std::is_enum_v<V>, "Enumeration properties hold enumerations");
    auto* prop = AddOrdinal<V>(Name, TTypeKind::Enumeration, ReadFn, WriteFn, 0,
                               std::int64_t(Info.Names.size()) - 1);
    prop->SetEnumInfo(&Info);
    return *this;
  }

  /// A Set property (a TSet) over the names ElementInfo lists.
  template <class G, class S>
  TMetaClassBuilder& Set(const char* Name, G ReadFn, S WriteFn, const TEnumInfo& ElementInfo) {
    using V = PropertyDetail::ValueOf<T, G>;
    static_assert(PropertyDetail::IsSet<V>::value, "Set properties hold TSet values");
    assert(ElementInfo.Names.size() < 63);
    auto* prop = AddOrdinal<V>(Name, TTypeKind::Set, ReadFn, WriteFn, 0,
                               (std::int64_t(1) << ElementInfo.Names.size()) - 1);
    prop->SetEnumInfo(&ElementInfo);
    return *this;
  }

  /// A Color property: a TColor, written as a number or a colour name.
  template <class G, class S = std::nullptr_t>
  TMetaClassBuilder& Color(const char* Name, G ReadFn, S WriteFn = nullptr) {
    using V = PropertyDetail::ValueOf<T, G>;
    static_assert(std::is_same_v<V, TColor>, "Color properties hold TColor");
    auto* prop = AddOrdinal<V>(Name, TTypeKind::Color, ReadFn, WriteFn,
                               std::numeric_limits<V>::min(), std::numeric_limits<V>::max());
    prop->SetIdents(&ColorIdents());
    return *this;
  }

  /// A String property.
  template <class G, class S = std::nullptr_t>
  TMetaClassBuilder& String(const char* Name, G ReadFn, S WriteFn = nullptr) {
    static_assert(std::is_convertible_v<PropertyDetail::ValueOf<T, G>, AnsiString>);
    TStringPropInfo::TSetter setter;
    if constexpr (!PropertyDetail::IsNull<S>) {
      setter = [WriteFn](TObject& o, const AnsiString& v) {
        PropertyDetail::Put(Self(o), WriteFn, v);
      };
    }
    Add(std::make_unique<TStringPropInfo>(
        Name, [ReadFn](TObject& o) { return AnsiString(std::invoke(ReadFn, Self(o))); }, setter));
    return *this;
  }

  /// A nested object owned by the instance (a font, a bitmap): its own
  /// properties are read as "Name.Sub".
  template <class G, class S = std::nullptr_t>
  TMetaClassBuilder& Object(const char* Name, G ReadFn, S WriteFn = nullptr) {
    AddObject<G, S>(Name, TTypeKind::Class, ReadFn, WriteFn);
    return *this;
  }

  /// A Collection property: a TCollection the instance owns, stored as
  /// `< item ... end >`.
  template <class G, class S = std::nullptr_t>
  TMetaClassBuilder& Collection(const char* Name, G ReadFn, S WriteFn = nullptr) {
    using P = std::remove_pointer_t<PropertyDetail::ValueOf<T, G>>;
    static_assert(std::is_base_of_v<TCollection, P>, "Collection properties hold collections");
    AddObject<G, S>(Name, TTypeKind::Collection, ReadFn, WriteFn);
    return *this;
  }

  /// A Component property: a pointer to a component of class P that the
  /// instance does not own, stored as the component's name and set by the
  /// reader once the whole definition is read. The setter is expected to ask
  /// for the component's FreeNotification and to clear the pointer in
  /// Notification.
  template <class G, class S>
  TMetaClassBuilder& Reference(const char* Name, G ReadFn, S WriteFn) {
    using P = std::remove_pointer_t<PropertyDetail::ValueOf<T, G>>;
    static_assert(std::is_base_of_v<TComponent, P>, "references point at components");
    AddObject<G, S>(Name, TTypeKind::Component, ReadFn, WriteFn);
    return *this;
  }

  /// A Binary property, stored as `{ hex }`.
  /// Reader: void(std::span<const std::uint8_t>); Writer:
  /// std::vector<std::uint8_t>() or nullptr.
  template <class R, class W = std::nullptr_t>
  TMetaClassBuilder& Binary(const char* Name, R Reader, W Writer = nullptr) {
    TBinaryPropInfo::TWriter writer;
    if constexpr (!PropertyDetail::IsNull<W>) {
      writer = [Writer](TObject& o) { return std::invoke(Writer, Self(o)); };
    }
    Add(std::make_unique<TBinaryPropInfo>(
        Name,
        [Reader](TObject& o, std::span<const std::uint8_t> data) {
          std::invoke(Reader, Self(o), data);
        },
        writer));
    return *this;
  }

  /// An event: a std::function value.
  template <class G, class S>
  TMetaClassBuilder& Event(const char* Name, G ReadFn, S WriteFn) {
    using V = PropertyDetail::ValueOf<T, G>;
    Add(std::make_unique<TEventPropInfo>(
        Name,
        [WriteFn](TObject& o, const std::any& handler) {
          const V* f = std::any_cast<V>(&handler);
          if (f) PropertyDetail::Put(Self(o), WriteFn, *f);
          return f != nullptr;
        },
        [ReadFn](TObject& o) { return bool(std::invoke(ReadFn, Self(o))); },
        [ReadFn](TObject& o) {
          const V f = std::invoke(ReadFn, Self(o));
          using Bound = TBoundMethod<typename PropertyDetail::SignatureOf<V>::type>;
          const auto* bound = f.template target<Bound>();
          return bound ? bound->Name : AnsiString();
        }));
    return *this;
  }

  /// The properties declared after this call are not published: the class
  /// declares them, with their defaults and storing rules, for descendants
  /// to publish by name (Publish).
  TMetaClassBuilder& Unpublished() {
    FUnpublished = true;
    return *this;
  }

  /// Publishes, in the order given, properties a base class declared
  /// (published or not), each with the base's default and storing rule;
  /// Default and Stored after it change them for this class only. Raises
  /// EInvalidOperation for a name that no base class declares.
  TMetaClassBuilder& Publish(std::initializer_list<const char*> Names) {
    const TMetaClass* parent = FMeta.ClassParent();
    for (const char* name : Names) {
      const TPropInfo* declared = parent ? parent->FindDeclaration(name) : nullptr;
      if (!declared) {
        throw EInvalidOperation(Format("%s publishes %s, which no base class declares",
                                       FMeta.ClassName().c_str(), name));
      }
      auto prop = declared->Clone();
      FLast = prop.get();
      FMeta.AddProperty(std::move(prop));
    }
    return *this;
  }

  /// The value a definition omits (ordinal and string properties).
  template <class V>
  TMetaClassBuilder& Default(const V& Value) {
    if constexpr (std::is_convertible_v<V, AnsiString>) {
      auto* prop = dynamic_cast<TStringPropInfo*>(FLast);
      assert(prop && "Default(string) needs a string property");
      prop->SetDefault(AnsiString(Value));
    } else {
      auto* prop = dynamic_cast<TOrdinalPropInfo*>(FLast);
      assert(prop && "Default(value) needs an ordinal property");
      prop->SetDefault(PropertyDetail::ToOrd(Value));
    }
    return *this;
  }

  /// When the property is written at all: a bool or a predicate on T.
  template <class P>
  TMetaClassBuilder& Stored(P Pred) {
    assert(FLast);
    if constexpr (std::is_same_v<P, bool>) {
      FLast->SetStoredPredicate([Pred](TObject&) { return Pred; });
    } else {
      FLast->SetStoredPredicate([Pred](TObject& o) { return bool(std::invoke(Pred, Self(o))); });
    }
    return *this;
  }

  // ---- message handlers, published methods and fields ----

  /// A message handler that TObject::Dispatch calls for Msg.
  /// Handler: void C::Fn(Record&) where C is T or a base; Record starts with
  /// the message number.
  template <class C, class Record>
  TMetaClassBuilder& Message(UINT Msg, void (C::*Handler)(Record&)) {
    FMeta.FMessages.push_back({Msg, [Handler](TObject& o, void* message) {
                                 (Self(o).*Handler)(*static_cast<Record*>(message));
                               }});
    return *this;
  }

  /// A published method: definitions bind events to it by Name.
  template <class C, class R, class... Args>
  TMetaClassBuilder& Method(const char* Name, R (C::*Fn)(Args...)) {
    AnsiString name = Name;
    FMeta.FMethods.push_back({name, [Fn, name](TObject& o) {
                                T* self = &Self(o);
                                return std::any(std::function<R(Args...)>(TBoundMethod<R(Args...)>{
                                    name, self, [self, Fn](Args... args) -> R {
                                      return (self->*Fn)(std::forward<Args>(args)...);
                                    }}));
                              }});
    return *this;
  }

  /// A published field: the definition reader points it at the owned
  /// component called Name (see TFieldInfo).
  template <class C, class F>
  TMetaClassBuilder& Field(const char* Name, F* C::*Member) {
    static_assert(std::is_base_of_v<TComponent, F>, "published fields hold components");
    FMeta.FFields.push_back({Name, F::StaticClass(), [Member](TObject& o, TComponent* value) {
                               F* typed = dynamic_cast<F*>(value);
                               if (value && !typed) {
                                 throw EReadError(Format("%s is a %s, not a %s",
                                                         value->Name().c_str(),
                                                         value->ClassName().c_str(),
                                                         F::StaticClass()->ClassName().c_str()));
                               }
                               Self(o).*Member = typed;
                             }});
    return *this;
  }

 private:
  static const TMetaClass* ParentClass() {
    if constexpr (std::is_void_v<Base>) {
      return nullptr;
    } else {
      static_assert(std::is_base_of_v<Base, T>);
      return Base::StaticClass();
    }
  }

  static T& Self(TObject& Instance) {
    assert(dynamic_cast<T*>(&Instance));
    return static_cast<T&>(Instance);
  }

  static TComponent* NewComponent(TComponent* Owner) { return new T(Owner); }
  static TCollectionItem* NewItem(TCollection* Owner) { return new T(Owner); }

  void SetConstructors() {
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<TComponent, T> &&
                  std::is_constructible_v<T, TComponent*>) {
      FMeta.FCreateComponent = &NewComponent;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<TCollectionItem, T> &&
                  std::is_constructible_v<T, TCollection*>) {
      FMeta.FCreateItem = &NewItem;
    }
  }

  void Add(std::unique_ptr<TPropInfo> Prop) {
    FLast = Prop.get();
    if (FUnpublished) {
      FMeta.FDeclared.push_back(std::move(Prop));
    } else {
      FMeta.AddProperty(std::move(Prop));
    }
  }

  template <class V, class G, class S>
  TOrdinalPropInfo* AddOrdinal(const char* Name, TTypeKind Kind, G ReadFn, S WriteFn,
                               std::int64_t Min, std::int64_t Max) {
    TOrdinalPropInfo::TSetter setter;
    if constexpr (!PropertyDetail::IsNull<S>) {
      setter = [WriteFn](TObject& o, std::int64_t v) {
        PropertyDetail::Put(Self(o), WriteFn, PropertyDetail::FromOrd<V>(v));
      };
    }
    auto prop = std::make_unique<TOrdinalPropInfo>(
        Name, Kind,
        [ReadFn](TObject& o) { return PropertyDetail::ToOrd(V(std::invoke(ReadFn, Self(o)))); },
        setter, Min, Max);
    auto* raw = prop.get();
    Add(std::move(prop));
    return raw;
  }

  template <class G, class S>
  void AddObject(const char* Name, TTypeKind Kind, G ReadFn, S WriteFn) {
    using P = std::remove_pointer_t<PropertyDetail::ValueOf<T, G>>;
    static_assert(std::is_base_of_v<TPersistent, P>, "object properties hold TPersistent");
    TObjectPropInfo::TSetter setter;
    if constexpr (!PropertyDetail::IsNull<S>) {
      setter = [WriteFn](TObject& o, TPersistent* v) {
        PropertyDetail::Put(Self(o), WriteFn, dynamic_cast<P*>(v));
      };
    }
    Add(std::make_unique<TObjectPropInfo>(
        Name, Kind, P::StaticClass(),
        [ReadFn](TObject& o) -> TPersistent* { return std::invoke(ReadFn, Self(o)); }, setter));
  }

  TMetaClass FMeta;
  TPropInfo* FLast = nullptr;
  bool FUnpublished = false;
};
