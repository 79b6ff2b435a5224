/// @file
/// Run-time class information: one static TMetaClass per class, built once by
/// TMetaClassBuilder (MetaClassBuilder.h) inside the class's StaticClass().
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <brix/classes/Properties.h>

class TComponent;
class TCollection;
class TCollectionItem;

/// A message handler: `void T::Handler(Record&)` bound to a message number.
struct TMessageEntry {
  UINT Msg = 0;  ///< the message number
  /// Calls the handler method on the object.
  std::function<void(TObject&, void* Message)> Handler;
};

/// A published method, by name: Bind yields a std::any holding a
/// `std::function<Signature>` that calls the method on the given instance.
struct TMethodInfo {
  AnsiString Name;  ///< the method's published name
  /// The method bound to Instance.
  std::function<std::any(TObject& Instance)> Bind;
};

/// A published field holding a component pointer, set by the definition reader
/// to the component of the same name. Set raises EReadError when the
/// component's class does not fit the field's type.
struct TFieldInfo {
  AnsiString Name;                         ///< the field's published name
  const TMetaClass* FieldClass = nullptr;  ///< the class the field points to
  /// Points the field at Value.
  std::function<void(TObject& Instance, TComponent* Value)> Set;
};

/// What the program knows of a class at run time: its name and base, its
/// virtual constructor, its published properties, methods and fields, and
/// its message handlers.
class TMetaClass {
 public:
  using TComponentConstructor = TComponent* (*)(TComponent* Owner);
  using TItemConstructor = TCollectionItem* (*)(TCollection* Collection);

  /// An empty metaclass; TMetaClassBuilder fills it in.
  TMetaClass(AnsiString Name, const TMetaClass* Parent);
  TMetaClass(TMetaClass&&) = default;
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  /// The class's name ("TBrixStatusBar").
  const AnsiString& ClassName() const { return FName; }
  /// The base class's metaclass, null for TObject.
  const TMetaClass* ClassParent() const { return FParent; }
  /// Whether this class is Other or derives from it.
  bool InheritsFrom(const TMetaClass* Other) const;

  /// The virtual constructors. A class has the one its C++ constructor allows
  /// (T(TComponent*) or T(TCollection*)), none when it is abstract.
  ///@{
  bool CanCreateComponent() const { return FCreateComponent != nullptr; }
  bool CanCreateItem() const { return FCreateItem != nullptr; }
  ///@}
  /// A new instance owned by Owner (asserts that the class has the constructor).
  TComponent* CreateComponent(TComponent* Owner) const;
  /// Creates the item, then notifies its collection (see TCollection::Add).
  TCollectionItem* CreateItem(TCollection* Collection) const;

  /// Published properties with those of the bases, base first, in declaration
  /// order; a class that redeclares a base's property replaces it.
  const std::vector<const TPropInfo*>& Properties() const { return FAllProperties; }
  /// The published property, method or field of that name, here or in a
  /// base, or null. Names compare without regard to case.
  ///@{
  const TPropInfo* FindProperty(std::string_view Name) const;
  const TMethodInfo* FindMethod(std::string_view Name) const;
  const TFieldInfo* FindField(std::string_view Name) const;
  ///@}
  /// A property this class or a base declares, published or not, for a
  /// descendant to publish (TMetaClassBuilder::Publish); the nearest class
  /// that declares the name wins. Null when none does.
  const TPropInfo* FindDeclaration(std::string_view Name) const;
  /// What this class itself declares (without its bases).
  ///@{
  const std::vector<TFieldInfo>& Fields() const { return FFields; }
  const std::vector<TMethodInfo>& Methods() const { return FMethods; }
  ///@}
  /// The handler for a message number declared by this class or a base, most
  /// derived first; null when none.
  const TMessageEntry* FindMessageHandler(UINT Msg) const;

 private:
  template <class T, class Base>
  friend class TMetaClassBuilder;

  void AddProperty(std::unique_ptr<TPropInfo> Prop);

  AnsiString FName;
  const TMetaClass* FParent;
  TComponentConstructor FCreateComponent = nullptr;
  TItemConstructor FCreateItem = nullptr;
  std::vector<std::unique_ptr<TPropInfo>> FOwnProperties;
  std::vector<const TPropInfo*> FAllProperties;
  std::vector<std::unique_ptr<TPropInfo>> FDeclared;  // declared, not published
  std::vector<TMethodInfo> FMethods;
  std::vector<TFieldInfo> FFields;
  std::vector<TMessageEntry> FMessages;
};

/// Case-insensitive comparison of identifiers (ASCII letters fold; other bytes
/// compare as they are).
bool SameText(std::string_view A, std::string_view B);
