/// @file
/// The abstract picture kind every image class derives from: a size, a way to
/// draw itself onto a canvas, a file format and the `Data` payload that stored
/// definitions carry.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <brix/classes/Persistent.h>
#include <brix/classes/Stream.h>
#include <brix/graphics/Surface.h>

class TCanvas;

/// The abstract image: a size, a file format, a `Data` payload for stored
/// definitions, and a way to draw itself on a canvas (TCanvas::Draw).
/// TBitmap, TIcon and TPngImage are the kinds there are.
class TGraphic : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The size in pixels.
  ///@{
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  ///@}
  /// Bitmaps resize; an icon raises EInvalidGraphicOperation.
  ///@{
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  ///@}
  /// True when there is nothing to draw (0 x 0).
  virtual bool Empty() const = 0;
  /// The graphic's pixels with premultiplied alpha, as drawing blends them
  /// (TBitmap::Assign takes them from any graphic). EConvertError for a
  /// graphic that has none to give (the default).
  virtual gfx::Surface PremultipliedPixels() const;

  /// The graphic's file format (BMP, ICO, PNG). Malformed input raises
  /// EInvalidGraphic and leaves the graphic as it was.
  ///@{
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  ///@}
  /// LoadFromStream / SaveToStream on a file; a file that cannot be opened,
  /// read or written raises EReadError / EWriteError.
  ///@{
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName);
  ///@}

  /// The `Data` payload read from the stream's position: a bitmap's 32-bit
  /// byte count and BMP file, an icon's ICO file up to the end of the stream.
  ///@{
  virtual void ReadData(TStream* Stream) = 0;
  virtual void WriteData(TStream* Stream) = 0;
  ///@}
  /// The published `Data` property over whole payloads. Bytes left over after
  /// the graphic raise EReadError, and then the graphic keeps what it held.
  ///@{
  virtual void ReadDataBytes(std::span<const std::uint8_t> Data);
  std::vector<std::uint8_t> WriteDataBytes();
  ///@}

  /// Fired after every change of content or size.
  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  /// Draws the graphic scaled into Rect (logical coordinates of ACanvas).
  /// Called by TCanvas::Draw/StretchDraw only for a non-empty graphic.
  virtual void Draw(TCanvas* ACanvas, const RECT& Rect) = 0;
  /// Fires OnChange.
  void Changed();
  /// The bytes from the stream's position to its end.
  static std::vector<std::uint8_t> ReadToEnd(TStream* Stream);
};
