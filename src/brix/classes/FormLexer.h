/// @file
/// Splits a text form definition into tokens. Strings arrive decoded
/// (`'It''s'#13#10` -> `"It's\r\n"`), binary blocks as bytes, numbers as values.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <brix/base/SysUtils.h>

/// What a token is.
enum class TTokenKind {
  EndOfText,
  Identifier,  ///< may contain dots: Font.Height
  Integer,     ///< decimal or $hex, with an optional leading minus
  String,      ///< one run of quoted pieces and `#codes`
  Binary,      ///< { hex digits }
  Symbol,      ///< = : [ ] < > , + ( )
};

/// One token of a form definition.
struct TToken {
  TTokenKind Kind = TTokenKind::EndOfText;
  int Line = 1;                     ///< the line it starts on, from 1
  AnsiString Text;                  ///< identifier, decoded string, or the symbol
  std::int64_t Int = 0;             ///< the value of an Integer
  std::vector<std::uint8_t> Bytes;  ///< the bytes of a Binary block

  /// Whether the token is the symbol C.
  bool IsSymbol(char C) const {
    return Kind == TTokenKind::Symbol && Text.size() == 1 && Text[0] == C;
  }
  /// Identifier equal to Word without regard to case.
  bool IsWord(std::string_view Word) const;
  /// A short description for error messages: "'foo'", "end of text" ...
  AnsiString Describe() const;
};

/// Reads the tokens of a form definition one at a time (for the reader).
class TFormLexer {
 public:
  /// Longer strings and binary blocks raise EReadError: definitions come
  /// from outside the program.
  ///@{
  static constexpr std::size_t MaxStringLength = 1 << 20;
  static constexpr std::size_t MaxBinaryLength = 64 << 20;
  ///@}

  /// A lexer over Text (which must outlive it), on its first token. A UTF-8
  /// byte order mark at the start is skipped.
  explicit TFormLexer(std::string_view Text);

  /// The token Next read last.
  const TToken& Current() const { return FToken; }
  /// Takes the bytes of the current Binary token, leaving it empty.
  std::vector<std::uint8_t> TakeBytes() { return std::move(FToken.Bytes); }
  /// Moves to the next token; malformed text raises EReadError "line N: ...".
  void Next();
  /// A string value as the text writes it, 'a' + 'b' across lines: the
  /// current string token and each one after a '+', joined; the lexer is
  /// left on the token after the last. Raises EReadError for a '+' without
  /// a string after it, or a value longer than MaxStringLength.
  AnsiString JoinedString();
  /// Raises EReadError "line N: What" for the current token's line.
  [[noreturn]] void Error(const AnsiString& What) const;

 private:
  void SkipSpace();
  void ReadIdentifier();
  void ReadNumber();
  void ReadString();
  void ReadQuoted(AnsiString& Out);
  void ReadCharCode(AnsiString& Out);
  void ReadBinary();
  std::uint64_t ReadDigits(int Base, const char* What);
  char Peek(std::size_t Ahead = 0) const;
  [[noreturn]] void ErrorAt(int Line, const AnsiString& What) const;

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
  TToken FToken;
};
