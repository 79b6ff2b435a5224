#include <brix/classes/FormLexer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>

namespace {

bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || std::isdigit(static_cast<unsigned char>(C)); }

// What each character is inside binary data: a hex digit's value (below
// 16), space, a new line, the closing brace, or none of these.
constexpr std::uint8_t kBinarySpace = 16, kBinaryNewline = 17, kBinaryEnd = 18, kBinaryBad = 255;
constexpr std::array<std::uint8_t, 256> kBinaryChars = [] {
  std::array<std::uint8_t, 256> kinds{};
  kinds.fill(kBinaryBad);
  for (int c = '0'; c <= '9'; ++c) kinds[c] = std::uint8_t(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) kinds[c] = std::uint8_t(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) kinds[c] = std::uint8_t(c - 'A' + 10);
  kinds[' '] = kinds['\t'] = kinds['\r'] = kBinarySpace;
  kinds['\n'] = kBinaryNewline;
  kinds['}'] = kBinaryEnd;
  return kinds;
}();

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Expects a code up to 0x10FFFF that is no surrogate, as ReadCharCode ensures. Code 0xE9 becomes
// C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void AppendUtf8(AnsiString& Out, std::uint32_t Code) {
  if (Code < 0x80) {
    Out += char(Code);
  } else if (Code < 0x800) {
    Out += char(0xC0 | (Code >> 6));
    Out += char(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += char(0xE0 | (Code >> 12));
    Out += char(0x80 | ((Code >> 6) & 0x3F));
    Out += char(0x80 | (Code & 0x3F));
  } else {
    Out += char(0xF0 | (Code >> 18));
    Out += char(0x80 | ((Code >> 12) & 0x3F));
    Out += char(0x80 | ((Code >> 6) & 0x3F));
    Out += char(0x80 | (Code & 0x3F));
  }
}

}  // namespace

// The lexer stands alone (the resource compiler builds it without the rest
// of the layer), so it compares words itself.
bool TToken::IsWord(std::string_view Word) const {
  return Kind == TTokenKind::Identifier && Text.size() == Word.size() &&
         std::equal(Text.begin(), Text.end(), Word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

AnsiString TToken::Describe() const {
  switch (Kind) {
    case TTokenKind::EndOfText:
      return "end of text";
    case TTokenKind::Identifier:
      return "'" + Text + "'";
    case TTokenKind::Integer:
      return Format("number %lld", static_cast<long long>(Int));
    case TTokenKind::String:
      return "a string";
    case TTokenKind::Binary:
      return "binary data";
    case TTokenKind::Symbol:
      return "'" + Text + "'";
  }
  return "?";
}

TFormLexer::TFormLexer(std::string_view Text) : FText(Text) {
  // Editors may save the text with a UTF-8 byte order mark.
  if (FText.starts_with("\xEF\xBB\xBF")) FPos = 3;
  Next();
}

char TFormLexer::Peek(std::size_t Ahead) const {
  return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
}

void TFormLexer::Error(const AnsiString& What) const { ErrorAt(FToken.Line, What); }

void TFormLexer::ErrorAt(int Line, const AnsiString& What) const {
  throw EReadError(Format("line %d: %s", Line, What.c_str()));
}

// The one place that counts lines, so no other reader may step over a line feed by itself. CR LF
// counts once, by its LF.
void TFormLexer::SkipSpace() {
  while (FPos < FText.size()) {
    const char c = FText[FPos];
    if (c == '\n') {
      ++FLine;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return;
    }
    ++FPos;
  }
}

void TFormLexer::Next() {
  SkipSpace();
  // A fresh token is of kind EndOfText, so returning at the end of the text is enough, however
  // often Next is called there.
  FToken = TToken();
  FToken.Line = FLine;
  if (FPos >= FText.size()) return;
  const char c = FText[FPos];
  if (IsIdentStart(c)) return ReadIdentifier();
  // A minus starts a number only with a digit or $ right behind it; elsewhere it is an unexpected
  // character.
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
      (c == '-' && (std::isdigit(static_cast<unsigned char>(Peek(1))) || Peek(1) == '$'))) {
    return ReadNumber();
  }
  if (c == '\'' || c == '#') return ReadString();
  if (c == '{') return ReadBinary();
  static constexpr std::string_view symbols = "=:[]<>,+()";
  if (symbols.find(c) != std::string_view::npos) {
    FToken.Kind = TTokenKind::Symbol;
    FToken.Text = AnsiString(1, c);
    ++FPos;
    return;
  }
  if (std::isprint(static_cast<unsigned char>(c))) {
    Error(Format("unexpected character '%c'", c));
  }
  Error(Format("unexpected character #%d", static_cast<unsigned char>(c)));
}

void TFormLexer::ReadIdentifier() {
  // A dot joins the name only when a letter or underscore follows, so Font.Height is one token,
  // while the dot in Font.2 is left over and raises at the next call.
  const std::size_t start = FPos;
  while (IsIdentChar(Peek()) || (Peek() == '.' && IsIdentStart(Peek(1)))) ++FPos;
  FToken.Kind = TTokenKind::Identifier;
  FToken.Text = AnsiString(FText.substr(start, FPos - start));
}

std::uint64_t TFormLexer::ReadDigits(int Base, const char* What) {
  std::uint64_t value = 0;
  int count = 0;
  for (int d; (d = HexValue(Peek())) >= 0 && d < Base; ++FPos, ++count) {
    // Tests before multiplying, since the product would wrap silently. In base 10 with value
    // 1844674407370955161, a 5 still fits and a 6 raises.
    if (value >
        (std::numeric_limits<std::uint64_t>::max() - std::uint64_t(d)) / std::uint64_t(Base)) {
      Error(Format("%s is too large", What));
    }
    value = value * std::uint64_t(Base) + std::uint64_t(d);
  }
  if (count == 0) Error(Format("%s has no digits", What));
  return value;
}

void TFormLexer::ReadNumber() {
  const bool negative = Peek() == '-';
  if (negative) ++FPos;
  const bool hex = Peek() == '$';
  if (hex) ++FPos;
  const std::uint64_t magnitude = ReadDigits(hex ? 16 : 10, "number");
  // Digits that run into a letter or a dot, as in 12ab, 1.5 or $1G, are refused instead of being
  // split into two tokens.
  if (Peek() == '.' || (!hex && IsIdentChar(Peek())) || (hex && IsIdentStart(Peek()))) {
    Error("malformed number");
  }
  constexpr std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  // The negative range reaches one further: -9223372036854775808 passes, the same digits without
  // the minus do not.
  if (magnitude > limit + (negative ? 1 : 0)) Error("number is too large");
  FToken.Kind = TTokenKind::Integer;
  FToken.Int = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

void TFormLexer::ReadString() {
  FToken.Kind = TTokenKind::String;
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '\'') {
      ReadQuoted(FToken.Text);
    } else {
      ReadCharCode(FToken.Text);
    }
    if (FToken.Text.size() > MaxStringLength) {
      Error(Format("string longer than %zu bytes", MaxStringLength));
    }
  }
}

