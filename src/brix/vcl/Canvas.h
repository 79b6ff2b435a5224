/// @file
/// A drawing surface with a current font, brush and pen over a device context
/// that its owner supplies: a paint's context, a window's context or a
/// bitmap's memory context.
#pragma once

#include <memory>

#include <brix/classes/Colors.h>
#include <brix/classes/Persistent.h>
#include <brix/graphics/DeviceContext.h>
#include <brix/vcl/Font.h>

class TGraphic;

/// Whether a brush fills (bsSolid) or leaves what is there (bsClear).
enum TBrushStyle { bsSolid, bsClear };

/// The fill of FillRect and of text backgrounds (bsClear: text is drawn
/// transparently).
class TBrush : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The fill colour (clWhite by default).
  ///@{
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  ///@}
  /// bsSolid by default.
  ///@{
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  ///@}
  /// Copies colour and style from another brush.
  void Assign(TPersistent* Source) override;

  /// Fired after every change.
  TNotifyEvent OnChange;

 private:
  void Changed();
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

/// The colour of lines (one pixel wide).
class TPen : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The line colour (clBlack by default).
  ///@{
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  ///@}
  /// Copies the colour from another pen.
  void Assign(TPersistent* Source) override;

  /// Fired after every change.
  TNotifyEvent OnChange;

 private:
  TColor FColor = clBlack;
};

/// Drawing with a font, a brush and a pen on a device context its owner
/// supplies: what a control paints on in Paint, and what a bitmap offers.
class TCanvas : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A canvas without a context, with the default font, a white solid brush
  /// and a black pen.
  TCanvas();
  ~TCanvas() override;

  /// The device context to draw with. Without one, CreateHandle is asked for
  /// it; a canvas that still has none raises EInvalidOperation "Canvas does
  /// not allow drawing". Before handing it out, the canvas selects its font
  /// (face and text colour) and brush (background colour and mode) into it if
  /// they changed since; state set directly on the context in between
  /// (SetBkMode ...) stays. A font change while a context is held is selected
  /// at once, so a context fetched earlier draws with the new font as well.
  HDC Handle();
  /// Hands the canvas a context (or null to take it away); the canvas never
  /// frees it. Font and brush are selected at the next Handle().
  void SetHandle(HDC Value);
  /// Whether the canvas holds a context now.
  bool HandleAllocated() const { return FHandle != nullptr; }

  /// The canvas's own font, brush and pen (never null); the setters copy
  /// Value into them (Assign).
  ///@{
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value);
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value);
  ///@}

  /// A graphic at its own size with its top-left corner at (X, Y); an icon
  /// with its transparency. Nothing for a null or empty graphic.
  void Draw(int X, int Y, TGraphic* Graphic);
  /// A graphic scaled into Rect.
  void StretchDraw(const RECT& Rect, TGraphic* Graphic);
  /// Rect in the brush colour (nothing with bsClear).
  void FillRect(const RECT& Rect);
  /// A one-pixel frame just inside Rect in the brush colour.
  void FrameRect(const RECT& Rect);
  /// The inside of (X1, Y1, X2, Y2) in the brush colour (not with bsClear),
  /// framed by a one-pixel line in the pen colour.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  /// Copies Source of another canvas (or this one) onto Dest, scaled.
  void CopyRect(const RECT& Dest, TCanvas* Canvas, const RECT& Source);
  /// Lines in the pen colour; LineTo leaves out the end point.
  ///@{
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  ///@}
  /// Where the next LineTo starts.
  POINT PenPos() const { return FPenPos; }
  /// One line of text with its top-left corner at (X, Y); with the brush
  /// style bsSolid the background behind it is filled, with bsClear not.
  void TextOut(int X, int Y, const AnsiString& Text);
  /// Like TextOut, cut off at the edges of Rect.
  void TextRect(const RECT& Rect, int X, int Y, const AnsiString& Text);
  /// The size of one line of text in the canvas's font.
  ///@{
  SIZE TextExtent(const AnsiString& Text);
  int TextWidth(const AnsiString& Text) { return TextExtent(Text).cx; }
  int TextHeight(const AnsiString& Text) { return TextExtent(Text).cy; }
  ///@}
  /// The pixel at (X, Y) as a colour, or clNone outside the context's clip.
  TColor Pixel(int X, int Y);
  /// Sets one pixel (nothing outside the context's clip).
  void SetPixel(int X, int Y, TColor Color);

 protected:
  /// Supplies a context on demand (SetHandle); a control's canvas gets its
  /// window's context here. The base has none to give.
  virtual void CreateHandle() {}

 private:
  void FontChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void SelectFont();
  void SelectBrush();
  bool TargetPoint(HDC dc, int X, int Y, int& tx, int& ty);

  HDC FHandle = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
  bool FFontValid = false;
  bool FBrushValid = false;
  POINT FPenPos;
};
