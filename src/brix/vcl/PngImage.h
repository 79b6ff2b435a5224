/// @file
/// A PNG image: the file kept as it was loaded, and its pixels, premultiplied,
/// drawn with their alpha.
#pragma once

#include <vector>

#include <brix/graphics/Surface.h>
#include <brix/vcl/Graphic.h>

/// An image loaded from a PNG file (any colour type and depth the decoder
/// takes), drawn with its transparency. Registered with TPicture for the
/// ".png" extension; TBitmap::Assign turns it into a premultiplied bitmap for
/// the status bar's images.
class TPngImage : public TGraphic {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An empty image.
  TPngImage();
  ~TPngImage() override;

  int Width() const override { return FPixels.Width(); }
  int Height() const override { return FPixels.Height(); }
  /// A PNG image has the size of its file: raise EInvalidGraphicOperation.
  ///@{
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  ///@}
  bool Empty() const override { return FPixels.Empty(); }

  /// A PNG file; the rest of the stream is taken as the file. A malformed
  /// file raises EInvalidGraphic ("PNG: ...") and leaves the image as it was.
  void LoadFromStream(TStream* Stream) override;
  /// Writes the file exactly as it was loaded (nothing for an empty image).
  void SaveToStream(TStream* Stream) override;
  /// Payload: the PNG file up to the end of the stream (empty: an empty image).
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override { SaveToStream(Stream); }

  /// Copies another PNG image (file and pixels, no sharing); null empties.
  /// Other graphics raise EConvertError.
  void Assign(TPersistent* Source) override;

  /// The pixels, premultiplied (0xAARRGGBB, rows top-down).
  gfx::Surface PremultipliedPixels() const override { return FPixels; }
  /// The pixels, premultiplied, without a copy.
  const gfx::Surface& Pixels() const { return FPixels; }
  /// The PNG file as it was loaded.
  const std::vector<std::uint8_t>& FileData() const { return FFile; }

 protected:
  /// Blends the pixels with their alpha, scaled to Rect.
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

 private:
  void LoadFromBytes(std::vector<std::uint8_t> File);

  std::vector<std::uint8_t> FFile;
  gfx::Surface FPixels;
};
