/*
 * Draws shapes, pixels and text on a device context using a font, a brush and a pen that the
 * canvas owns. Drawing goes through Handle, which has CreateHandle supply a missing context and
 * selects a font or brush marked stale before handing it out. Changes to the font and brush reach
 * the canvas through their OnChange handlers; the pen needs none, as its colour is read at the
 * moment of drawing. The pen position lives in the canvas, not in the context, so it survives a
 * change of handle.
 */
#include <brix/vcl/Canvas.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Graphic.h>
#include <brix/vcl/VclColors.h>

namespace {

// Built on first use: class tables may be built by another file's start-up
// code, before this file's own globals exist.
const TEnumInfo& BrushStyleInfo() {
  static const TEnumInfo info{"TBrushStyle", {"bsSolid", "bsClear"}};
  return info;
}

const bool kRegistered =
    (RegisterClass("TBrush", &TBrush::StaticClass), RegisterClass("TPen", &TPen::StaticClass),
     RegisterClass("TCanvas", &TCanvas::StaticClass), true);

// One line at the pen position: no wrapping, no prefix characters, no clip
// to a rectangle.
constexpr UINT kTextOutFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;

}  // namespace

// ---- TBrush ----

const TMetaClass* TBrush::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TBrush, TPersistent>("TBrush")
          .Color("Color", &TBrush::Color, &TBrush::SetColor)
          .Default(clWhite)
          .Enum("Style", &TBrush::Style, &TBrush::SetStyle, BrushStyleInfo())
          .Default(bsSolid);
  return &Meta;
}

void TBrush::SetColor(TColor Value) {
  // There is no test for an equal value: setting the same colour again still notifies.
  FColor = Value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  FStyle = Value;
  Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TBrush*>(Source)) {
    // The fields are written directly so that the listener hears once, with both values in place;
    // the setters would notify twice, the first time with a half-copied brush.
    FColor = other->FColor;
    FStyle = other->FStyle;
    Changed();
  } else {
    TPersistent::Assign(Source);
  }
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TPen ----

const TMetaClass* TPen::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TPen, TPersistent>("TPen")
                                     .Color("Color", &TPen::Color, &TPen::SetColor)
                                     .Default(clBlack);
  return &Meta;
}

void TPen::SetColor(TColor Value) {
  FColor = Value;
  if (OnChange) OnChange(this);
}

void TPen::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TPen*>(Source)) {
    // Goes through the setter so that a listener is notified of the copy too.
    SetColor(other->FColor);
  } else {
    TPersistent::Assign(Source);
  }
}

// ---- TCanvas ----

const TMetaClass* TCanvas::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TCanvas, TPersistent>("TCanvas");
  return &Meta;
}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()) {
  (void)kRegistered;
  // Replacing either handler would cut the canvas off: later changes would no longer mark the
  // context's font or brush as stale.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FBrush->OnChange = [this](TObject* Sender) { BrushChanged(Sender); };
}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() {
  // The context must exist before anything is selected. A CreateHandle that calls SetHandle also
  // marks font and brush stale, so the two tests below then select both into the new context.
  if (!FHandle) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (!FFontValid) SelectFont();
  if (!FBrushValid) SelectBrush();
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  // Null is allowed and makes the next Handle call ask CreateHandle again. A different context
  // knows nothing of this canvas's font and brush, so both flags are cleared.
  FHandle = Value;
  FFontValid = false;
  FBrushValid = false;
}

// These three copy the contents; the caller keeps its object, and the canvas's own object with its
// change handler stays in place.
void TCanvas::SetFont(TFont* Value) { FFont->Assign(Value); }
void TCanvas::SetBrush(TBrush* Value) { FBrush->Assign(Value); }
void TCanvas::SetPen(TPen* Value) { FPen->Assign(Value); }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // A 16 x 16 graphic at (10, 20) gets the rectangle (10, 20, 26, 36), its natural size, so
  // nothing is stretched.
  Graphic->Draw(this, RECT{X, Y, X + Graphic->Width(), Y + Graphic->Height()});
}

void TCanvas::StretchDraw(const RECT& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Graphic->Draw(this, Rect);
}

void TCanvas::FillRect(const RECT& Rect) {
  // Asked for before the style test, so a canvas that does not allow drawing raises even with a
  // clear brush.
  HDC dc = Handle();
  if (FBrush->Style() == bsClear) return;
  FillSolidRect(dc, &Rect, ColorToRGB(FBrush->Color()));
}

void TCanvas::FrameRect(const RECT& Rect) {
  HDC dc = Handle();
  if (FBrush->Style() == bsClear) return;
  FrameSolidRect(dc, &Rect, ColorToRGB(FBrush->Color()));
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  HDC dc = Handle();
  const RECT r{X1, Y1, X2, Y2};
  // The fill comes first because it covers the whole rectangle, border included; the pen's frame
  // then goes on top. A clear brush leaves the inside untouched.
  if (FBrush->Style() == bsSolid) FillSolidRect(dc, &r, ColorToRGB(FBrush->Color()));
  FrameSolidRect(dc, &r, ColorToRGB(FPen->Color()));
}

void TCanvas::CopyRect(const RECT& Dest, TCanvas* Canvas, const RECT& Source) {
  // Rectangles of different sizes scale the copy.
  StretchBlt(Handle(), Dest.left, Dest.top, Dest.Width(), Dest.Height(), Canvas->Handle(),
             Source.left, Source.top, Source.Width(), Source.Height(), SRCCOPY);
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = POINT{X, Y}; }

