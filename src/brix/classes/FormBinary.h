/// @file
/// The compiled form of a window definition: the same objects, properties
/// and values as the text (FormReader.h), as a stream of typed values that
/// the reader takes without splitting text. Images and other binary values
/// are stored raw instead of as hex digits. ReadComponentDefinition accepts
/// either form and tells them apart by the signature at the start.
///
/// Layout (integers little-endian):
///
/// @code{.unparsed}
///   definition := signature version object
///   signature  := 00 'B' 'X' 'F'            version := 01
///   object     := header property* object* 00
///   header     := flags [value] name(class) name(component, may be empty)
///                 flags F0 + 1 (inherited) + 2 (inline) + 4 (a creation index,
///                 an integer value, follows)
///   property   := name(path: Font.Height) value
///   name       := length (1 byte) bytes      at most 239 bytes for a property
///   value      := 01 int8 | 02 int16 | 03 int32 | 04 int64
///               | 05 name                     identifier: True, clRed, Timer1Timer
///               | 06 length(1 byte) bytes     string (UTF-8), under 256 bytes
///               | 07 length(4 bytes) bytes    string, longer
///               | 08 length(4 bytes) bytes    binary data
///               | 09 name* 00                 set
///               | 0A item* 00                 collection
///   item       := 01 property* 00 | 02 value(integer index) property* 00
/// @endcode
///
/// A property's name never starts with 00 or F0..FF, so after a header the
/// reader knows whether a property, a child object or the end comes next.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// The bytes a compiled definition starts with, and its tags (see the file's
/// comment for the layout).
namespace formbin {
inline constexpr std::uint8_t Signature[4] = {0x00, 'B', 'X', 'F'};
inline constexpr std::uint8_t Version = 1;

inline constexpr std::uint8_t End = 0x00;  ///< ends an object, item, set or collection
/// The first byte of an object header, with these flags added.
inline constexpr std::uint8_t ObjectTag = 0xF0;
inline constexpr std::uint8_t Inherited = 0x01, Inline = 0x02, HasIndex = 0x04;
/// The longest property name: a longer length byte would read as a header.
inline constexpr std::size_t MaxPropertyName = 0xEF;

/// Value tags.
enum : std::uint8_t {
  Int8 = 0x01,
  Int16 = 0x02,
  Int32 = 0x03,
  Int64 = 0x04,
  Ident = 0x05,
  ShortString = 0x06,
  LongString = 0x07,
  Binary = 0x08,
  Set = 0x09,
  Collection = 0x0A,
};
/// Item tags of a collection.
inline constexpr std::uint8_t Item = 0x01, IndexedItem = 0x02;
}  // namespace formbin

/// Whether Data starts with the compiled form's signature.
bool IsBinaryDefinition(std::span<const std::uint8_t> Data);

/// Compiles a text definition into the compiled form, which
/// ReadComponentDefinition reads to the same component tree. Only the
/// syntax is checked here (the classes and properties are looked up when it
/// is read): malformed text raises EReadError "line N: ..." as the reader
/// would; a name too long for the layout raises EReadError too.
std::vector<std::uint8_t> CompileComponentDefinition(std::string_view Text);
