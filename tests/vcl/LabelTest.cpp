// TLabel on the headless display, checked by the pixels of its parent's
// window: where the caption's ink lies for each alignment, layout and
// wrapping, the sizes AutoSize gives, what lies beneath a transparent label,
// the order and clipping of the paint, a definition read and written back,
// and the mouse messages the parent's window hands it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/FormReader.h>
#include <brix/classes/FormWriter.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Label.h>
#include <brix/vcl/VclColors.h>

#include "VclFixture.h"

namespace {

std::uint32_t Rgb(TColor Color) { return gfx::FromColorRef(ColorToRGB(Color)) & 0xFFFFFF; }

// The smallest rectangle around the pixels of Area (snapshot coordinates)
// that differ from Background; empty when there are none.
RECT InkBounds(const gfx::Surface& Shot, RECT Area, std::uint32_t Background) {
  RECT ink{Area.right, Area.bottom, Area.left, Area.top};
  for (int y = Area.top; y < Area.bottom; ++y) {
    for (int x = Area.left; x < Area.right; ++x) {
      if ((Shot.Pixel(x, y) & 0xFFFFFF) == Background) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink.left < ink.right ? ink : RECT{};
}

bool HasPixel(const gfx::Surface& Shot, RECT Area, std::uint32_t Color) {
  for (int y = Area.top; y < Area.bottom; ++y)
    for (int x = Area.left; x < Area.right; ++x)
      if ((Shot.Pixel(x, y) & 0xFFFFFF) == Color) return true;
  return false;
}

RECT Offset(RECT R, int Dx, int Dy) {
  return {R.left + Dx, R.top + Dy, R.right + Dx, R.bottom + Dy};
}

// One line's size in a font, measured through a canvas of its own.
SIZE Measure(TFont* Font, const AnsiString& Text) {
  gfx::Surface scratch(1, 1);
  gfx::DeviceContext dc(&scratch);
  TCanvas canvas;
  canvas.SetHandle(&dc);
  canvas.SetFont(Font);
  return canvas.TextExtent(Text);
}

// A windowed parent that draws its own background.
class TPaintedPanel : public TCustomControl {
 public:
  explicit TPaintedPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque});
  }
  TColor Fill = clRed;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(GetClientRect());
  }
};

class LabelTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    Form.reset(NewForm(260, 160));
    Form->SetColor(clWhite);
    // Large enough that the stems of the glyphs are fully covered: the
    // text's own colour shows.
    Form->Font()->SetHeight(-20);
    Form->Font()->SetStyle({fsBold});
  }

  TLabel* AddLabel(TWinControl* Parent, RECT Bounds, const AnsiString& Caption) {
    auto* label = new TLabel(Form.get());
    label->SetAutoSize(false);
    label->SetBounds(Bounds.left, Bounds.top, Bounds.Width(), Bounds.Height());
    label->SetColor(clYellow);
    label->SetCaption(Caption);
    label->SetParent(Parent);
    return label;
  }

  gfx::Surface Shot() {
    if (!Form->Showing()) Form->Show();
    Application->ProcessMessages();
    FreeDeviceContexts();
    return win::SnapshotWindow(Form->Handle());
  }

  std::unique_ptr<TForm> Form;
};

struct LayoutCase {
  TAlignment Alignment;
  TTextLayout Layout;
  bool WordWrap;
};

