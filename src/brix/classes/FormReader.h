/// @file
/// Reads text form definitions into a component tree:
///
/// @code{.unparsed}
///   object Form1: TForm1
///     Caption = 'Example'
///     Font.Height = -11
///     object Timer1: TTimer
///       OnTimer = Timer1Timer
///     end
///   end
/// @endcode
///
/// or the same definition compiled (FormBinary.h), told apart by the
/// compiled form's signature. Every malformed input raises EReadError
/// "line N: what was wrong" (text) or "offset N: what was wrong" (compiled);
/// the components created before the error are freed and the root's fields
/// that pointed at them are cleared.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <brix/classes/Component.h>

/// Reads a definition into an existing Root: the root's own properties, then
/// each child, created through its class's virtual constructor with Root as
/// owner. Classes are looked up in the class registry, then among the types of
/// Root's published fields. A property that refers to a component
/// (`PopupMenu = BarMenu`, `PopupMenu = Form2.BarMenu` for one of another
/// component of Root's owner) is set once the whole definition is read, so
/// it may name a component defined further down; a name that does not
/// resolve raises EReadError. Loaded runs on every component at the end.
/// Text may also hold a compiled definition.
void ReadComponentDefinition(TComponent* Root, std::string_view Text);
/// The same for a definition in either form held as bytes (a resource).
void ReadComponentDefinition(TComponent* Root, std::span<const std::uint8_t> Data);

/// Finds the definition stored for Class (resource RT_RCDATA named after the
/// class in upper case), text or compiled, and reads it into Root; false
/// when there is none. A definition in another program's binary form
/// (starting "TPF0") raises EReadError.
bool InitInheritedComponent(TComponent* Root, const TMetaClass* Class);