void TCanvas::LineTo(int X, int Y) {
  DrawLine(Handle(), FPenPos.x, FPenPos.y, X, Y, ColorToRGB(FPen->Color()));
  FPenPos = POINT{X, Y};
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  HDC dc = Handle();
  // An empty rectangle is enough: with left, top and no-clip formatting it only gives the starting
  // point.
  RECT r{X, Y, X, Y};
  DrawTextA(dc, Text.c_str(), int(Text.size()), &r, kTextOutFormat);
  SIZE extent;
  GetTextExtentPoint32A(dc, Text.c_str(), int(Text.size()), &extent);
  // The pen moves to the end of the text on the same line: text 30 wide drawn at x = 10 leaves it
  // at x = 40.
  FPenPos = POINT{X + extent.cx, Y};
}

// The text is cut at Rect by narrowing the clip region for the one call; with
// a solid brush the whole of Rect is filled first.
void TCanvas::TextRect(const RECT& Rect, int X, int Y, const AnsiString& Text) {
  HDC dc = Handle();
  const gfx::Region saved = dc->Clip();
  gfx::Region clip = saved;
  // The clip region is kept in coordinates that include the origin, while Rect does not: with an
  // origin of (100, 50), a left edge of 5 becomes 105.
  clip.Intersect(RECT{Rect.left + dc->Origin().x, Rect.top + dc->Origin().y,
                      Rect.right + dc->Origin().x, Rect.bottom + dc->Origin().y});
  dc->SetClip(clip);
  const int mode = dc->BkMode();
  if (FBrush->Style() == bsSolid) {
    FillSolidRect(dc, &Rect, ColorToRGB(FBrush->Color()));
    // The fill has already painted the background, so the text is drawn without one of its own.
    dc->SetBkMode(TRANSPARENT);
  }
  RECT r{X, Y, X, Y};
  DrawTextA(dc, Text.c_str(), int(Text.size()), &r, kTextOutFormat);
  // Mode and clip must be put back by hand: the brush still counts as valid, so Handle would not
  // select it again.
  dc->SetBkMode(mode);
  dc->SetClip(saved);
}

SIZE TCanvas::TextExtent(const AnsiString& Text) {
  SIZE extent;
  GetTextExtentPoint32A(Handle(), Text.c_str(), int(Text.size()), &extent);
  return extent;
}

TColor TCanvas::Pixel(int X, int Y) {
  HDC dc = Handle();
  int tx = 0;
  int ty = 0;
  // clNone tells a point that cannot be read from a real colour.
  if (!TargetPoint(dc, X, Y, tx, ty)) return clNone;
  const std::uint32_t argb = dc->Target()->Pixel(tx, ty);
  // Swaps the byte order and drops alpha: 0xFF112233 becomes 0x00332211, as a COLORREF keeps red
  // in its lowest byte.
  return TColor(RGB(BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb)));
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  HDC dc = Handle();
  int tx = 0;
  int ty = 0;
  if (!TargetPoint(dc, X, Y, tx, ty)) return;
  // At this scale a logical pixel is a single device pixel and can be written directly.
  if (dc->Scale() == gfx::kScale1) {
    dc->Target()->SetPixel(tx, ty, gfx::FromColorRef(ColorToRGB(Color)));
  } else {
    const RECT pixel{X, Y, X + 1, Y + 1};  // every device pixel of the logical one
    FillSolidRect(dc, &pixel, ColorToRGB(Color));
  }
}

// The target's device pixel at the top-left of logical (X, Y); false outside
// the clip or target.
bool TCanvas::TargetPoint(HDC dc, int X, int Y, int& tx, int& ty) {
  const gfx::Surface* target = dc->Target();
  const int lx = X + dc->Origin().x, ly = Y + dc->Origin().y;
  // The surface bounds are tested in device pixels but the clip in unscaled coordinates. At double
  // scale, X = 5 with an origin of 10 gives lx = 15 for the clip and tx = 30 for the surface.
  tx = gfx::ToDevice(lx, dc->Scale());
  ty = gfx::ToDevice(ly, dc->Scale());
  return target && tx >= 0 && ty >= 0 && tx < target->Width() && ty < target->Height() &&
         dc->Clip().Contains(lx, ly);
}

// While a context is held the new font goes into it at once (see Handle).
void TCanvas::FontChanged(TObject*) {
  FFontValid = false;
  // Code that already holds the context thus draws with the new font without calling Handle again.
  // Without a context the cleared flag is enough.
  if (FHandle) SelectFont();
}

// Unlike the font, a new brush waits for the next Handle call; until then a context already held
// keeps the old background colour and mode.
void TCanvas::BrushChanged(TObject*) { FBrushValid = false; }

// Needs a context. The text colour is part of the font object, so a mere colour change passes
// through here as well.
void TCanvas::SelectFont() {
  FHandle->SetFont(FFont->Request());
  ::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
  FFontValid = true;
}

// Needs a context. It sets only what text drawing uses: a solid brush puts its colour behind the
// characters, a clear one lets what is there show through. The fills read the brush themselves.
void TCanvas::SelectBrush() {
  ::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
  ::SetBkMode(FHandle, FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT);
  FBrushValid = true;
}
