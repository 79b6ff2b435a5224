/*
 * Holds a picture as 32-bit pixels, the BMP format it is saved in and a mode that says what its
 * alpha means. Loading, reading and assigning end in SetImage, which swaps in all of these, refits
 * the memory context and only then tells listeners. That context is built once over the address of
 * the pixel surface, so the bitmap's canvas and Draw keep using the same one while the pixels
 * under it are replaced.
 */
#include <brix/vcl/Bitmap.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MemoryStream.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Canvas.h>

namespace {

// Doubles as a mask: or-ing it in sets alpha to 255 and keeps the colour, so 0x00123456 becomes
// 0xFF123456.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

const bool kRegistered = (RegisterClass("TBitmap", &TBitmap::StaticClass), true);

// A decoded file's alpha: only 32-bit pixels carry one (bit fields without
// an alpha mask read as alpha 255, which is the same either way).
TAlphaFormat LoadedAlphaFormat(const gfx::BmpImage& Image) {
  return Image.format.bitCount == 32 ? afDefined : afIgnored;
}

// Assembled with shifts, so the host's byte order does not matter: bytes 10 02 00 00 (hex) give
// 0x210, or 528. Each byte is widened to unsigned first, since shifting a promoted int by 24 could
// reach its sign bit.
std::uint32_t ReadCount(TStream* Stream) {
  std::uint8_t bytes[4];
  if (Stream->Read(bytes, 4) != 4) throw EReadError("Bitmap data ends inside its byte count");
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

void WriteCount(TStream* Stream, std::uint32_t Count) {
  const std::uint8_t bytes[4] = {std::uint8_t(Count), std::uint8_t(Count >> 8),
                                 std::uint8_t(Count >> 16), std::uint8_t(Count >> 24)};
  Stream->WriteBuffer(bytes, 4);
}

// A bitmap's canvas draws into the bitmap's own memory context, also after
// its handle was taken away.
class TBitmapCanvas : public TCanvas {
 public:
  // The context is borrowed from the bitmap and must outlive this canvas.
  explicit TBitmapCanvas(gfx::DeviceContext* Context) : FContext(Context) { SetHandle(Context); }

 protected:
  // TCanvas::Handle calls this when the handle is null, which puts the bitmap's context back after
  // a SetHandle(nullptr).
  void CreateHandle() override { SetHandle(FContext); }

 private:
  gfx::DeviceContext* FContext;
};

}  // namespace

const TMetaClass* TBitmap::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TBitmap, TGraphic>("TBitmap");
  return &Meta;
}

// The context keeps a pointer to FImage.pixels, so FImage has to be declared before FDC and must
// be assigned into, never relocated.
TBitmap::TBitmap() : FDC(std::make_unique<gfx::DeviceContext>(&FImage.pixels)) {
  (void)kRegistered;
}

// Members die in reverse order of declaration: the canvas before its context, the context before
// the pixels it points at.
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0)
    throw EInvalidGraphicOperation(Format("Invalid bitmap size %d x %d", AWidth, AHeight));
  // The area is computed in 64 bits because 46341 x 46341 already exceeds an int. Both checks come
  // before any change, so a refused size leaves the bitmap as it was.
  if (AWidth > gfx::kMaxImageSide || AHeight > gfx::kMaxImageSide ||
      std::int64_t(AWidth) * AHeight > gfx::kMaxImagePixels)
    throw EInvalidGraphicOperation(Format("Bitmap size %d x %d is too large", AWidth, AHeight));
  // An unchanged size keeps the loaded header and fires no change.
  if (AWidth == Width() && AHeight == Height()) return;
  FImage.pixels.Resize(AWidth, AHeight, kOpaqueBlack);
  // The stored header no longer fits: the next save writes a fresh one.
  FImage.format = gfx::BmpFormat{.bitCount = FImage.format.bitCount == 24 ? 24 : 32};
  ResetHandle();
  Changed();
}

TPixelFormat TBitmap::PixelFormat() const {
  return FImage.format.bitCount == 24 ? pf24bit : pf32bit;
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  // Returning here also preserves the header of a loaded file, which the next line would replace
  // with a fresh one.
  if (Value == PixelFormat()) return;
  FImage.format = gfx::BmpFormat{.bitCount = Value == pf24bit ? 24 : 32};
  // 24-bit pixels have no alpha: they are opaque.
  if (Value == pf24bit) {
    for (int y = 0; y < Height(); ++y)
      for (std::uint32_t *p = FImage.pixels.Row(y), *end = p + Width(); p != end; ++p)
        *p |= kOpaqueBlack;
    FAlphaFormat = afIgnored;
  }
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == FAlphaFormat) return;
  // Only a direct switch between these two formats converts pixels; going by way of afIgnored
  // converts nothing. Rounding makes a round trip lossy: colour 200 at alpha 128 becomes 100, and
  // dividing back gives 199.
  const bool multiply = FAlphaFormat == afDefined && Value == afPremultiplied;
  const bool divide = FAlphaFormat == afPremultiplied && Value == afDefined;
  if (multiply) gfx::Premultiply(FImage.pixels);
  if (divide) gfx::Unpremultiply(FImage.pixels);
  FAlphaFormat = Value;
  // New pixels, or alpha in a 24-bit bitmap: the next save writes a fresh
  // 32-bit header.
  if (multiply || divide || (Value != afIgnored && FImage.format.bitCount != 32))
    FImage.format = gfx::BmpFormat{.bitCount = 32};
  Changed();
}