// Each line's ink lies in the cell the alignment and layout give it (its
// measured width, one line high) and spans most of it.
TEST_F(LabelTest, CaptionInkFollowsAlignmentLayoutAndWordWrap) {
  std::vector<LayoutCase> cases;
  for (TAlignment a : {taLeftJustify, taRightJustify, taCenter})
    for (TTextLayout l : {tlTop, tlCenter, tlBottom})
      for (bool wrap : {false, true}) cases.push_back({a, l, wrap});

  TLabel* label = AddLabel(Form.get(), {}, "");
  const SIZE two = Measure(label->Font(), "Mm Mm");
  // Two words fit, three do not; three lines' room.
  const int W = two.cx + 12, H = two.cy * 3;
  label->SetBounds(20, 10, W, H);
  ASSERT_GT(Measure(label->Font(), "Mm Mm Mm").cx, W);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int(c.Alignment) << ", layout "
                                    << int(c.Layout) << ", word wrap " << c.WordWrap);
    label->SetAlignment(c.Alignment);
    label->SetLayout(c.Layout);
    label->SetWordWrap(c.WordWrap);
    label->SetCaption(c.WordWrap ? "Mm Mm Mm" : "Mm Mm");
    const std::vector<AnsiString> lines =
        c.WordWrap ? std::vector<AnsiString>{"Mm Mm", "Mm"} : std::vector<AnsiString>{"Mm Mm"};
    const int lineH = two.cy, blockH = lineH * int(lines.size());
    const int top = c.Layout == tlTop ? 0 : c.Layout == tlBottom ? H - blockH : (H - blockH) / 2;
    const gfx::Surface shot = Shot();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int w = Measure(label->Font(), lines[i]).cx;
      const int left = c.Alignment == taLeftJustify    ? 0
                       : c.Alignment == taRightJustify ? W - w
                                                       : (W - w) / 2;
      const RECT cell = Offset({left, top + int(i) * lineH, left + w, top + int(i + 1) * lineH},
                               label->Left(), label->Top());
      const RECT band{label->Left(), cell.top, label->Left() + W, cell.bottom};
      const RECT ink = InkBounds(shot, band, Rgb(clYellow));
      EXPECT_GE(ink.left, cell.left - 1) << "line " << i;
      EXPECT_LE(ink.right, cell.right + 1) << "line " << i;
      EXPECT_GE(ink.Width(), w - 4) << "line " << i;
      EXPECT_GT(ink.Height(), lineH / 3) << "line " << i;
    }
    // Nothing outside the text's block.
    const RECT all = Offset({0, 0, W, H}, label->Left(), label->Top());
    const RECT ink = InkBounds(shot, all, Rgb(clYellow));
    EXPECT_GE(ink.top, label->Top() + top);
    EXPECT_LE(ink.bottom, label->Top() + top + blockH);
  }
}

struct AutoSizeCase {
  TAlignment Alignment;
  bool WordWrap;
  const char* First;
  const char* Second;
  int SecondLines;  ///< with WordWrap, in a label two "Mm" wide
};

// Left and centred labels grow to the right, right-aligned ones to the
// left; a wrapping label keeps its width and takes its lines' height. The
// top stays, and the new text is painted.
TEST_F(LabelTest, AutoSizeTakesTheTextsSizeFromTheFixedEdge) {
  const AutoSizeCase cases[] = {
      {taLeftJustify, false, "Lines", "Lines: 42", 1},
      {taRightJustify, false, "Lines", "Lines: 42", 1},
      {taCenter, false, "Lines", "Lines: 42", 1},
      {taLeftJustify, true, "Mm", "Mm Mm Mm Mm", 2},
  };
  for (const AutoSizeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "alignment " << int(c.Alignment) << ", word wrap " << c.WordWrap);
    TLabel* label = AddLabel(Form.get(), {}, "");
    const int width = Measure(label->Font(), "Mm Mm").cx + 12;
    label->SetBounds(40, 20, width, 17);
    label->SetAlignment(c.Alignment);
    label->SetWordWrap(c.WordWrap);
    label->SetAutoSize(true);
    const int right = 40 + width;
    for (const char* caption : {c.First, c.Second}) {
      label->SetCaption(caption);
      const SIZE text = Measure(label->Font(), caption);
      EXPECT_EQ(label->Top(), 20);
      if (c.WordWrap) {
        const int lines = caption == c.First ? 1 : c.SecondLines;
        EXPECT_EQ(label->BoundsRect(), (RECT{40, 20, right, 20 + lines * text.cy})) << caption;
      } else {
        const int left = c.Alignment == taRightJustify ? right - text.cx : 40;
        EXPECT_EQ(label->BoundsRect(), (RECT{left, 20, left + text.cx, 20 + text.cy})) << caption;
      }
      const gfx::Surface shot = Shot();
      const RECT ink = InkBounds(shot, label->BoundsRect(), Rgb(clYellow));
      EXPECT_GE(ink.Width(), Measure(label->Font(), c.WordWrap ? "Mm" : caption).cx - 4);
    }
    delete label;
  }
}

