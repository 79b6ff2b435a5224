// Classes known by name (for the definition reader) and the component
// palette (what RegisterComponents placed on which page).
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include <brix/classes/MetaClass.h>

// Registering the same class twice is harmless; two different classes with
// the same name raise EInvalidOperation.
void RegisterClass(const TMetaClass* Class);
void RegisterClasses(std::initializer_list<const TMetaClass*> Classes);
void UnRegisterClass(const TMetaClass* Class);
// Null when no class of that name is registered (names compare without case).
const TMetaClass* GetClass(std::string_view Name);
// Raises EClassNotFound "Class <name> not found".
const TMetaClass* FindClass(std::string_view Name);

// Places component classes on a palette page; they are registered as classes
// too. The page list keeps the order of registration.
void RegisterComponents(const AnsiString& Page, std::initializer_list<const TMetaClass*> Classes);
std::vector<const TMetaClass*> GetRegisteredComponents(const AnsiString& Page);
std::vector<AnsiString> GetComponentPages();
// The page a class was placed on, or "".
AnsiString FindComponentPage(const TMetaClass* Class);
