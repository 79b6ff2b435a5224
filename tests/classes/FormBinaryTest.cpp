// The compiled form of a definition: read to the same tree, with the same
// checks, as its text; malformed bytes raise EReadError naming the offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/FormBinary.h>
#include <brix/classes/FormReader.h>
#include <brix/classes/FormWriter.h>

#include "TestClasses.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Reads Text, then Text compiled, into fresh forms: the same calls in the
// same order (the log records every property set with the reading states)
// and the same tree written back.
void ExpectSameTree(const std::string& Text) {
  // Only the first 200 characters go into the trace, as one of the texts carries a caption of 300.
  SCOPED_TRACE(Text.substr(0, 200));
  TestLog().clear();
  TTestForm fromText(nullptr);
  ReadComponentDefinition(&fromText, Text);
  // Copied, because the log is cleared before the second read.
  const std::vector<std::string> textLog = TestLog();

  const TBytes compiled = CompileComponentDefinition(Text);
  ASSERT_TRUE(IsBinaryDefinition(compiled));
  TestLog().clear();
  TTestForm fromBinary(nullptr);
  ReadComponentDefinition(&fromBinary, compiled);
  EXPECT_EQ(TestLog(), textLog);
  // Writing both forms back as text compares the final values too, which a log of calls alone
  // might not show.
  EXPECT_EQ(WriteComponentDefinition(&fromBinary), WriteComponentDefinition(&fromText));
}

TEST(FormBinary, ReadsToTheSameTreeAsTheText) {
  RegisterClass(TTestItem::StaticClass());
  // 300 characters do not fit a length of one byte, so this caption needs a wider length in the
  // compiled form.
  const std::string longText(300, 'x');
  const char* const fixtures[] = {
      kEveryKindOfValue,
      // a collection item with its index, binary data on one line
      R"(object Form1: TTestForm
  object Widget1: TTestWidget
    Bitmap.Data = {0A1B2C3D}
    Panels = <
      item [1]
        Alignment = taRight
      end>
  end
end
)",
      // each integer width at its edges, empty set, empty collection, empty string
      R"(object Form1: TTestForm
  Left = -128
  Width = 127
  Small = 100
  Word = 65535
  Color = -2147483643
  Font.Height = -32769
  Font.Color = 32768
  Font.Style = []
  Panels = <>
  Caption = ''
  object TTestWidget [3]
    Left = 2147483647
  end
end
)",
  };
  for (const char* text : fixtures) ExpectSameTree(text);
  ExpectSameTree("object Form1: TTestForm\n  Caption = '" + longText + "'\nend\n");
}

// A definition that is well formed but wrong for the classes: the compiler
// takes it, and the compiled form's read gives the text's message at an
// offset instead of a line.
TEST(FormBinary, ChecksValuesAsTheTextReaderDoes) {
  RegisterClass(TTestItem::StaticClass());
  // Each body goes inside the same root object. Some values sit just past an edge: 2147483648 is
  // one more than a signed 32-bit integer holds, and the last pair of names differs only in case.
  const char* const bodies[] = {
      "Colour = clRed",
      "Font.Size = 1",
      "Width = 'abc'",
      "Visible = 1",
      "Color = clNoSuch",
      "Font.Style = [tsBold, tsNope]",
      "Bitmap.Data = 12",
      "Small = 200",
      "Width = 2147483648",
      "Font = 3",
      "Panels = <\n item\n Nope = 1\n end>",
      "OnClick = Nope",
      "OnClick = Changed",
      "object X: TNope\n end",
      "object Widget1: TTestTimer\n end",
      "object W: TTestWidget\n end\n object w: TTestWidget\n end",
  };
  const auto message = [](auto Read) -> std::string {
    TTestForm form(nullptr);
    try {
      Read(form);
    } catch (const EReadError& e) {
      EXPECT_EQ(form.ComponentCount(), 0);
      EXPECT_TRUE(form.ComponentState().Empty());
      return e.Message().substr(e.Message().find(": ") + 2);
    }
    // A reader that accepts the body returns this text, so a body refused by only one of the two
    // shows up as a difference.
    return "no error";
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const std::string text = std::string("object Form1: TTestForm\n") + body + "\nend\n";
    const TBytes compiled = CompileComponentDefinition(text);
    EXPECT_EQ(message([&](TTestForm& f) { ReadComponentDefinition(&f, compiled); }),
              message([&](TTestForm& f) { ReadComponentDefinition(&f, text); }));
  }
}

TEST(FormBinary, CompilingMalformedTextNamesTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"object Form1: TTestForm\n  Width 5\nend", "line 2: expected '=' but found number 5"},
      {"object Form1: TTestForm\n  Width = )\nend",
       "line 2: expected a value for Width but found ')'"},
      {"object Form1: TTestForm\n  Panels = <\n  item\n  end\nend",
       "line 5: expected '>' but found 'end'"},
      {"object Form1: TTestForm\nend\nend", "line 3: unexpected 'end' after the final 'end'"},
      {"object Form1: TTestForm\n  Bitmap.Data = {ABC}\nend",
       "line 2: odd number of hex digits in binary data"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      CompileComponentDefinition(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), expected);
    }
  }
  // 70 nested widgets inside the form make 71 objects, closed by 71 ends. The text is balanced,
  // and only its depth can be refused.
  std::string deep = "object Form1: TTestForm\n";
  for (int i = 0; i < 70; ++i) deep += "object W" + std::to_string(i) + ": TTestWidget\n";
  for (int i = 0; i < 71; ++i) deep += "end\n";
  EXPECT_THROW(CompileComponentDefinition(deep), EReadError);
}