// With ShowAccelChar '&' marks a mnemonic and "&&" is one '&'; without it
// the caption shows as it is.
TEST_F(LabelTest, ShowAccelCharDecidesWhatTheAmpersandsShow) {
  struct Case {
    const char* Caption;
    bool ShowAccelChar;
    const char* Shown;
  };
  const Case cases[] = {{"&Lines", true, "Lines"},
                        {"A&&B", true, "A&B"},
                        {"A&&B", false, "A&&B"},
                        {"&Lines", false, "&Lines"}};
  TLabel* label = AddLabel(Form.get(), {10, 10, 100, 30}, "");
  label->SetAutoSize(true);
  for (const Case& c : cases) {
    label->SetShowAccelChar(c.ShowAccelChar);
    label->SetCaption(c.Caption);
    EXPECT_EQ(label->Width(), Measure(label->Font(), c.Shown).cx) << c.Caption;
  }
}

// An opaque label covers its bounds with Color; a transparent one leaves
// what its parent drew there: a form's erased background, or a custom
// control's own painting.
TEST_F(LabelTest, TransparentLeavesTheParentsPixelsBeneath) {
  auto* panel = new TPaintedPanel(Form.get());
  panel->SetBounds(120, 10, 100, 60);
  panel->SetParent(Form.get());
  struct Case {
    bool OnPanel;
    bool Transparent;
    TColor Beneath;
  };
  const Case cases[] = {{false, false, clYellow},
                        {false, true, clWhite},
                        {true, false, clYellow},
                        {true, true, clRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "on the panel " << c.OnPanel << ", transparent " << c.Transparent);
    TWinControl* parent = c.OnPanel ? static_cast<TWinControl*>(panel) : Form.get();
    TLabel* label = AddLabel(parent, {10, 10, 80, 40}, "x");
    label->SetTransparent(c.Transparent);
    const gfx::Surface shot = Shot();
    const POINT origin = c.OnPanel ? POINT{panel->Left(), panel->Top()} : POINT{0, 0};
    const RECT inShot = Offset(label->BoundsRect(), origin.x, origin.y);
    EXPECT_EQ(shot.Pixel(inShot.right - 3, inShot.bottom - 3) & 0xFFFFFF, Rgb(c.Beneath));
    EXPECT_TRUE(HasPixel(shot, inShot, Rgb(clWindowText)));  // the caption
    delete label;
  }
}

// The form's background comes first, then the labels in the order they
// joined; nothing of a label's text goes past its bounds.
TEST_F(LabelTest, LabelsPaintAfterTheFormInOrderAndClippedToTheirBounds) {
  TLabel* under = AddLabel(Form.get(), {10, 10, 70, 30}, "MMMMMMMMMMMMMMMMMMMM");
  TLabel* over = AddLabel(Form.get(), {50, 20, 90, 40}, "");
  over->SetColor(clLime);
  gfx::Surface shot = Shot();
  EXPECT_EQ(shot.Pixel(55, 25) & 0xFFFFFF, Rgb(clLime));  // the later label is on top
  EXPECT_EQ(InkBounds(shot, {70, 10, 200, 20}, Rgb(clWhite)).Width(), 0);
  EXPECT_TRUE(HasPixel(shot, {10, 10, 50, 30}, Rgb(clWindowText)));

  // A repaint of the whole form erases and paints the labels over it again.
  Form->Invalidate();
  shot = Shot();
  EXPECT_TRUE(HasPixel(shot, under->BoundsRect(), Rgb(clYellow)));
  EXPECT_TRUE(HasPixel(shot, under->BoundsRect(), Rgb(clWindowText)));
  EXPECT_EQ(shot.Pixel(55, 25) & 0xFFFFFF, Rgb(clLime));
}

// A hidden label draws nothing, from the start or once hidden; a disabled
// one draws its text grey.
TEST_F(LabelTest, HiddenLabelDrawsNothingAndDisabledTextIsGrey) {
  TLabel* hidden = AddLabel(Form.get(), {10, 10, 80, 30}, "Hidden");
  hidden->Hide();
  TLabel* later = AddLabel(Form.get(), {10, 40, 80, 60}, "Later");
  TLabel* disabled = AddLabel(Form.get(), {10, 70, 80, 90}, "Grey");
  disabled->SetEnabled(false);
  gfx::Surface shot = Shot();
  EXPECT_EQ(InkBounds(shot, hidden->BoundsRect(), Rgb(clWhite)).Width(), 0);
  EXPECT_TRUE(HasPixel(shot, later->BoundsRect(), Rgb(clWindowText)));
  EXPECT_TRUE(HasPixel(shot, disabled->BoundsRect(), Rgb(clGrayText)));
  EXPECT_FALSE(HasPixel(shot, disabled->BoundsRect(), Rgb(clWindowText)));

  later->Hide();
  shot = Shot();
  EXPECT_EQ(InkBounds(shot, later->BoundsRect(), Rgb(clWhite)).Width(), 0);
}

