/// @file
/// A font description (face name, height, style, colour, character set) that
/// canvases select and controls inherit from their parents.
#pragma once

#include <brix/classes/Colors.h>
#include <brix/classes/Persistent.h>
#include <brix/classes/Set.h>
#include <brix/graphics/Face.h>
#include <brix/graphics/FontRequest.h>

/// A style a font may have, and the set of them.
///@{
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
///@}
/// The pitch a font asks for (stored, not used in matching).
enum TFontPitch { fpDefault, fpVariable, fpFixed };
/// A character set (ANSI_CHARSET ...): the language a font must cover.
using TFontCharset = BYTE;

/// Character-set identifiers a definition may use (DEFAULT_CHARSET ...).
const TIdentMap& CharsetIdents();

/// A font description that canvases select and controls inherit from their
/// parents; it tells OnChange of every change.
class TFont : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// "MS Sans Serif", Height -11 (Size 8), clWindowText, no style,
  /// DEFAULT_CHARSET, fpDefault.
  TFont();

  /// The family name; names such as "Segoe UI" and "MS Sans Serif" are
  /// matched to Noto Sans or DejaVu Sans.
  ///@{
  const AnsiString& Name() const { return FRequest.name; }
  void SetName(const AnsiString& Value);
  ///@}
  /// Negative: character height in pixels; positive: cell height.
  ///@{
  int Height() const { return FRequest.height; }
  void SetHeight(int Value);
  ///@}
  /// Points at PixelsPerInch: Size = -Height * 72 / PixelsPerInch, rounded.
  ///@{
  int Size() const;
  void SetSize(int Value);
  ///@}
  /// Bold, italic, underline, strike-out.
  ///@{
  TFontStyles Style() const;
  void SetStyle(TFontStyles Value);
  ///@}
  /// The text colour (clWindowText by default).
  ///@{
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  ///@}
  /// The character set: a language the matched font must cover.
  ///@{
  TFontCharset Charset() const { return FRequest.charset; }
  void SetCharset(TFontCharset Value);
  ///@}
  /// The pitch (stored, not used in matching).
  ///@{
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  ///@}
  /// The resolution Size converts at (96 by default); 0 or less raises
  /// EInvalidOperation.
  ///@{
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);
  ///@}

  /// From another font: face, height, style, colour, charset and pitch, with
  /// one OnChange. Other sources go to the inherited Assign.
  void Assign(TPersistent* Source) override;

  /// What the graphics layer is asked for, and the face it gives (opened once
  /// per distinct request by the graphics layer's cache).
  ///@{
  const gfx::FontRequest& Request() const { return FRequest; }
  const gfx::Face& Face() const;
  ///@}

  /// Fired after every change, also when a setter stores the value it had.
  TNotifyEvent OnChange;

 private:
  void Changed();

  gfx::FontRequest FRequest;
  TColor FColor;
  TFontPitch FPitch = fpDefault;
  int FPixelsPerInch = 96;
};
