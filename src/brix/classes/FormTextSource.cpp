// The text of a definition as a TFormSource, over the lexer.
#include <brix/classes/FormLexer.h>

#include "FormSource.h"

namespace {

// Works with one token of lookahead: a method decides from the lexer's current token, and the
// reading methods leave the lexer on the first token they have not used. ObjectHeader and
// PropertyName consume nothing when they return false, so the caller can try the other or
// EndOfObject on the same token. SetElement and CollectionItem do consume the closing bracket with
// their false.
class TTextFormSource final : public TFormSource {
 public:
  explicit TTextFormSource(std::string_view Text) : FLex(Text) {}

  int Position() const override { return Tok().Line; }
  AnsiString Where(int Pos) const override { return Format("line %d", Pos); }

  TFormHeader RootHeader() override {
    TFormHeader h;
    if (!ObjectHeader(h)) Error("expected 'object' but found " + Tok().Describe());
    return h;
  }

  // object Name: TClass | object TClass, with an optional [index]
  bool ObjectHeader(TFormHeader& H) override {
    if (!AtObjectStart()) return false;
    // Clears what an earlier header left in H, since Name is set below only when a colon follows.
    H = TFormHeader();
    H.Pos = Tok().Line;
    H.Inherited = Tok().IsWord("inherited");
    FLex.Next();
    // The first identifier counts as the class until a colon proves it was the component's name.
    // In "object Panel1: TPanel", Panel1 lands in ClassName, moves to Name, and TPanel takes its
    // place; "object TPanel" leaves Name empty.
    H.ClassName = ExpectIdentifier("a component name");
    if (Tok().IsSymbol(':')) {
      FLex.Next();
      H.Name = std::move(H.ClassName);
      H.ClassName = ExpectIdentifier("a class name");
    }
    SkipIndex("a creation index");
    return true;
  }

  bool PropertyName(AnsiString& Path, int& Pos) override {
    // The words that open a child object or close this one are refused here, so none of them can
    // serve as a property name.
    if (Tok().Kind != TTokenKind::Identifier || AtObjectStart() || Tok().IsWord("end"))
      return false;
    Pos = Tok().Line;
    Path = Tok().Text;
    FLex.Next();
    Expect('=');
    return true;
  }

  void EndOfObject() override {
    if (!Tok().IsWord("end")) Error("expected 'end' but found " + Tok().Describe());
    FLex.Next();
  }

  void EndOfDefinition() override {
    if (Tok().Kind != TTokenKind::EndOfText)
      Error("unexpected " + Tok().Describe() + " after the final 'end'");
  }

  TFormValue Value() const override {
    switch (Tok().Kind) {
      case TTokenKind::Integer:
        return TFormValue::Integer;
      case TTokenKind::Identifier:
        return TFormValue::Identifier;
      case TTokenKind::String:
        return TFormValue::String;
      case TTokenKind::Binary:
        return TFormValue::Binary;
      default:
        if (Tok().IsSymbol('[')) return TFormValue::Set;
        if (Tok().IsSymbol('<')) return TFormValue::Collection;
        return TFormValue::Other;
    }
  }
  AnsiString Describe() const override { return Tok().Describe(); }

  std::int64_t Integer() override {
    // Copied before Next, because Tok() refers to the lexer's current token.
    const std::int64_t value = Tok().Int;
    FLex.Next();
    return value;
  }

  AnsiString Identifier() override {
    AnsiString text = Tok().Text;
    FLex.Next();
    return text;
  }

  // 'a' + 'b' across lines.
  AnsiString String() override { return FLex.JoinedString(); }

  std::span<const std::uint8_t> Binary() override {
    // The lexer's next token replaces the bytes: keep them until then.
    FBytes = FLex.TakeBytes();
    FLex.Next();
    // The span views FBytes, so the next Binary call replaces what it shows.
    return FBytes;
  }

  // [a, b, c]
  void BeginSet() override {
    Expect('[');
    FFirst = true;
  }
  bool SetElement(AnsiString& Element) override {
    if (Tok().IsSymbol(']')) {
      FLex.Next();
      return false;
    }
    // For "[a, b]", a is read without a comma, b needs one first, and the bracket then ends the
    // set. "[]" ends at once, while "[a,]" raises an error, because an element must follow the
    // comma.
    if (!FFirst) Expect(',');
    FFirst = false;
    Element = ExpectIdentifier("a set element");
    return true;
  }

  void BeginCollection(const AnsiString& Property) override {
    // Tested here instead of through Expect so that the message can name the property.
    if (!Tok().IsSymbol('<')) {
      Error(Format("expected '<' for collection %s but found %s", Property.c_str(),
                   Tok().Describe().c_str()));
    }
    FLex.Next();
  }

  // item [n] ... end, then '>'
  bool CollectionItem() override {
    if (!Tok().IsWord("item")) {
      // Anything but another item must be the closing bracket, so Expect both ends the collection
      // and reports a stray token. The previous item's "end" must already have been read by
      // EndOfObject.
      Expect('>');
      return false;
    }
    FLex.Next();
    SkipIndex("an item index");
    return true;
  }

 private:
  const TToken& Tok() const { return FLex.Current(); }

  bool AtObjectStart() const {
    return Tok().IsWord("object") || Tok().IsWord("inherited") || Tok().IsWord("inline");
  }

  void Expect(char Symbol) {
    if (!Tok().IsSymbol(Symbol)) {
      Error(Format("expected '%c' but found %s", Symbol, Tok().Describe().c_str()));
    }
    FLex.Next();
  }

  // "[n]" after an object's or an item's header, when there: the index is
  // read past (the order of the definition decides).
  void SkipIndex(const char* What) {
    if (!Tok().IsSymbol('[')) return;
    FLex.Next();
    if (Tok().Kind != TTokenKind::Integer) Error(Format("expected %s", What));
    FLex.Next();
    Expect(']');
  }

  AnsiString ExpectIdentifier(const char* What) {
    // A dotted path arrives as one identifier token, which suits a property name such as
    // Font.Height but not a component, class or set element.
    if (Tok().Kind != TTokenKind::Identifier || Tok().Text.find('.') != AnsiString::npos) {
      Error(Format("expected %s but found %s", What, Tok().Describe().c_str()));
    }
    AnsiString text = Tok().Text;
    FLex.Next();
    return text;
  }

  TFormLexer FLex;
  std::vector<std::uint8_t> FBytes;
  bool FFirst = true;
};

}  // namespace

std::unique_ptr<TFormSource> MakeTextFormSource(std::string_view Text) {
  return std::make_unique<TTextFormSource>(Text);
}