// Outside a paint the canvas draws into the parent's window at the label's
// place, clipped to it; without a parent there is nothing to draw on.
TEST_F(LabelTest, CanvasOutsidePaintDrawsAtTheLabelsPlaceOnly) {
  TLabel* label = AddLabel(Form.get(), {30, 20, 60, 40}, "");
  Shot();
  TCanvas* canvas = label->Canvas();
  canvas->SetPixel(0, 0, clRed);
  canvas->SetPixel(-1, 0, clRed);
  canvas->SetPixel(30, 0, clRed);
  FreeDeviceContexts();
  const gfx::Surface shot = win::SnapshotWindow(Form->Handle());
  EXPECT_EQ(shot.Pixel(30, 20) & 0xFFFFFF, Rgb(clRed));
  EXPECT_EQ(shot.Pixel(29, 20) & 0xFFFFFF, Rgb(clWhite));
  EXPECT_EQ(shot.Pixel(60, 20) & 0xFFFFFF, Rgb(clWhite));

  TLabel orphan(nullptr);
  EXPECT_THROW(orphan.Canvas()->Handle(), EInvalidOperation);
}

// Presses and releases the left button at a point of the form's client area.
class LabelMouseTest : public LabelTest {
 protected:
  void ClickAt(POINT Client) {
    const POINT p = Form->ClientToScreen(Client);
    Display->Click(p.x, p.y);
    Pump();
  }
  void Pump() {
    Application->ProcessMessages();
    while (Display->HasPendingInput()) {
      WaitMessage();
      Application->ProcessMessages();
    }
  }
};

// The form's window hands the messages over a visible, enabled label to it,
// in the label's client coordinates; a hidden or disabled label lets the
// form have them. A press on the label held while the pointer leaves it
// stays the label's, and fires no click.
TEST_F(LabelMouseTest, ClickOverTheLabelReachesItThroughTheFormsWindow) {
  struct Case {
    bool Visible;
    bool Enabled;
    bool LabelGetsIt;
  };
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  Shot();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "visible " << c.Visible << ", enabled " << c.Enabled);
    TLabel* label = AddLabel(Form.get(), {30, 20, 130, 40}, "Click me");
    label->SetVisible(c.Visible);
    label->SetEnabled(c.Enabled);
    std::vector<AnsiString> log;
    label->SetOnClick([&](TObject*) { log.push_back("label click"); });
    label->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int X, int Y) {
      log.push_back(Format("label down %d,%d", X, Y));
    });
    Form->SetOnClick([&](TObject*) { log.push_back("form click"); });
    Display->AdvanceClock(1000);  // no double click
    ClickAt({35, 27});
    const std::vector<AnsiString> expected =
        c.LabelGetsIt ? std::vector<AnsiString>{"label down 5,7", "label click"}
                      : std::vector<AnsiString>{"form click"};
    EXPECT_EQ(log, expected);
    delete label;
  }

  TLabel* label = AddLabel(Form.get(), {30, 20, 130, 40}, "Click me");
  int clicks = 0, ups = 0;
  label->SetOnClick([&](TObject*) { ++clicks; });
  label->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int X, int) {
    ++ups;
    EXPECT_EQ(X, 170);
  });
  const POINT down = Form->ClientToScreen({35, 27});
  const POINT up = Form->ClientToScreen({200, 27});
  Display->MovePointer(down.x, down.y);
  Display->PressButton(win::PointerButton::Left);
  Display->MovePointer(up.x, up.y);
  Display->ReleaseButton(win::PointerButton::Left);
  Pump();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(label->MouseCapture());
}

