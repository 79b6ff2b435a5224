/*
 * Feeds text definitions to ReadComponentDefinition and checks the component tree it builds, the
 * order of the setter calls, the text WriteComponentDefinition gives back and the messages for
 * malformed input. Several tests start from kEveryKindOfValue, which is read into the fixture's
 * Form. The error tables and the damage test use a new form per case, so that nothing left by one
 * case can be taken for the result of the next. The test classes report their setter calls to the
 * global TestLog, which has to be emptied before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/FormReader.h>
#include <brix/classes/FormWriter.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/classes/Resources.h>

#include "TestClasses.h"

namespace {

class FormReaderTest : public ::testing::Test {
 protected:
  // Form is a member and so is built before SetUp runs; the clear therefore also drops anything
  // its construction logged.
  void SetUp() override { TestLog().clear(); }
  TTestForm Form{nullptr};
};

TEST_F(FormReaderTest, ReadsEveryKindOfValue) {
  ReadComponentDefinition(&Form, kEveryKindOfValue);

  EXPECT_EQ(Form.Name(), "Form1");
  EXPECT_EQ(Form.Left(), 10);
  EXPECT_EQ(Form.Color(), clWindow);
  ASSERT_NE(Form.Widget1, nullptr);
  ASSERT_NE(Form.Widget2, nullptr);
  ASSERT_NE(Form.Timer1, nullptr);
  TTestWidget& w = *Form.Widget1;
  EXPECT_EQ(w.Owner(), &Form);
  EXPECT_EQ(w.Left(), -5);
  // Written as $1F in the definition: 1 * 16 + 15 = 31.
  EXPECT_EQ(w.Width(), 31);
  // Stored as two literals joined by '+', with a doubled quote for the apostrophe and #13#10 for
  // the line break.
  EXPECT_EQ(w.Caption(), "It's\r\ntwo lines");
  EXPECT_EQ(w.Color(), 14925203);
  EXPECT_EQ(w.Alignment(), taMiddle);
  EXPECT_EQ(w.Font()->Height, -11);
  // The definition says clBtnFace. System colours have the top bit set and the system colour
  // index, here 15, in the low byte.
  EXPECT_EQ(w.Font()->Color, TColor(0x8000000F));
  EXPECT_EQ(w.Font()->Name, "Segoe UI");
  EXPECT_EQ(w.Font()->Style, (TTestStyles{tsBold, tsItalic}));
  // The digits are split as 0A1B2C and 3d over two lines: white space between bytes is skipped and
  // both letter cases count as hex.
  EXPECT_EQ(w.Bitmap()->Bytes, (std::vector<std::uint8_t>{0x0A, 0x1B, 0x2C, 0x3D}));

  ASSERT_EQ(w.Panels()->Count(), 2);
  TTestItem* p0 = w.Panels()->Items(0);
  EXPECT_EQ(p0->Picture()->Bytes, (std::vector<std::uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(p0->Text(), "Panel1");
  EXPECT_EQ(p0->Width(), 80);
  EXPECT_EQ(w.Panels()->Items(1)->Width(), 100) << "omitted property keeps its default";
  EXPECT_EQ(w.Panels()->Items(1)->Alignment(), taRight);
  EXPECT_EQ(w.Panels()->Updates, std::vector<std::string>{"*"}) << "one notification per read";

  EXPECT_FALSE(Form.Widget2->Visible());
  // Nesting in the text decides the parent, not the owner: Widget2 stands inside Widget1, yet the
  // root owns both.
  EXPECT_EQ(Form.Widget2->Owner(), &Form);
  EXPECT_EQ(Form.Widget2->ParentWidget, Form.Widget1);
  EXPECT_EQ(Form.Timer1->Interval, 1000);
  // TTestTimer declares no Left or Top; the two values of 8 in the definition arrive as its design
  // position.
  EXPECT_EQ(Form.Timer1->DesignInfo(), (POINT{8, 8}));

  // Calling through the events proves that the handlers are bound to this very Form. OnClick runs
  // Timer1Timer and brings Clicks to 1; OnChange(10) runs Changed and brings it to 11.
  ASSERT_TRUE(w.OnClick);
  w.OnClick(&w);
  EXPECT_EQ(Form.Clicks, 1);
  EXPECT_EQ(Form.LastSender, &w);
  w.OnChange(10);
  EXPECT_EQ(Form.Clicks, 11);
  Form.Timer1->OnTimer(Form.Timer1);
  EXPECT_EQ(Form.LastSender, Form.Timer1);

  // No loading or reading state may outlast the read, neither on the children nor on the root
  // checked below.
  for (int i = 0; i < Form.ComponentCount(); ++i) {
    EXPECT_TRUE(Form.Components(i)->ComponentState().Empty()) << Form.Components(i)->Name();
  }
  EXPECT_TRUE(Form.ComponentState().Empty());
}

TEST_F(FormReaderTest, AppliesValuesInStoredOrderWithReadingStates) {
  ReadComponentDefinition(&Form, kEveryKindOfValue);
  // A child gets its parent before its own values, and Loaded runs only after the last value of
  // the whole tree, root first. The brackets show the states at each call: both L and R for
  // setters, L alone for Loaded. Colours and enums are logged as numbers: clWindow is 0x80000005,
  // which is -2147483643 when signed, and taMiddle is 2. Font, Bitmap and Timer1 log nothing.
  const std::vector<std::string> expected = {
      "Form1.Left=10 [LR]",
      "Form1.Caption=Main [LR]",
      "Form1.Color=-2147483643 [LR]",
      "Widget1.Parent=Form1(L) [LR]",
      "Widget1.Left=-5 [LR]",
      "Widget1.Width=31 [LR]",
      "Widget1.Caption=It's\r\ntwo lines [LR]",
      "Widget1.Color=14925203 [LR]",
      "Widget1.Alignment=2 [LR]",
      "Update",
      "Widget2.Parent=Widget1(L) [LR]",
      "Widget2.Visible=0 [LR]",
      "Form1.Loaded [L]",
      "Widget1.Loaded [L]",
      "Widget2.Loaded [L]",
  };
  EXPECT_EQ(TestLog(), expected);
}

TEST_F(FormReaderTest, CollectionIsClearedOnlyWhenItemsAreStored) {
  Form.Panels()->Add();
  Form.Panels()->Add();
  // Forgets what the two Add calls reported, so that the last check counts the notifications of
  // the reads alone.
  Form.Panels()->Updates.clear();
  ReadComponentDefinition(&Form, "object Form1: TTestForm\n  Panels = <>\nend\n");
  // An empty list leaves the two existing items in place; the read below, which stores one item,
  // replaces both.
  EXPECT_EQ(Form.Panels()->Count(), 2);

  ReadComponentDefinition(
      &Form, "object Form1: TTestForm\n  Panels = <\n  item\n  Text = 'x'\n  end>\nend");
  ASSERT_EQ(Form.Panels()->Count(), 1);
  EXPECT_EQ(Form.Panels()->Items(0)->Text(), "x");
  // One entry for each of the two reads, so the empty list notifies as well.
  EXPECT_EQ(Form.Panels()->Updates, (std::vector<std::string>{"*", "*"}));
}

TEST_F(FormReaderTest, WriterOmitsDefaultsAndRoundTrips) {
  ReadComponentDefinition(&Form, kEveryKindOfValue);
  // The result is not compared with kEveryKindOfValue, because the writer has its own spelling:
  // $1F comes back as 31 and the two joined literals as one.
  const AnsiString text = WriteComponentDefinition(&Form);
  EXPECT_NE(text.find("Width = 31"), AnsiString::npos);
  EXPECT_NE(text.find("Color = clWindow"), AnsiString::npos);
  EXPECT_NE(text.find("Font.Style = [tsBold, tsItalic]"), AnsiString::npos);
  EXPECT_NE(text.find("Caption = 'It''s'#13#10'two lines'"), AnsiString::npos);
  EXPECT_NE(text.find("OnTimer = Timer1Timer"), AnsiString::npos);
  EXPECT_EQ(text.find("Interval"), AnsiString::npos) << "default value written";
  EXPECT_EQ(text.find("Widget2.Width"), AnsiString::npos);

  TTestForm copy(nullptr);
  ReadComponentDefinition(&copy, text);
  // Writing the copy must give the same text again, so a value lost or changed on either way shows
  // up as a difference.
  EXPECT_EQ(WriteComponentDefinition(&copy), text);
  EXPECT_EQ(copy.Widget2->ParentWidget, copy.Widget1);
  EXPECT_EQ(copy.Timer1->DesignInfo(), (POINT{8, 8}));
}

TEST_F(FormReaderTest, FindsStoredDefinitionByClassName) {
  // The span handed to reg does not own its bytes. The string is static and declared before reg,
  // so it is destroyed after it.
  static const std::string text = "object Form1: TTestForm\n  Caption = 'From resource'\nend\n";
  // The resource is registered under the class name in capitals, while the lookup below starts
  // from TTestForm's class.
  static const ResourceRegistration reg(
      RT_RCDATA, "TTESTFORM",
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  EXPECT_TRUE(InitInheritedComponent(&Form, TTestForm::StaticClass()));
  EXPECT_EQ(Form.Caption(), "From resource");
  // No definition is registered here for TTestWidget; that is reported by the result, not by an
  // exception.
  EXPECT_FALSE(InitInheritedComponent(&Form, TTestWidget::StaticClass()));
}

// A class that is no field type of the root: found only once registered.
class TTestLabel : public TTestWidget {
 public:
  static const TMetaClass* StaticClass() {
    // Built on the first call and kept from then on. The address serves as the identity of the
    // class, which is why tests compare these pointers directly.
    static const TMetaClass Meta = TMetaClassBuilder<TTestLabel, TTestWidget>("TTestLabel");
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  using TTestWidget::TTestWidget;
};

TEST_F(FormReaderTest, UsesRegisteredClasses) {
  const char* text = "object Form1: TTestForm\n  object Label1: TTestLabel\n  end\nend";
  // The form has no field of type TTestLabel, so the name cannot be resolved until RegisterClass
  // has run. The second read uses the same Form, which must still be usable after the failed one.
  EXPECT_THROW(ReadComponentDefinition(&Form, text), EClassNotFound);
  RegisterClass(TTestLabel::StaticClass());
  ReadComponentDefinition(&Form, text);
  // The name is stored as Label1; the lookup ignores case.
  EXPECT_EQ(Form.FindComponent("label1")->ClassType(), TTestLabel::StaticClass());
}

struct TBadCase {
  const char* Body;  // inside "object Form1: TTestForm" ... "end"
  const char* Message;
};

// Each body starts on line 2.
const TBadCase BadCases[] = {
    {"Colour = clRed", "line 2: unknown property 'Colour' of TTestForm"},
    {"Font.Size = 1", "line 2: unknown property 'Size' of TTestFont"},
    {"Width = 'abc'", "line 2: wrong value type for property Width: a string"},
    {"Visible = 1", "line 2: wrong value type for property Visible: number 1"},
    {"Color = clNoSuch", "line 2: 'clNoSuch' is not a valid value for property Color"},
    {"Alignment = taNope", "line 2: 'taNope' is not a valid value for property Alignment"},
    {"Font.Style = [tsBold, tsNope]", "line 2: 'tsNope' is not an element of TTestStyle"},
    {"Font.Style = [tsBold tsItalic]", "line 2: expected ',' but found 'tsItalic'"},
    {"Caption = 'abc\n", "line 2: unterminated string"},
    {"Caption = 'a' +\n  3", "line 3: expected a string after '+' but found number 3"},
    {"Caption = #1114112", "line 2: bad character code #1114112"},
    {"Bitmap.Data = {\n  0G}", "line 3: bad hex digit in binary data"},
    {"Bitmap.Data = {ABC}", "line 2: odd number of hex digits in binary data"},
    {"Bitmap.Data = 12", "line 2: expected binary data for Data but found number 12"},
    {"Small = 200", "line 2: value 200 out of range for property Small"},
    {"Word = -1", "line 2: value -1 out of range for property Word"},
    {"Width = 2147483648", "line 2: value 2147483648 out of range for property Width"},
    {"Width = 99999999999999999999", "line 2: number is too large"},
    {"Width = 1.5", "line 2: malformed number"},
    {"Width = @", "line 2: unexpected character '@'"},
    {"Width 5", "line 2: expected '=' but found number 5"},
    {"Font = 3", "line 2: property Font holds an object; set its properties as Font.Name"},
    {"Panels = 3", "line 2: expected '<' for collection Panels but found number 3"},
    {"Panels = <\n item\n Nope = 1\n end>", "line 4: unknown property 'Nope' of TTestItem"},
    {"Panels = <\n item\n end", "line 5: expected '>' but found 'end'"},
    {"OnClick = Nope", "line 2: method Nope not found in TTestForm"},
    {"OnClick = Changed", "line 2: Changed: handler does not match the signature of event OnClick"},
    {"object X: TNope\n end", "line 2: class TNope not found"},
    {"object X: TTestItem\n end", "line 2: class TTestItem cannot be created as a component"},
    {"object Widget1: TTestTimer\n end", "line 2: Widget1 is a TTestTimer, not a TTestWidget"},
    {"object W: TTestWidget\n end\n object w: TTestWidget\n end",
     "line 4: A component named w already exists"},
    {"object Widget1: TTestWidget\n Width = 1", "line 5: expected 'end' but found end of text"},
};

TEST_F(FormReaderTest, MalformedInputGivesClearErrorAndFreesWhatWasCreated) {
  // Lets the body with "object X: TTestItem" get past the class lookup, so that it fails for not
  // being a component instead of not being found.
  RegisterClass(TTestItem::StaticClass());
  for (const TBadCase& c : BadCases) {
    SCOPED_TRACE(c.Body);
    TTestForm form(nullptr);
    const std::string text = std::string("object Form1: TTestForm\n") + c.Body + "\nend\n";
    try {
      ReadComponentDefinition(&form, text);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // Some bodies fail after a child was created, and the last one after Widget1 was read. The
    // children must be gone, the field must be null again and the root must carry no leftover
    // state.
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.Widget1, nullptr);
    EXPECT_TRUE(form.ComponentState().Empty());
  }
}

TEST_F(FormReaderTest, MalformedStructure) {
  // These are complete texts, since the faults lie in the header, after the final 'end' or where
  // the text breaks off.
  const std::pair<std::string, std::string> cases[] = {
      {"", "line 1: expected 'object' but found end of text"},
      {"object Form1: TOther\nend",
       "line 1: a definition of TOther cannot be read into a TTestForm"},
      {"object Form1: TTestForm\nend\nend", "line 3: unexpected 'end' after the final 'end'"},
      {"object Form1: TTestForm\n\x01", "line 2: unexpected character #1"},
      {"object : TTestForm\nend", "line 1: expected a component name but found ':'"},
      {"object Form1: TTestForm\nBitmap.Data = {AB", "line 2: unterminated binary data"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    TTestForm form(nullptr);
    try {
      ReadComponentDefinition(&form, text);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST_F(FormReaderTest, LimitsNestingAndSizes) {
  std::string deep = "object Form1: TTestForm\n";
  for (int i = 0; i < 70; ++i) deep += "object W" + std::to_string(i) + ": TTestWidget\n";
  // One 'end' for each of the 70 widgets and one for the form, so depth is the only thing wrong
  // with the text.
  for (int i = 0; i < 71; ++i) deep += "end\n";
  try {
    ReadComponentDefinition(&Form, deep);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "line 65: objects nested deeper than 64 levels");
  }
  EXPECT_EQ(Form.ComponentCount(), 0);

  // The two literals join to 1,048,577 characters, one more than 2^20.
  const std::string big =
      "object Form1: TTestForm\nCaption = '" + std::string(1 << 20, 'a') + "' + 'b'\nend";
  EXPECT_THROW(ReadComponentDefinition(&Form, big), EReadError);
}

// Damaged copies of a good definition either read or raise EReadError, and
// never leave components behind after an error.
TEST_F(FormReaderTest, DamagedDefinitionsFailCleanly) {
  const std::string good = kEveryKindOfValue;
  // Reading without an error is accepted, as some damage still leaves a valid definition. An
  // exception of another type is not caught here and fails the test.
  auto check = [](const std::string& text) {
    TTestForm form(nullptr);
    try {
      ReadComponentDefinition(&form, text);
    } catch (const EReadError&) {
      EXPECT_EQ(form.ComponentCount(), 0) << text;
      EXPECT_TRUE(form.ComponentState().Empty());
    }
  };
  // Every proper prefix, from the empty text to the one that lacks only the last character.
  for (std::size_t n = 0; n < good.size(); ++n) check(good.substr(0, n));
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  // Mostly characters that open, close or separate tokens, so that a single swap can change the
  // structure, plus two bytes outside printable ASCII.
  const std::string alphabet = "'#${}<>[]=+:,.-0aZ \n\x01\xff";
  for (int i = 0; i < 2000; ++i) {
    std::string text = good;
    text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
    check(text);
  }
}

}  // namespace
