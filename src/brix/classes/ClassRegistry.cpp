/*
 * Keeps one shared registry: a list of classes searched by name without case, and a list of
 * palette pages that point at classes. An entry made from a name and a function holds no metaclass
 * until a look-up or a name clash needs it; Built then calls the function, checks the name and
 * stores the result. RegisterComponents feeds both lists, while UnRegisterClass takes a class out
 * of the first alone.
 */
#include <brix/classes/ClassRegistry.h>

#include <algorithm>
#include <map>

namespace {

// A registered class, or its name and the function that builds it until it
// is first looked up.
struct TRegistered {
  AnsiString Name;
  const TMetaClass* (*Make)() = nullptr;
  const TMetaClass* Class = nullptr;
};

struct TRegistry {
  std::vector<TRegistered> Classes;
  std::vector<std::pair<AnsiString, std::vector<const TMetaClass*>>> Pages;
};

TRegistry& Registry() {
  // Created on the first call, so static initialisers in other sources can register classes
  // whatever order they run in.
  static TRegistry registry;
  return registry;
}

const TMetaClass* Built(TRegistered& Entry) {
  if (!Entry.Class) {
    const TMetaClass* made = Entry.Make();
    // The check comes before the store, so an entry whose name does not match stays unbuilt and
    // raises again at the next look-up.
    if (!SameText(made->ClassName(), Entry.Name))
      throw EInvalidOperation(Format("The class registered as %s is named %s", Entry.Name.c_str(),
                                     made->ClassName().c_str()));
    Entry.Class = made;
  }
  return Entry.Class;
}

// The pointer refers into the vector, so a later registration or removal can invalidate it.
TRegistered* Find(std::string_view Name) {
  for (TRegistered& e : Registry().Classes)
    if (SameText(e.Name, Name)) return &e;
  return nullptr;
}

[[noreturn]] void RaiseTaken(std::string_view Name) {
  throw EInvalidOperation(
      Format("A class named %s has already been registered", AnsiString(Name).c_str()));
}

}  // namespace

void RegisterClass(const TMetaClass* Class) {
  if (TRegistered* known = Find(Class->ClassName())) {
    if (Built(*known) == Class) return;
    RaiseTaken(Class->ClassName());
  }
  Registry().Classes.push_back({Class->ClassName(), nullptr, Class});
}

void RegisterClass(std::string_view Name, const TMetaClass* (*Class)()) {
  if (TRegistered* known = Find(Name)) {
    // Equal functions settle it without building anything; only when they differ are both
    // metaclasses obtained and compared.
    if (known->Make == Class || Built(*known) == Class()) return;
    RaiseTaken(Name);
  }
  Registry().Classes.push_back({AnsiString(Name), Class, nullptr});
}

void RegisterClasses(std::initializer_list<const TMetaClass*> Classes) {
  for (const TMetaClass* c : Classes) RegisterClass(c);
}

void UnRegisterClass(const TMetaClass* Class) {
  std::erase_if(Registry().Classes, [&](TRegistered& e) {
    return SameText(e.Name, Class->ClassName()) && Built(e) == Class;
  });
}

const TMetaClass* GetClass(std::string_view Name) {
  TRegistered* e = Find(Name);
  return e ? Built(*e) : nullptr;
}

const TMetaClass* FindClass(std::string_view Name) {
  if (const TMetaClass* c = GetClass(Name)) return c;
  throw EClassNotFound(Format("Class %s not found", AnsiString(Name).c_str()));
}

void RegisterComponents(const AnsiString& Page, std::initializer_list<const TMetaClass*> Classes) {
  auto& pages = Registry().Pages;
  auto it = std::find_if(pages.begin(), pages.end(),
                         [&](const auto& p) { return SameText(p.first, Page); });
  // Inserting may move the storage, hence the old iterator is replaced by the one insert returns.
  if (it == pages.end()) it = pages.insert(pages.end(), {Page, {}});
  for (const TMetaClass* c : Classes) {
    RegisterClass(c);
    if (std::find(it->second.begin(), it->second.end(), c) == it->second.end()) {
      it->second.push_back(c);
    }
  }
}

std::vector<const TMetaClass*> GetRegisteredComponents(const AnsiString& Page) {
  for (const auto& [name, classes] : Registry().Pages) {
    if (SameText(name, Page)) return classes;
  }
  return {};
}

std::vector<AnsiString> GetComponentPages() {
  std::vector<AnsiString> names;
  for (const auto& page : Registry().Pages) names.push_back(page.first);
  return names;
}

AnsiString FindComponentPage(const TMetaClass* Class) {
  for (const auto& [name, classes] : Registry().Pages) {
    // A class placed on several pages yields the page that was first used.
    if (std::find(classes.begin(), classes.end(), Class) != classes.end()) return name;
  }
  return "";
}
