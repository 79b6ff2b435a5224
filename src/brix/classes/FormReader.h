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
/// Every malformed input raises EReadError "line N: what was wrong"; the
/// components created before the error are freed and the root's fields that
/// pointed at them are cleared.
#pragma once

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
void ReadComponentDefinition(TComponent* Root, std::string_view Text);

/// Finds the definition stored for Class (resource RT_RCDATA named after the
/// class in upper case) and reads it into Root; false when there is none.
/// A definition in the binary form raises EReadError.
bool InitInheritedComponent(TComponent* Root, const TMetaClass* Class);
