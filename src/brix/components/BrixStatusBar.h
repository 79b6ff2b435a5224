/// @file
/// A status bar drawn entirely from images: a background stretched over the
/// whole control, a row of panels (picture and one line of text each),
/// alpha-blended separators between them and a size grip in the bottom-right
/// corner whose press resizes the parent window. Erase requests are dropped,
/// so the bar's pixels come from Paint alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brix/components/BrixStatusPanels.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/CustomControl.h>

class TStatusPanelAccessible;

/// A status bar drawn from images: the background, a row of panels, the
/// separators and the size grip. Put it in a form with Align alBottom, give
/// it its images and panels, and write the panels' texts; a press on the grip
/// resizes the form from its bottom-right corner.
///
/// The bar keeps the pointer moves and the left press for its grip, so
/// OnMouseMove never fires and a single left press fires neither OnMouseDown
/// nor OnClick. OnMouseUp, OnDblClick (with OnMouseDown for its second
/// press), the right and middle buttons, OnContextPopup and PopupMenu work
/// as on any control, and so do hints (Hint, ShowHint), over the grip too.
class TBrixStatusBar : public TCustomControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// No panels, empty images, SizeGrip true, IconY 0. Neither paints nor sizes.
  explicit TBrixStatusBar(TComponent* AOwner);
  /// Frees the panels and the images.
  ~TBrixStatusBar() override;

  /// The owned objects themselves (never null). Loading an image through them
  /// shows at the next paint; the setters below copy and paint at once.
  /// The background stretched over the whole bar, the separator blended
  /// between panels (bottom-aligned, its left edge 2 pixels before the next
  /// panel), the grip blended into the bottom-right corner, and the panels.
  ///@{
  TBitmap* MainBitmap() const { return FMainBitmap.get(); }
  TBitmap* SeparatorBitmap() const { return FSeparatorBitmap.get(); }
  TBitmap* GripBitmap() const { return FGripBitmap.get(); }
  TBrixStatusPanels* Panels() const { return FPanels.get(); }
  ///@}

  /// Copies Value; the control takes the image's height; paints.
  void SetMainBitmap(TBitmap* Value);
  /// Copy Value and paint.
  ///@{
  void SetSeparatorBitmap(TBitmap* Value);
  void SetGripBitmap(TBitmap* Value);
  ///@}
  /// Loads the bar's three images from the skin folder `Folder`:
  /// MainBitmap.bmp (which gives the bar its height, as SetMainBitmap does),
  /// SeparatorBitmap.bmp and GripBitmap.bmp, each required, and beside each
  /// its image for screens of twice the density, MainBitmap@2x.bmp,
  /// SeparatorBitmap@2x.bmp and GripBitmap@2x.bmp, where the folder has one.
  /// An @2x image must be exactly twice its image's width and height; the
  /// bar draws it in its image's place (the layout stays in logical pixels)
  /// whenever it paints at a scale of 2 or more, and the image itself at
  /// smaller scales. A missing @2x file means the image is used at every
  /// scale. A file that cannot be read or decoded, or an @2x image of the
  /// wrong size, raises (EReadError, EInvalidGraphic) and leaves the bar as
  /// it was. Paints.
  void LoadSkin(const std::string& Folder);
  /// The images for scales of 2 and more that LoadSkin found; empty when it
  /// found none (or did not run). Any change of an image (SetMainBitmap and
  /// the others, a definition, loading into MainBitmap() itself) empties its
  /// @2x image, which belonged to the pixels replaced.
  ///@{
  TBitmap* MainBitmap2x() const { return FMainBitmap2x.get(); }
  TBitmap* SeparatorBitmap2x() const { return FSeparatorBitmap2x.get(); }
  TBitmap* GripBitmap2x() const { return FGripBitmap2x.get(); }
  ///@}

  /// Copies Value's panels; the collection repaints once. Null raises
  /// EConvertError and leaves the panels alone.
  void SetPanels(TBrixStatusPanels* Value);

  /// Whether the grip is drawn and a press on it resizes the parent (true by
  /// default). Turning it off while the pointer is over the grip puts the
  /// default cursor back.
  bool SizeGrip() const { return FSizeGrip; }
  /// Paints unless the bar is being read from a definition.
  void SetSizeGrip(bool Value);
  /// The top of every panel's picture, in bar coordinates (0 by default);
  /// the setter paints unless the bar is being read from a definition.
  ///@{
  int IconY() const { return FIconY; }
  void SetIconY(int Value);
  ///@}

  /// Whether the pointer was over the grip at the last pointer move.
  bool OverGrip() const { return FOverGrip; }

  /// Where panel Index lies in the bar, as Paint lays it out: from its left
  /// edge (2 plus the widths of the panels before it) to the next panel's,
  /// the bar's whole height. Raises EListError for an index that is not a
  /// panel's. A control kept in a panel (a progress bar) is placed from it.
  RECT PanelRect(int Index) const;
  /// The panel at column X of the bar, -1 before the first and past the
  /// last. A separator belongs to the panel on its left, also where it
  /// reaches into the next one. For per-panel clicks, use it in OnMouseUp:
  /// a single left press on the bar fires no OnMouseDown or OnClick.
  int PanelAt(int X) const;

  /// The accessible object: a status bar whose children are its panels
  /// (labels named by their texts, with the Text interface, made on first
  /// need and owned by the bar), then the controls it holds. The grip is
  /// not an object.
  ///@{
  win::AccessibleRole GetAccessibleRole() const override { return win::AccessibleRole::StatusBar; }
  int GetAccessibleChildCount() const override;
  win::Accessible* GetAccessibleChild(int Index) override;
  ///@}
  /// The panels changed (Item, or any of them when null): the bridges are
  /// told of new and removed panels and of new texts.
  void PanelsChanged(TCollectionItem* Item);

 protected:
  /// Draws the background, then each panel (picture, text in the bar's font,
  /// separator), then the grip, onto Canvas.
  void Paint() override;

  /// The bar's own message handling (declared in the metaclass), in place of
  /// the inherited handlers of the same messages, so the bar takes no
  /// capture and fires no OnMouseDown or OnMouseMove.
  /// WM_ERASEBKGND: dropped, with the record untouched.
  /// WM_MOUSEMOVE: tracks whether the pointer is over the grip and shows the
  /// diagonal sizing cursor there.
  /// WM_LBUTTONDOWN: a press over the grip of a parent that is not
  /// maximised releases the capture and sends the parent
  /// WM_SYSCOMMAND SC_SIZE + WMSZ_BOTTOMRIGHT, which runs the resize.
  ///@{
  void StatusEraseBkgnd(TMessage& Message);
  void StatusMouseMove(TMessage& Message);
  void StatusLButtonDown(TMessage& Message);
  ///@}

 private:
  void PaintIfNotReading();
  void DrawPanels(HDC DC, int Height);
  void BlendImage(HDC DC, POINT At, TBitmap* Image, TBitmap* Image2x);

  int FIconY = 0;
  bool FSizeGrip = true;
  bool FOverGrip = false;
  std::unique_ptr<TBrixStatusPanels> FPanels;
  std::unique_ptr<TBitmap> FMainBitmap;
  std::unique_ptr<TBitmap> FSeparatorBitmap;
  std::unique_ptr<TBitmap> FGripBitmap;
  std::unique_ptr<TBitmap> FMainBitmap2x;
  std::unique_ptr<TBitmap> FSeparatorBitmap2x;
  std::unique_ptr<TBitmap> FGripBitmap2x;
  std::vector<std::unique_ptr<TStatusPanelAccessible>> FPanelObjects;
};

/// The status bar's unit: its registration, and the layout and grip
/// decisions the control carries out (BrixStatusLayout.h).
namespace Brixstatusbar {

/// Places TBrixStatusBar on the palette page "Samples".
void Register();

/// Registers the unit's classes with the class registry so that definitions
/// can name them. Runs at start-up in every program
/// linked through the Brix::Components target or the brix-components
/// pkg-config file; calling it again is harmless.
void RegisterUnitClasses();

}  // namespace Brixstatusbar
