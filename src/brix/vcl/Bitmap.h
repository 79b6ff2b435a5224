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

/// What a bitmap's alpha bytes mean: afIgnored, not used (the pixels count as
/// opaque colours); afDefined, straight alpha (colours not multiplied by it);
/// afPremultiplied, colours already multiplied by alpha, as alpha blending
/// takes them.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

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
  /// pf24bit makes every pixel opaque and the alpha format afIgnored.
  ///@{
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat Value);
  ///@}

  /// What the alpha bytes mean. A bitmap loaded from a 32-bit BMP with alpha
  /// is afDefined (the file cannot say whether its colours are premultiplied;
  /// its pixels are kept as stored), any other file afIgnored; one assigned
  /// from a PNG image, an icon or a premultiplied bitmap afPremultiplied.
  /// Setting afPremultiplied on an afDefined bitmap multiplies every colour
  /// by its alpha (rounded to nearest); setting afDefined on an
  /// afPremultiplied one divides it back (rounded to nearest, capped at 255,
  /// alpha 0 giving colour 0). Changes from or to afIgnored keep the pixels;
  /// any other than afIgnored makes a 24-bit bitmap 32-bit. Not published:
  /// stored definitions do not carry it.
  ///@{
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);
  ///@}

  /// A BMP file. A 24- or 32-bit uncompressed file loaded and saved unchanged
  /// comes back byte for byte; 32-bit pixels keep their stored alpha. Pixels
  /// are saved as they are: a premultiplied bitmap saves premultiplied pixels.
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

  /// Copies another bitmap's pixels, pixel format and alpha format (no
  /// sharing); null empties. Any other graphic (a PNG image, an icon) gives a
  /// 32-bit bitmap of its pixels premultiplied, alpha format
  /// afPremultiplied.
  void Assign(TPersistent* Source) override;

  /// The pixels as alpha blending takes them: afDefined ones premultiplied,
  /// afIgnored ones opaque.
  gfx::Surface PremultipliedPixels() const override;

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
  /// Copies the pixels scaled into Rect; a premultiplied bitmap is blended
  /// with its alpha instead.
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

 private:
  void SetImage(gfx::BmpImage Image, TAlphaFormat Alpha);
  void ResetHandle();

  gfx::BmpImage FImage;
  TAlphaFormat FAlphaFormat = afIgnored;
  std::unique_ptr<gfx::DeviceContext> FDC;
  std::unique_ptr<TCanvas> FCanvas;
};
