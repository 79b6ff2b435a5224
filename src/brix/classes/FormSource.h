// What the definition reader (FormReader.cpp) reads a definition from: the
// text (FormTextSource.cpp) or the compiled form (FormBinarySource.cpp).
// A source knows the syntax; the reader sets what it reads on the
// components, so both forms give the same tree and the same checks of
// classes, properties and values.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include <brix/base/SysUtils.h>

/// `object Name: TClass`, `inherited Name: TClass` or `object TClass`.
struct TFormHeader {
  AnsiString Name;
  AnsiString ClassName;
  bool Inherited = false;
  int Pos = 0;  ///< where it starts, for ErrorAt
};

/// The kind of the value a source is on.
enum class TFormValue { Other, Integer, Identifier, String, Binary, Set, Collection };

class TFormSource {
 public:
  virtual ~TFormSource() = default;

  /// Where the source is (a line, or an offset into the bytes), for ErrorAt.
  virtual int Position() const = 0;
  /// A position for messages: "line N" or "offset N".
  virtual AnsiString Where(int Pos) const = 0;
  /// Raises EReadError "line N: What" or "offset N: What".
  [[noreturn]] void ErrorAt(int Pos, const AnsiString& What) const;
  [[noreturn]] void Error(const AnsiString& What) const;

  /// The root object's header; raises EReadError when there is none.
  virtual TFormHeader RootHeader() = 0;
  /// Reads a child object's header into H; false when the next thing is not one.
  virtual bool ObjectHeader(TFormHeader& H) = 0;
  /// Reads the next property's name (a path: Font.Height) and where it
  /// starts, and moves to its value; false when the next thing is not a
  /// property.
  virtual bool PropertyName(AnsiString& Path, int& Pos) = 0;
  /// The end of an object or a collection item; raises EReadError when
  /// something else comes.
  virtual void EndOfObject() = 0;
  /// Raises EReadError when anything follows the root object.
  virtual void EndOfDefinition() = 0;

  /// The value the source is on, and a description of it for messages
  /// ("number 5", "a string", "'clRed'").
  virtual TFormValue Value() const = 0;
  virtual AnsiString Describe() const = 0;
  /// Reads the value of that kind (the caller checked Value()).
  ///@{
  virtual std::int64_t Integer() = 0;
  virtual AnsiString Identifier() = 0;
  virtual AnsiString String() = 0;
  /// Valid until the source moves on.
  virtual std::span<const std::uint8_t> Binary() = 0;
  ///@}
  /// A set: raises EReadError when the value is none; then each element
  /// until false (the end of the set read).
  virtual void BeginSet() = 0;
  virtual bool SetElement(AnsiString& Element) = 0;
  /// A collection: raises EReadError naming Property when the value is none.
  virtual void BeginCollection(const AnsiString& Property) = 0;
  /// Moves into the next item; false when the collection ends (read).
  virtual bool CollectionItem() = 0;
};

/// A source over text, which must outlive it.
std::unique_ptr<TFormSource> MakeTextFormSource(std::string_view Text);
/// A source over a compiled definition (FormBinary.h), which must outlive it.
std::unique_ptr<TFormSource> MakeBinaryFormSource(std::span<const std::uint8_t> Data);
