/*
 * Draws a caption and, with AutoSize, keeps the label's bounds at the size of its text. Setters
 * that affect the measured size go through AdjustBounds, which asks TextExtent and sets the
 * bounds; those for alignment, layout and transparency only repaint. Measuring and painting share
 * TextFormat, so that lines break alike in both. No resizing happens while the label is being
 * loaded; Loaded catches up at the end.
 */
#include <brix/vcl/Label.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Font.h>

namespace {

const bool kRegistered = (RegisterClass("TLabel", &TLabel::StaticClass), true);

bool IsLoading(const TComponent* Component) {
  return Component->ComponentState().Contains(csLoading);
}

}  // namespace

const TMetaClass* TLabel::StaticClass() {
  using L = TLabel;
  // The defaults given here repeat the field initialisers in the class. They must stay equal,
  // since a property left out of a definition as default keeps whatever the constructor set.
  static const TMetaClass Meta =
      TMetaClassBuilder<TLabel, TGraphicControl>("TLabel")
          .Publish({"Align"})
          .Enum("Alignment", &L::FAlignment, &L::SetAlignment, AlignmentInfo())
          .Default(taLeftJustify)
          .Publish({"Anchors"})
          .Boolean("AutoSize", &L::FAutoSize, &L::SetAutoSize)
          .Default(true)
          .Publish({"BiDiMode"})
          .String("Caption", &L::FCaption, &L::SetCaption)
          .Publish(
              {"Color", "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"})
          .Enum("Layout", &L::FLayout, &L::SetLayout, TextLayoutInfo())
          .Default(tlTop)
          .Publish({"ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"})
          .Boolean("ShowAccelChar", &L::FShowAccelChar, &L::SetShowAccelChar)
          .Default(true)
          .Publish({"ShowHint"})
          .Boolean("Transparent", &L::FTransparent, &L::SetTransparent)
          .Default(false)
          .Publish({"Visible"})
          .Boolean("WordWrap", &L::FWordWrap, &L::SetWordWrap)
          .Default(false)
          .Publish({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                    "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                    "OnStartDock", "OnStartDrag"});
  return &Meta;
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  (void)kRegistered;
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  style.Include(csReplicatable);
  SetControlStyle(style);
  SetBoundsFields(0, 0, 65, 17);
}

// ---- properties ----

void TLabel::SetCaption(const AnsiString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  AdjustBounds();
  Invalidate();
  NotifyAccessible(win::AccessibleEvent::NameChanged);
  NotifyAccessible(win::AccessibleEvent::TextChanged);
}

void TLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // csOpaque marks a control that covers its whole area. Paint skips the fill for a transparent
  // label, so the flag has to change along with FTransparent.
  TControlStyle style = ControlStyle();
  if (Value) {
    style.Exclude(csOpaque);
  } else {
    style.Include(csOpaque);
  }
  SetControlStyle(style);
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetName(const AnsiString& NewName) {
  // Tested before the base call, while Name() is still the old name. Renaming "Label1" to "Title"
  // changes the caption if it reads "Label1" but leaves "Price" alone. Loading of the label or its
  // owner rules this out, so a caption from the definition is not overwritten.
  const bool follow = ControlStyle().Contains(csSetCaption) && !IsLoading(this) &&
                      (!Owner() || !IsLoading(Owner())) && Name() == FCaption;
  TGraphicControl::SetName(NewName);
  if (follow) SetCaption(NewName);
}

// ---- text ----

UINT TLabel::TextFormat() const {
  // Left alignment needs no flag, because DT_LEFT is 0.
  UINT format = FWordWrap ? DT_WORDBREAK : 0;
  if (FAlignment == taRightJustify) format |= DT_RIGHT;
  if (FAlignment == taCenter) format |= DT_CENTER;
  if (!FShowAccelChar) format |= DT_NOPREFIX;
  return format;
}

// An empty caption (or a lone mnemonic mark) still measures one line high.
AnsiString TLabel::MeasuredText() const {
  if (FCaption.empty() || (FShowAccelChar && FCaption == "&")) return FCaption + " ";
  return FCaption;
}

SIZE TLabel::TextExtent() const {
  // DT_CALCRECT measures without drawing, so a one-pixel surface is enough, and the label can be
  // measured before it has a parent.
  gfx::Surface scratch(1, 1);
  gfx::DeviceContext dc(&scratch);
  TCanvas canvas;
  canvas.SetHandle(&dc);
  canvas.SetFont(Font());
  RECT r{0, 0, Width(), 0};
  const AnsiString text = MeasuredText();
  DrawTextA(canvas.Handle(), text.c_str(), int(text.size()), &r, TextFormat() | DT_CALCRECT);
  return {r.Width(), r.Height()};
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || IsLoading(this)) return;
  const SIZE text = TextExtent();
  if (FWordWrap) {
    // Width is what the lines were wrapped to, so it stays and only the height follows the text.
    SetBounds(Left(), Top(), Width(), text.cy);
    return;
  }
  // Right-justified text keeps its right edge: Left 10, Width 65 and a text 40 wide give 10 + 65 -
  // 40 = 35, and the edge stays at 75.
  const int left = FAlignment == taRightJustify ? Left() + Width() - text.cx : Left();
  SetBounds(left, Top(), text.cx, text.cy);
}

void TLabel::Loaded() {
  // AdjustBounds returns at once while csLoading is set, so it has to follow the base call, which
  // ends that state.
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::FontChanged() {
  AdjustBounds();
  TGraphicControl::FontChanged();
}

// ---- painting ----

void TLabel::Paint() {
  TCanvas* canvas = Canvas();
  RECT r = GetClientRect();
  if (!FTransparent) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  // Set after SetFont, which would otherwise bring back the label's own text colour.
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  const UINT format = TextFormat();
  // DrawTextA's own vertical alignment flags work only for single lines, so the offset is worked
  // out from the measured height.
  if (FLayout != tlTop) {
    RECT calc = r;
    const AnsiString measured = MeasuredText();
    DrawTextA(canvas->Handle(), measured.c_str(), int(measured.size()), &calc,
              format | DT_CALCRECT);
    const int free = r.Height() - calc.Height();
    // In a label 50 high with text 20 high, free is 30: tlBottom moves the text down 30, tlCenter
    // 15. Text taller than the label makes free negative, so it starts above the top edge and is
    // cut off there by the control's bounds.
    r.top += FLayout == tlBottom ? free : free / 2;
    r.bottom = r.top + calc.Height();
  }
  // Draws FCaption itself; the space that MeasuredText may add serves only to obtain a line's
  // height.
  DrawTextA(canvas->Handle(), FCaption.c_str(), int(FCaption.size()), &r, format);
}