void TBitmap::LoadFromStream(TStream* Stream) {
  // Decoding comes first, so an exception from it leaves the current image in place.
  gfx::BmpImage image = gfx::DecodeBmp(ReadToEnd(Stream));
  // Taken before the call because the order in which arguments are evaluated is unspecified, and
  // the move may empty the image first.
  const TAlphaFormat alpha = LoadedAlphaFormat(image);
  SetImage(std::move(image), alpha);
}

void TBitmap::SaveToStream(TStream* Stream) {
  // An empty bitmap writes no bytes at all; WriteData turns that into a count of 0, which ReadData
  // reads back as empty.
  if (Empty()) return;
  const std::vector<std::uint8_t> file = gfx::EncodeBmp(FImage);
  Stream->WriteBuffer(file.data(), std::int64_t(file.size()));
}

void TBitmap::ReadData(TStream* Stream) {
  const std::uint32_t count = ReadCount(Stream);
  const std::int64_t left = Stream->Size() - Stream->Position();
  // Checked before the buffer is allocated, since a damaged count could ask for almost 4 GB.
  if (std::int64_t(count) > left) {
    throw EReadError(Format("Bitmap data announces %u bytes but only %lld follow", unsigned(count),
                            static_cast<long long>(left)));
  }
  if (count == 0) {
    SetImage(gfx::BmpImage{}, afIgnored);
    return;
  }
  // Exactly count bytes are consumed, so the stream stops right behind the image, whereas
  // LoadFromStream reads to the end.
  std::vector<std::uint8_t> file(count);
  Stream->ReadBuffer(file.data(), count);
  gfx::BmpImage image = gfx::DecodeBmp(file);
  const TAlphaFormat alpha = LoadedAlphaFormat(image);
  SetImage(std::move(image), alpha);
}

// The byte count tells up front whether anything follows the image, so such
// a payload is refused before the image is replaced.
void TBitmap::ReadDataBytes(std::span<const std::uint8_t> Data) {
  if (Data.size() >= 4) {
    const std::uint64_t count = std::uint64_t(Data[0]) | std::uint64_t(Data[1]) << 8 |
                                std::uint64_t(Data[2]) << 16 | std::uint64_t(Data[3]) << 24;
    // With 12 bytes of data and a count of 5, 12 - 4 - 5 = 3 bytes are left over and the data is
    // refused. The size test above keeps the subtraction from wrapping; a count that is too large
    // goes on to the inherited method.
    if (count < Data.size() - 4) {
      throw EReadError(Format("TBitmap data: %llu unexpected bytes after the image",
                              static_cast<unsigned long long>(Data.size() - 4 - count)));
    }
  }
  TGraphic::ReadDataBytes(Data);
}

void TBitmap::WriteData(TStream* Stream) {
  // The count precedes the file but is known only after encoding, hence the detour through memory.
  TMemoryStream file;
  SaveToStream(&file);
  WriteCount(Stream, std::uint32_t(file.Size()));
  if (file.Size() > 0) Stream->WriteBuffer(file.Memory(), file.Size());
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    SetImage(gfx::BmpImage{}, afIgnored);
  } else if (auto* other = dynamic_cast<TBitmap*>(Source)) {
    // Must be tested before TGraphic: a bitmap is one too, and would lose its 24-bit format and
    // its alpha format in that branch.
    SetImage(other->FImage, other->FAlphaFormat);
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    gfx::Surface pixels = graphic->PremultipliedPixels();
    SetImage(gfx::BmpImage{std::move(pixels), gfx::BmpFormat{.bitCount = 32}}, afPremultiplied);
  } else {
    TGraphic::Assign(Source);
  }
}

gfx::Surface TBitmap::PremultipliedPixels() const {
  // Works on a copy; the bitmap's own pixels keep their alpha. Pixels already premultiplied are
  // returned as they are.
  gfx::Surface out = FImage.pixels;
  if (FAlphaFormat == afDefined) gfx::Premultiply(out);
  if (FAlphaFormat == afIgnored) {
    std::uint32_t* p = out.Data();
    for (std::size_t i = 0, n = std::size_t(Width()) * Height(); i < n; ++i) p[i] |= kOpaqueBlack;
  }
  return out;
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(FDC.get());
  return FCanvas.get();
}

void TBitmap::Draw(TCanvas* ACanvas, const RECT& Rect) {
  if (FAlphaFormat == afPremultiplied) {
    // The constant alpha of 255 adds no fading, so only the alpha of each pixel counts.
    GdiAlphaBlend(ACanvas->Handle(), Rect.left, Rect.top, Rect.Width(), Rect.Height(), FDC.get(), 0,
                  0, Width(), Height(), BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    return;
  }
  // An afDefined bitmap is copied here without blending; it blends only once SetAlphaFormat has
  // made it afPremultiplied.
  StretchBlt(ACanvas->Handle(), Rect.left, Rect.top, Rect.Width(), Rect.Height(), FDC.get(), 0, 0,
             Width(), Height(), SRCCOPY);
}

void TBitmap::SetImage(gfx::BmpImage Image, TAlphaFormat Alpha) {
  FImage = std::move(Image);
  FAlphaFormat = Alpha;
  // Has to follow the new image, whose size it reads, and precede Changed, so that a listener
  // drawing at once meets a matching clip.
  ResetHandle();
  Changed();
}

// The memory context keeps its identity (canvases and callers may hold it);
// only its clip follows the new size.
void TBitmap::ResetHandle() {
  FDC->Reset(&FImage.pixels, POINT{0, 0}, gfx::Region(RECT{0, 0, Width(), Height()}));
}