// Bytes written by hand: the signature and version, then what each case adds.
struct TWriter {
  // Four bytes of signature and one of version, so whatever a case adds first stands at offset 5.
  TWriter() : Out(std::begin(formbin::Signature), std::end(formbin::Signature)) {
    Out.push_back(formbin::Version);
  }
  TBytes Out;
  // Each method returns the writer, so a case can be built as one chain ending in Out.
  TWriter& Byte(std::initializer_list<std::uint8_t> Bytes) {
    Out.insert(Out.end(), Bytes);
    return *this;
  }
  // The length is a single byte, so Text must not be longer than 255 bytes.
  TWriter& Name(const std::string& Text) {
    Out.push_back(std::uint8_t(Text.size()));
    Out.insert(Out.end(), Text.begin(), Text.end());
    return *this;
  }
  TWriter& Object(const std::string& Class, const std::string& Component) {
    return Byte({formbin::ObjectTag}).Name(Class).Name(Component);
  }
  // 17 bytes: the tag, then 1 + 9 for the class and 1 + 5 for the name. After the 5 bytes of the
  // header, what follows the root starts at offset 22.
  TWriter& Root() { return Object("TTestForm", "Form1"); }
};

TEST(FormBinary, MalformedBytesRaiseClearErrors) {
  TWriter deep;
  deep.Root();
  // No object is closed, so the depth check has to fire before the data runs out. The root is
  // level 1 and W63 is level 65. It starts at 22 + 10 * 16 + 53 * 17 = 1083, as the ten widgets
  // with one digit take 16 bytes each and the others 17.
  for (int i = 0; i < 70; ++i) deep.Object("TTestWidget", "W" + std::to_string(i));
  // Offsets can be worked out from the root's end at 22. For Width, the name takes 1 + 5 bytes, so
  // the value's tag is at 28 and its number at 29. For Bitmap.Data, the tag is at 34, the
  // four-byte length at 35 and the data at 39, where 16 bytes are announced and 2 follow.
  const std::pair<TBytes, const char*> cases[] = {
      {TWriter().Out, "offset 5: expected an object but found the end of the data"},
      {TBytes{0x00, 'B', 'X', 'F'}, "offset 4: the data ends inside the version"},
      {TBytes{0x00, 'B', 'X', 'F', 0x02},
       "offset 4: unsupported version 2 of the compiled definition"},
      {TWriter().Byte({0x0C}).Out, "offset 5: expected an object but found tag 0x0C"},
      {TWriter().Byte({0xF8}).Name("TTestForm").Name("").Out, "offset 5: bad object flags 0xF8"},
      {TWriter().Byte({0xF0, 0x00, 0x00}).Out, "offset 6: a class name of length 0"},
      {TWriter().Byte({0xF0, 0x20, 'T'}).Out, "offset 6: the data ends inside a class name"},
      {TWriter().Root().Out, "offset 22: the data ends inside the end of an object"},
      {TWriter().Root().Byte({0x00, 0x00}).Out,
       "offset 23: 1 bytes after the end of the root object"},
      {TWriter().Root().Name("Width").Byte({0x03, 0x01}).Out,
       "offset 29: the data ends inside a number"},
      {TWriter().Root().Name("Width").Byte({0x0B}).Out,
       "offset 28: wrong value type for property Width: tag 0x0B"},
      {TWriter().Root().Name("Caption").Byte({0x07, 0xFF, 0xFF, 0xFF, 0x7F}).Out,
       "offset 30: a string longer than 1048576 bytes"},
      {TWriter().Root().Name("Bitmap.Data").Byte({0x08, 0x10, 0, 0, 0, 1, 2}).Out,
       "offset 39: the data ends inside binary data"},
      {TWriter().Root().Name("Panels").Byte({0x0A, 0x05}).Out, "offset 30: bad item tag 0x05"},
      {TWriter().Root().Name("Panels").Byte({0x0A, 0x01, 0xF0}).Out,
       "offset 31: expected the end of an object but found an object"},
      {TWriter().Root().Name("Font.Style").Byte({0x09, 0x02, 't'}).Out,
       "offset 34: the data ends inside a set element"},
      {deep.Out, "offset 1083: objects nested deeper than 64 levels"},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(expected);
    TTestForm form(nullptr);
    try {
      ReadComponentDefinition(&form, bytes);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), expected);
    }
    // Objects begun before the error must be gone again, however deep the read had got.
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

// Every cut of a good compiled definition raises EReadError and frees what
// the read made.
TEST(FormBinary, TruncatedCopiesFailCleanly) {
  const TBytes good = CompileComponentDefinition(R"(object Form1: TTestForm
  Caption = 'Main'
  object Widget1: TTestWidget
    Font.Style = [tsBold]
    Bitmap.Data = {0A1B}
    Panels = <
      item [0]
        Text = 'Panel1'
      end>
  end
end
)");
  // Starts with no bytes at all and stops one short of the whole, which is the only length that
  // reads without error.
  for (std::size_t n = 0; n < good.size(); ++n) {
    TTestForm form(nullptr);
    EXPECT_THROW(ReadComponentDefinition(&form, std::span(good.data(), n)), EReadError) << n;
    EXPECT_EQ(form.ComponentCount(), 0) << n;
    // Naming the widget binds this field, so a cut after the name tests that freeing the widget
    // also clears the pointer to it.
    EXPECT_EQ(form.Widget1, nullptr) << n;
  }
}

}  // namespace
