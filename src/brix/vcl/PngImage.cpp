/*
 * Holds a PNG in two forms: the file's bytes, which saving writes back unchanged, and the decoded,
 * premultiplied pixels, which give the size and are drawn. Both ways of reading end in
 * LoadFromBytes, which sets the two together, and Assign copies or clears them together, so they
 * go on describing the same image.
 */
#include <brix/vcl/PngImage.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/PngCodec.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Canvas.h>

namespace {

const bool kRegistered = (RegisterClass("TPngImage", &TPngImage::StaticClass), true);

}  // namespace

const TMetaClass* TPngImage::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TPngImage, TGraphic>("TPngImage");
  return &Meta;
}

TPngImage::TPngImage() { (void)kRegistered; }

TPngImage::~TPngImage() = default;

void TPngImage::SetWidth(int) {
  throw EInvalidGraphicOperation("Cannot change the size of a PNG image");
}

void TPngImage::SetHeight(int) {
  throw EInvalidGraphicOperation("Cannot change the size of a PNG image");
}

void TPngImage::LoadFromStream(TStream* Stream) { LoadFromBytes(ReadToEnd(Stream)); }

void TPngImage::SaveToStream(TStream* Stream) {
  if (!FFile.empty()) Stream->WriteBuffer(FFile.data(), std::int64_t(FFile.size()));
}

void TPngImage::ReadData(TStream* Stream) {
  std::vector<std::uint8_t> file = ReadToEnd(Stream);
  // An empty image writes no bytes, so an empty payload has to read back as one; LoadFromStream
  // raises for the same input.
  if (file.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(std::move(file));
}

void TPngImage::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    FFile.clear();
    FPixels = gfx::Surface();
    Changed();
  } else if (auto* other = dynamic_cast<TPngImage*>(Source)) {
    FFile = other->FFile;
    FPixels = other->FPixels;
    Changed();
  } else {
    TGraphic::Assign(Source);
  }
}

void TPngImage::Draw(TCanvas* ACanvas, const RECT& Rect) {
  gfx::DeviceContext source(&FPixels);
  // AC_SRC_ALPHA expects colours already multiplied by their alpha, as LoadFromBytes leaves them;
  // the constant alpha of 255 adds no further fading.
  GdiAlphaBlend(ACanvas->Handle(), Rect.left, Rect.top, Rect.Width(), Rect.Height(), &source, 0, 0,
                Width(), Height(), BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

// Decodes first, so that a bad file leaves the image as it was.
void TPngImage::LoadFromBytes(std::vector<std::uint8_t> File) {
  if (File.empty()) throw EInvalidGraphic("PNG: the file is empty");
  gfx::Surface pixels = gfx::DecodePng(File);
  gfx::Premultiply(pixels);
  FFile = std::move(File);
  FPixels = std::move(pixels);
  Changed();
}
