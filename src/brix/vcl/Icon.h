/// @file
/// An icon: an ICO file kept as it was loaded, with the one image drawn from it
/// (the entry closest to the standard 32 x 32 size, deepest colour first).
#pragma once

#include <vector>

#include <brix/graphics/IconImage.h>
#include <brix/vcl/Graphic.h>

/// An image loaded from an ICO file, drawn with its transparency; a form's
/// and the application's icon.
class TIcon : public TGraphic {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An empty icon.
  TIcon();
  ~TIcon() override;

  int Width() const override { return FImage.Width(); }
  int Height() const override { return FImage.Height(); }
  /// Icons have the size of their image: raise EInvalidGraphicOperation.
  ///@{
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  ///@}
  bool Empty() const override { return FImage.Empty(); }

  /// An ICO file; the rest of the stream is taken as the file.
  void LoadFromStream(TStream* Stream) override;
  /// Writes the file exactly as it was loaded (nothing for an empty icon).
  void SaveToStream(TStream* Stream) override;
  /// Payload: the ICO file up to the end of the stream (empty: an empty icon).
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override { SaveToStream(Stream); }
  /// Loads an icon registered as a program resource (RT_GROUP_ICON, such as
  /// "MAINICON"). Raises EReadError when there is none.
  void LoadFromResourceName(const AnsiString& ResName);

  /// Copies another icon (file and image, no sharing); null empties.
  void Assign(TPersistent* Source) override;

  /// The image's pixels (premultiplied, mask applied).
  gfx::Surface PremultipliedPixels() const override { return FImage.pixels; }

  /// The decoded image, premultiplied, mask applied.
  const gfx::IconImage& Image() const { return FImage; }
  /// The ICO file as it was loaded.
  const std::vector<std::uint8_t>& FileData() const { return FFile; }

 protected:
  /// Draws with the icon's own transparency (alpha and mask), scaled to Rect.
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

 private:
  void LoadFromBytes(std::vector<std::uint8_t> File);

  std::vector<std::uint8_t> FFile;
  gfx::IconImage FImage;
};
