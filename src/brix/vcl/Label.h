/// @file
/// A line (or lines) of text on a form: a non-windowed control that draws its
/// caption in its parent's window.
#pragma once

#include <brix/vcl/GraphicControl.h>

/// Shows Caption in Font, placed by Alignment and Layout, on a fill of Color
/// (or, Transparent, over what lies beneath). With AutoSize (the default) the
/// label takes its text's size whenever the caption, the font, WordWrap or
/// ShowAccelChar change, and once a definition is read. A disabled label draws
/// its text in clGrayText. Changing the caption repaints the label.
class TLabel : public TGraphicControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An empty, opaque, left-aligned label of 65 x 17 with AutoSize and
  /// ShowAccelChar on; it follows its parent's font and colour.
  explicit TLabel(TComponent* AOwner);

  /// The text. Without WordWrap, lines break only at '\n'. Setting it
  /// resizes the label (with AutoSize) and repaints it.
  ///@{
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  ///@}
  /// Where the text lies across the label: taLeftJustify, taRightJustify
  /// or taCenter (every line on its own).
  ///@{
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  ///@}
  /// Where the text lies down the label: tlTop, tlCenter or tlBottom.
  ///@{
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  ///@}
  /// Whether lines break between words to fit the label's width.
  ///@{
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  ///@}
  /// Whether the label takes its text's size: its width and height (keeping
  /// Left with taLeftJustify and taCenter, its right edge with
  /// taRightJustify), or with WordWrap its height alone. Top is kept.
  /// Turning it on resizes the label at once.
  ///@{
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  ///@}
  /// false: the label fills its bounds with Color before the text; true: the
  /// text is drawn over what lies beneath (the parent's drawing).
  ///@{
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  ///@}
  /// true: '&' marks the next character as a mnemonic and is not shown
  /// ("&&" shows one '&'); false: the caption shows as it is.
  ///@{
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  ///@}

  /// Renames the label; one whose caption still is its name (and that is not
  /// being read from a definition) takes the new name as its caption.
  void SetName(const AnsiString& NewName) override;

  /// The caption's size in Font as it would be drawn (in a label Width wide
  /// for WordWrap); an empty caption measures as one space.
  SIZE TextExtent() const;

  /// The accessible object: a label named by the caption, with it as text.
  ///@{
  win::AccessibleRole GetAccessibleRole() const override { return win::AccessibleRole::Label; }
  AnsiString GetAccessibleName() const override { return FCaption; }
  std::optional<AnsiString> GetAccessibleText() const override { return FCaption; }
  ///@}

 protected:
  /// Fills (unless Transparent) and draws the caption.
  void Paint() override;
  /// Takes the text's size once the definition is read.
  void Loaded() override;
  /// A new font resizes (with AutoSize) and repaints.
  void FontChanged() override;

 private:
  void AdjustBounds();
  UINT TextFormat() const;
  AnsiString MeasuredText() const;

  AnsiString FCaption;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};
