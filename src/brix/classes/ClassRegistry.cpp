/*
 * Keeps the known classes and the palette pages in one shared registry that lives as long as the
 * program. Names are matched without case by linear search. RegisterComponents feeds both lists
 * and goes through RegisterClass, so palette classes obey the same rule of one class per name.
 */
#include <brix/classes/ClassRegistry.h>

#include <algorithm>
#include <map>

namespace {

struct TRegistry {
  // Both lists are vectors, not maps, because callers get pages and classes back in the order of
  // registration.
  std::vector<const TMetaClass*> Classes;
  std::vector<std::pair<AnsiString, std::vector<const TMetaClass*>>> Pages;
};

// Built on the first call, so a class may register from another file's static initializer whatever
// the initialization order.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

void RegisterClass(const TMetaClass* Class) {
  if (const TMetaClass* known = GetClass(Class->ClassName())) {
    // The same pointer again is a no-op; another class whose name differs only in case still
    // raises.
    if (known == Class) return;
    throw EInvalidOperation(
        Format("A class named %s has already been registered", Class->ClassName().c_str()));
  }
  Registry().Classes.push_back(Class);
}

void RegisterClasses(std::initializer_list<const TMetaClass*> Classes) {
  for (const TMetaClass* c : Classes) RegisterClass(c);
}

void UnRegisterClass(const TMetaClass* Class) { std::erase(Registry().Classes, Class); }

const TMetaClass* GetClass(std::string_view Name) {
  for (const TMetaClass* c : Registry().Classes) {
    if (SameText(c->ClassName(), Name)) return c;
  }
  return nullptr;
}

const TMetaClass* FindClass(std::string_view Name) {
  if (const TMetaClass* c = GetClass(Name)) return c;
  throw EClassNotFound(Format("Class %s not found", AnsiString(Name).c_str()));
}

void RegisterComponents(const AnsiString& Page, std::initializer_list<const TMetaClass*> Classes) {
  auto& pages = Registry().Pages;
  auto it = std::find_if(pages.begin(), pages.end(),
                         [&](const auto& p) { return SameText(p.first, Page); });
  // insert returns an iterator to the new page, which stays valid below because RegisterClass
  // never touches Pages.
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
    if (std::find(classes.begin(), classes.end(), Class) != classes.end()) return name;
  }
  return "";
}
