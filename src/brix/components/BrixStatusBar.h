// A status bar drawn entirely from images: a background stretched over the
// whole control, a row of panels (picture and one line of text each),
// alpha-blended separators between them and a size grip in the bottom-right
// corner whose press resizes the parent window. Erase requests are dropped,
// so the bar's pixels come from Paint alone.
#pragma once

#include <brix/components/BrixStatusPanels.h>
#include <brix/vcl/CustomControl.h>

class TBitmap;

class TBrixStatusBar : public TCustomControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // Routes erase (dropped), pointer move and left press to the grip; every
  // other message goes to the inherited dispatcher.
  void Dispatch(void* Message) override;

  // No panels, empty images, SizeGrip true, IconY 0. Neither paints nor sizes.
  explicit TBrixStatusBar(TComponent* AOwner);
  ~TBrixStatusBar() override;

  // The owned objects themselves (never null). Loading an image through them
  // shows at the next paint; the setters below copy and paint at once.
  TBitmap* MainBitmap() const { return FMainBitmap; }
  TBitmap* SeparatorBitmap() const { return FSeparatorBitmap; }
  TBitmap* GripBitmap() const { return FGripBitmap; }
  TBrixStatusPanels* Panels() const { return FPanels; }

  // Copies Value; the control takes the image's height; paints.
  void SetMainBitmap(TBitmap* Value);
  void SetSeparatorBitmap(TBitmap* Value);
  void SetGripBitmap(TBitmap* Value);
  // Copies Value's panels; the collection repaints once. Null raises
  // EConvertError and leaves the panels alone.
  void SetPanels(TBrixStatusPanels* Value);

  bool SizeGrip() const { return FSizeGrip; }
  // Paints unless the bar is being read from a definition.
  void SetSizeGrip(bool Value);
  int IconY() const { return FIconY; }
  void SetIconY(int Value);

  // Whether the pointer was over the grip at the last pointer move.
  bool OverGrip() const { return FOverGrip; }

 protected:
  void Paint() override;

  void StatusMouseMove(TMessage* Message);
  void StatusLButtonDown();

 private:
  void PaintIfNotReading();
  void DrawPanels(HDC DC, int Height);
  void BlendImage(HDC DC, POINT At, TBitmap* Image);

  int FIconY = 0;
  bool FSizeGrip = true;
  bool FOverGrip = false;
  TBrixStatusPanels* FPanels;
  TBitmap* FMainBitmap;
  TBitmap* FSeparatorBitmap;
  TBitmap* FGripBitmap;
};

namespace Brixstatusbar {

// Places TBrixStatusBar on the palette page "Samples".
void Register();

// Registers the unit's classes with the class registry so that definitions
// can name them. Runs at start-up in every program
// linked through the Brix::Components target or the brix-components
// pkg-config file; calling it again is harmless.
void RegisterUnitClasses();

}  // namespace Brixstatusbar
