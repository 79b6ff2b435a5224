/// @file
/// A bitmap image: 32-bit pixels in memory, loaded from and saved to BMP files,
/// with a canvas whose handle is a memory device context over the pixels.
#pragma once

#include <memory>

#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/DeviceContext.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Graphic.h>

/// How SaveToStream stores the pixels: 24 bits drops alpha, 32 keeps it.
enum TPixelFormat { pf24bit, pf32bit };

/// An image of 32-bit pixels that loads and saves BMP files, draws itself on
/// a canvas and has a canvas of its own to draw on. The status bar's images
/// are bitmaps.
class TBitmap : public TGraphic {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An empty (0 x 0) 32-bit bitmap.
  TBitmap();
  ~TBitmap() override;

  int Width() const override { return FImage.pixels.Width(); }
  int Height() const override { return FImage.pixels.Height(); }
  /// Resize as SetSize does.
  ///@{
  void SetWidth(int Value) override { SetSize(Value, Height()); }
  void SetHeight(int Value) override { SetSize(Width(), Value); }
  ///@}
  /// Resizes the bitmap. Keeps the overlapping top-left pixels; new pixels are opaque black.
  /// Negative sizes raise EInvalidGraphicOperation.
  void SetSize(int AWidth, int AHeight);
  bool Empty() const override { return FImage.pixels.Empty(); }

  /// pf24bit for a bitmap read from a 24-bit file, else pf32bit. Setting
  /// pf24bit makes every pixel opaque.
  ///@{
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat Value);
  ///@}

  /// A BMP file. A 24- or 32-bit uncompressed file loaded and saved unchanged
  /// comes back byte for byte; 32-bit pixels keep their stored alpha.
  ///@{
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  ///@}
  /// Payload: 32-bit little-endian byte count, then the BMP file.
  ///@{
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;
  void ReadDataBytes(std::span<const std::uint8_t> Data) override;
  ///@}

  /// Copies another bitmap's pixels and format (no sharing); null empties.
  void Assign(TPersistent* Source) override;

  /// The canvas drawing onto this bitmap; its Handle is a memory device
  /// context over the pixels, usable as source or target of the drawing calls.
  TCanvas* Canvas();
  /// Direct pixel access (0xAARRGGBB, rows top-down). Call Modified() after
  /// writing so that listeners learn of the change.
  ///@{
  gfx::Surface& Pixels() { return FImage.pixels; }
  const gfx::Surface& Pixels() const { return FImage.pixels; }
  ///@}
  /// Fires OnChange.
  void Modified() { Changed(); }

 protected:
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

 private:
  void SetImage(gfx::BmpImage Image);
  void ResetHandle();

  gfx::BmpImage FImage;
  std::unique_ptr<gfx::DeviceContext> FDC;
  std::unique_ptr<TCanvas> FCanvas;
};
