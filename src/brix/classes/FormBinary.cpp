#include <brix/classes/FormBinary.h>

#include <algorithm>

#include <brix/classes/FormLexer.h>

namespace {

constexpr int MaxDepth = 64;

// Writes the text's objects as the compiled form, token by token.
class TFormCompiler {
 public:
  explicit TFormCompiler(std::string_view Text) : FLex(Text) {}

  std::vector<std::uint8_t> Compile() {
    FOut.assign(std::begin(formbin::Signature), std::end(formbin::Signature));
    FOut.push_back(formbin::Version);
    if (!AtObjectStart()) Error("expected 'object' but found " + Tok().Describe());
    Object(1);
    if (Tok().Kind != TTokenKind::EndOfText)
      Error("unexpected " + Tok().Describe() + " after the final 'end'");
    return std::move(FOut);
  }

 private:
  const TToken& Tok() const { return FLex.Current(); }
  [[noreturn]] void Error(const AnsiString& What) const { FLex.Error(What); }

  bool AtObjectStart() const {
    return Tok().IsWord("object") || Tok().IsWord("inherited") || Tok().IsWord("inline");
  }

  void Expect(char Symbol) {
    if (!Tok().IsSymbol(Symbol))
      Error(Format("expected '%c' but found %s", Symbol, Tok().Describe().c_str()));
    FLex.Next();
  }

  AnsiString Identifier(const char* What) {
    if (Tok().Kind != TTokenKind::Identifier || Tok().Text.find('.') != AnsiString::npos)
      Error(Format("expected %s but found %s", What, Tok().Describe().c_str()));
    AnsiString text = Tok().Text;
    FLex.Next();
    return text;
  }

  void Name(const AnsiString& Text, std::size_t Max = 255) {
    if (Text.size() > Max) Error(Format("name longer than %zu bytes: %s", Max, Text.c_str()));
    FOut.push_back(std::uint8_t(Text.size()));
    FOut.insert(FOut.end(), Text.begin(), Text.end());
  }

  void Unsigned(std::uint64_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) FOut.push_back(std::uint8_t(Value >> (8 * i)));
  }

  // The smallest width that holds the value.
  void Integer(std::int64_t Value) {
    const auto fits = [Value](std::int64_t Lo, std::int64_t Hi) {
      return Value >= Lo && Value <= Hi;
    };
    if (fits(-128, 127)) {
      FOut.push_back(formbin::Int8);
      Unsigned(std::uint64_t(Value), 1);
    } else if (fits(-32768, 32767)) {
      FOut.push_back(formbin::Int16);
      Unsigned(std::uint64_t(Value), 2);
    } else if (fits(INT32_MIN, INT32_MAX)) {
      FOut.push_back(formbin::Int32);
      Unsigned(std::uint64_t(Value), 4);
    } else {
      FOut.push_back(formbin::Int64);
      Unsigned(std::uint64_t(Value), 8);
    }
  }

  void Data(std::uint8_t Tag, const std::uint8_t* Bytes, std::size_t Size) {
    FOut.push_back(Tag);
    Unsigned(Size, 4);
    FOut.insert(FOut.end(), Bytes, Bytes + Size);
  }

  // object Name: TClass [index], its properties, its children, end.
  void Object(int Depth) {
    if (Depth > MaxDepth) Error(Format("objects nested deeper than %d levels", MaxDepth));
    std::uint8_t flags = formbin::ObjectTag;
    if (Tok().IsWord("inherited")) flags |= formbin::Inherited;
    if (Tok().IsWord("inline")) flags |= formbin::Inline;
    FLex.Next();
    AnsiString className = Identifier("a component name"), name;
    if (Tok().IsSymbol(':')) {
      FLex.Next();
      name = std::move(className);
      className = Identifier("a class name");
    }
    std::int64_t index = 0;
    if (Tok().IsSymbol('[')) {
      FLex.Next();
      if (Tok().Kind != TTokenKind::Integer) Error("expected a creation index");
      index = Tok().Int;
      flags |= formbin::HasIndex;
      FLex.Next();
      Expect(']');
    }
    FOut.push_back(flags);
    if (flags & formbin::HasIndex) Integer(index);
    Name(className);
    Name(name);
    Properties(Depth);
    while (AtObjectStart()) Object(Depth + 1);
    if (!Tok().IsWord("end")) Error("expected 'end' but found " + Tok().Describe());
    FLex.Next();
    FOut.push_back(formbin::End);
  }

  void Properties(int Depth) {
    while (Tok().Kind == TTokenKind::Identifier && !AtObjectStart() && !Tok().IsWord("end")) {
      const AnsiString path = Tok().Text;
      FLex.Next();
      Expect('=');
      Name(path, formbin::MaxPropertyName);
      Value(path, Depth);
    }
  }

  void Value(const AnsiString& Path, int Depth) {
    const TToken& t = Tok();
    switch (t.Kind) {
      case TTokenKind::Integer:
        Integer(t.Int);
        return FLex.Next();
      case TTokenKind::Identifier:
        FOut.push_back(formbin::Ident);
        Name(t.Text);
        return FLex.Next();
      case TTokenKind::String:
        return String();
      case TTokenKind::Binary:
        Data(formbin::Binary, t.Bytes.data(), t.Bytes.size());
        return FLex.Next();
      default:
        break;
    }
    if (t.IsSymbol('[')) return Set();
    if (t.IsSymbol('<')) return Collection(Depth);
    Error(Format("expected a value for %s but found %s", Path.c_str(), t.Describe().c_str()));
  }

  // 'a' + 'b' across lines, as one string.
  void String() {
    AnsiString value = FLex.JoinedString();
    if (value.size() < 256) {
      FOut.push_back(formbin::ShortString);
      Name(value);
    } else {
      Data(formbin::LongString, reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
    }
  }

  void Set() {
    FLex.Next();
    FOut.push_back(formbin::Set);
    for (bool first = true; !Tok().IsSymbol(']'); first = false) {
      if (!first) Expect(',');
      Name(Identifier("a set element"));
    }
    FLex.Next();
    FOut.push_back(formbin::End);
  }

  void Collection(int Depth) {
    if (++Depth > MaxDepth) Error(Format("objects nested deeper than %d levels", MaxDepth));
    FLex.Next();
    FOut.push_back(formbin::Collection);
    while (Tok().IsWord("item")) {
      FLex.Next();
      if (Tok().IsSymbol('[')) {
        FLex.Next();
        if (Tok().Kind != TTokenKind::Integer) Error("expected an item index");
        FOut.push_back(formbin::IndexedItem);
        Integer(Tok().Int);
        FLex.Next();
        Expect(']');
      } else {
        FOut.push_back(formbin::Item);
      }
      Properties(Depth);
      if (!Tok().IsWord("end")) Error("expected 'end' but found " + Tok().Describe());
      FLex.Next();
      FOut.push_back(formbin::End);
    }
    Expect('>');
    FOut.push_back(formbin::End);
  }

  TFormLexer FLex;
  std::vector<std::uint8_t> FOut;
};

}  // namespace

bool IsBinaryDefinition(std::span<const std::uint8_t> Data) {
  return Data.size() >= sizeof formbin::Signature &&
         std::equal(std::begin(formbin::Signature), std::end(formbin::Signature), Data.begin());
}

std::vector<std::uint8_t> CompileComponentDefinition(std::string_view Text) {
  return TFormCompiler(Text).Compile();
}
