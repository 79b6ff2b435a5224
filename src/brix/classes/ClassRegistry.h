/// @file
/// Classes known by name (for the definition reader) and the component
/// palette (what RegisterComponents placed on which page).
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include <brix/classes/MetaClass.h>

/// Makes classes known by name to the definition reader (GetClass, FindClass).
/// Registering the same class twice is harmless; two different classes with
/// the same name raise EInvalidOperation.
///@{
void RegisterClass(const TMetaClass* Class);
void RegisterClasses(std::initializer_list<const TMetaClass*> Classes);
///@}
/// Makes a class known by name before its metaclass is built: Class (the
/// class's StaticClass) is called when Name is first looked up, so that a
/// program builds the metaclasses of the classes it reads and no others.
/// The library registers its own classes so. Registering the same Class
/// twice is harmless; a name registered for another class raises
/// EInvalidOperation, here or at the first look-up, as does a Class that
/// builds a class of another name.
void RegisterClass(std::string_view Name, const TMetaClass* (*Class)());
/// Forgets a registered class (nothing for one that is not registered).
void UnRegisterClass(const TMetaClass* Class);
/// The registered class called Name. Null when no class of that name is
/// registered (names compare without case).
const TMetaClass* GetClass(std::string_view Name);
/// GetClass that raises EClassNotFound "Class <name> not found" instead of
/// returning null.
const TMetaClass* FindClass(std::string_view Name);

/// Places component classes on a palette page; they are registered as classes
/// too. The page list keeps the order of registration.
void RegisterComponents(const AnsiString& Page, std::initializer_list<const TMetaClass*> Classes);
/// The classes placed on a page (names compare without case), in the order
/// of registration; empty for an unknown page.
std::vector<const TMetaClass*> GetRegisteredComponents(const AnsiString& Page);
/// Every palette page, in the order the pages were first used.
std::vector<AnsiString> GetComponentPages();
/// The page a class was placed on, or "".
AnsiString FindComponentPage(const TMetaClass* Class);