void TFormLexer::ReadQuoted(AnsiString& Out) {
  ++FPos;
  for (;;) {
    if (FPos >= FText.size() || Peek() == '\n' || Peek() == '\r') Error("unterminated string");
    const char c = FText[FPos++];
    if (c != '\'') {
      Out += c;
    } else if (Peek() == '\'') {
      // A doubled quote stands for one, so 'a''b' gives a'b; a single one ends the piece.
      Out += '\'';
      ++FPos;
    } else {
      return;
    }
  }
}

void TFormLexer::ReadCharCode(AnsiString& Out) {
  ++FPos;
  const bool hex = Peek() == '$';
  if (hex) ++FPos;
  const std::uint64_t code = ReadDigits(hex ? 16 : 10, "character code");
  // Surrogate halves have no UTF-8 form, so a pair written as #55357#56832 is refused at its first
  // half.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    Error(Format("bad character code #%llu", static_cast<unsigned long long>(code)));
  }
  AppendUtf8(Out, std::uint32_t(code));
}

void TFormLexer::ReadBinary() {
  const int startLine = FLine;
  ++FPos;
  FToken.Kind = TTokenKind::Binary;
  // Two digits a byte at most: room for all of them at once (images make
  // the bulk of a definition's text).
  if (const std::size_t end = FText.find('}', FPos); end != std::string_view::npos)
    FToken.Bytes.reserve(std::min((end - FPos) / 2, MaxBinaryLength));
  int high = -1;
  for (;;) {
    if (FPos >= FText.size()) ErrorAt(startLine, "unterminated binary data");
    const std::uint8_t kind = kBinaryChars[static_cast<unsigned char>(FText[FPos++])];
    if (kind < 16) {
      if (high < 0) {
        high = kind;
        continue;
      }
      if (FToken.Bytes.size() >= MaxBinaryLength) {
        ErrorAt(startLine, Format("binary data larger than %zu bytes", MaxBinaryLength));
      }
      FToken.Bytes.push_back(std::uint8_t(high * 16 + kind));
      high = -1;
    } else if (kind == kBinaryNewline) {
      ++FLine;
    } else if (kind == kBinaryEnd) {
      break;
    } else if (kind != kBinarySpace) {
      ErrorAt(FLine, "bad hex digit in binary data");
    }
  }
  if (high >= 0) ErrorAt(startLine, "odd number of hex digits in binary data");
}

AnsiString TFormLexer::JoinedString() {
  AnsiString value = FToken.Text;
  Next();
  while (FToken.IsSymbol('+')) {
    Next();
    if (FToken.Kind != TTokenKind::String)
      Error("expected a string after '+' but found " + FToken.Describe());
    value += FToken.Text;
    if (value.size() > MaxStringLength)
      Error(Format("string longer than %zu bytes", MaxStringLength));
    Next();
  }
  return value;
}