// A right click on the label asks the label for its context menu, in its
// client coordinates; one it does not handle goes on to the form.
TEST_F(LabelMouseTest, RightClickOnTheLabelAsksItForTheContextMenu) {
  TLabel* label = AddLabel(Form.get(), {30, 20, 130, 40}, "Lines");
  std::vector<AnsiString> log;
  bool handle = true;
  label->SetOnContextPopup([&](TObject*, POINT At, bool& Handled) {
    log.push_back(Format("label %d,%d", int(At.x), int(At.y)));
    Handled = handle;
  });
  Form->SetOnContextPopup([&](TObject*, POINT At, bool& Handled) {
    log.push_back(Format("form %d,%d", int(At.x), int(At.y)));
    Handled = true;
  });
  Shot();
  const POINT p = Form->ClientToScreen({35, 27});
  Display->Click(p.x, p.y, win::PointerButton::Right);
  Pump();
  EXPECT_EQ(log, (std::vector<AnsiString>{"label 5,7"}));
  log.clear();
  handle = false;
  Display->AdvanceClock(1000);
  Display->Click(p.x, p.y, win::PointerButton::Right);
  Pump();
  EXPECT_EQ(log, (std::vector<AnsiString>{"label 5,7", "form 35,27"}));
}

TEST_F(LabelMouseTest, PointerOverTheLabelGivesItsHint) {
  TLabel* label = AddLabel(Form.get(), {30, 20, 130, 40}, "Lines");
  label->SetHint("Short|The number of lines");
  Form->SetHint("Form|The form");
  Shot();
  POINT p = Form->ClientToScreen({40, 30});
  Display->MovePointer(p.x, p.y);
  Pump();
  EXPECT_EQ(Application->Hint(), "The number of lines");
  p = Form->ClientToScreen({200, 100});
  Display->MovePointer(p.x, p.y);
  Pump();
  EXPECT_EQ(Application->Hint(), "The form");
}

// A form whose handler a definition binds.
class TLabelForm : public TForm {
 public:
  static const TMetaClass* StaticClass() {
    static const TMetaClass Meta = TMetaClassBuilder<TLabelForm, TForm>("TLabelForm")
                                       .Method("Label1Click", &TLabelForm::Label1Click);
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TLabelForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  void Label1Click(TObject* Sender) { Clicked = Sender; }
  TObject* Clicked = nullptr;
};

const char kLabelForm[] = R"(object LabelForm: TLabelForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'Labels'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 120
    Height = 40
    Hint = 'Lines'
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Lines: 42'
    Color = clYellow
    Layout = tlCenter
    ParentColor = False
    ParentShowHint = False
    ShowAccelChar = False
    ShowHint = True
    Transparent = True
    WordWrap = True
    OnClick = Label1Click
  end
  object Label2: TLabel
    Left = 8
    Top = 60
    Width = 200
    Height = 13
    Caption = 'Lines: 42'
  end
end
)";

TEST_F(LabelTest, DefinitionIsReadAndWrittenBack) {
  auto* form = new TLabelForm(Application);
  ReadComponentDefinition(form, kLabelForm);
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Lines: 42");
  EXPECT_EQ(label->Alignment(), taRightJustify);
  EXPECT_EQ(label->Layout(), tlCenter);
  EXPECT_FALSE(label->AutoSize());
  EXPECT_TRUE(label->Transparent());
  EXPECT_TRUE(label->WordWrap());
  EXPECT_FALSE(label->ShowAccelChar());
  EXPECT_EQ(label->Parent(), form);
  EXPECT_EQ(label->Width(), 120);
  label->OnClick()(label);
  EXPECT_EQ(form->Clicked, label);

  // The second label takes its text's size once the definition is read.
  auto* sized = dynamic_cast<TLabel*>(form->FindComponent("Label2"));
  ASSERT_NE(sized, nullptr);
  const SIZE text = Measure(sized->Font(), "Lines: 42");
  EXPECT_EQ(sized->Width(), text.cx);
  EXPECT_EQ(sized->Height(), text.cy);
  AnsiString expected = kLabelForm;
  const AnsiString stored = "    Width = 200\n    Height = 13\n";
  expected.replace(expected.find(stored), stored.size(),
                   Format("    Width = %d\n    Height = %d\n", int(text.cx), int(text.cy)));
  EXPECT_EQ(WriteComponentDefinition(form), expected);
}

TEST_F(LabelTest, ALabelIsFoundByNameAndANamedOneShowsItsName) {
  EXPECT_EQ(GetClass("TLabel"), TLabel::StaticClass());
  TLabel label(nullptr);
  label.SetName("Label1");
  EXPECT_EQ(label.Caption(), "Label1");
  label.SetCaption("Lines");
  label.SetName("Label2");
  EXPECT_EQ(label.Caption(), "Lines");
}

}  // namespace
