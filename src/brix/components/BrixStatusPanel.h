/// @file
/// One panel of a TBrixStatusBar: a width, an optional picture and one line of
/// text with its alignment. Every setter tells the collection, which repaints
/// the bar.
#pragma once

#include <memory>

#include <brix/classes/CollectionItem.h>
#include <brix/components/BrixStatusLayout.h>
#include <brix/vcl/Picture.h>

class TCollection;

/// Names of the TAlignment values, for the published Alignment property.
const TEnumInfo& AlignmentInfo();

/// One panel of the bar: Width pixels wide, its picture at the left (top at
/// the bar's IconY), then one line of text, cut with an ellipsis.
class TBrixStatusPanel : public TCollectionItem {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// Width 100, no graphic, no text, taLeftJustify; joins Collection, which
  /// repaints its bar (as Add does).
  explicit TBrixStatusPanel(TCollection* Collection);
  /// Frees the picture.
  ~TBrixStatusPanel() override;

  /// The owned picture (never null).
  TPicture* Picture() const { return FPicture.get(); }
  /// Copies Value's graphic (none for a picture without one).
  void SetPicture(TPicture* Value);
  /// The panel's one line of text (UTF-8).
  ///@{
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& Value);
  ///@}
  /// The panel's width in pixels (100 by default); the next panel starts
  /// there.
  int Width() const { return FWidth; }
  /// Every value is accepted, negative ones too.
  void SetWidth(int Value);
  /// Where the text goes between the picture and the right edge.
  ///@{
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  ///@}

  /// From another panel: picture, text, width and alignment as the setters
  /// copy them. Other sources go to the inherited Assign.
  void Assign(TPersistent* Source) override;

  /// What the paint layout needs of this panel.
  Brixstatusbar::TPanelSpec LayoutSpec() const;

 private:
  int FWidth = 100;
  std::unique_ptr<TPicture> FPicture;
  AnsiString FText;
  TAlignment FAlignment = taLeftJustify;
};
