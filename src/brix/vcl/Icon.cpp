/*
 * Holds an ICO file's bytes beside the one image decoded from them; drawing uses the image, saving
 * the bytes. Streams, payloads and resources all load through LoadFromBytes. That method and
 * Assign replace both fields together and then report the change, which keeps file and image in
 * step.
 */
#include <brix/vcl/Icon.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/classes/Resources.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Canvas.h>

namespace {

// The size an icon is shown at when its file offers several.
constexpr int kStandardIconSize = 32;

const bool kRegistered = (RegisterClass("TIcon", &TIcon::StaticClass), true);

}  // namespace

const TMetaClass* TIcon::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TIcon, TGraphic>("TIcon");
  return &Meta;
}

TIcon::TIcon() { (void)kRegistered; }

TIcon::~TIcon() = default;

void TIcon::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TIcon::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TIcon::LoadFromStream(TStream* Stream) { LoadFromBytes(ReadToEnd(Stream)); }

void TIcon::SaveToStream(TStream* Stream) {
  if (!FFile.empty()) Stream->WriteBuffer(FFile.data(), std::int64_t(FFile.size()));
}

void TIcon::ReadData(TStream* Stream) {
  std::vector<std::uint8_t> file = ReadToEnd(Stream);
  // An empty payload is what WriteData produces for an empty icon, so it is accepted here. The
  // same zero bytes given to LoadFromStream raise EInvalidGraphic in LoadFromBytes.
  if (file.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(std::move(file));
}

void TIcon::LoadFromResourceName(const AnsiString& ResName) {
  const auto data = FindResource(RT_GROUP_ICON, ResName);
  if (!data) throw EReadError(Format("Icon resource %s not found", ResName.c_str()));
  LoadFromBytes({data->begin(), data->end()});
}

void TIcon::Assign(TPersistent* Source) {
  // Assigning an icon to itself changes nothing, so OnChange stays silent.
  if (Source == this) return;
  if (!Source) {
    FFile.clear();
    FImage = gfx::IconImage{};
    Changed();
  } else if (auto* other = dynamic_cast<TIcon*>(Source)) {
    FFile = other->FFile;
    FImage = other->FImage;
    Changed();
  } else {
    TGraphic::Assign(Source);
  }
}

void TIcon::Draw(TCanvas* ACanvas, const RECT& Rect) {
  HDC dc = ACanvas->Handle();
  // A 32 x 32 image in a 32 x 32 Rect takes this direct path; a 48 x 48 Rect goes on to the
  // scaling blend below.
  if (Rect.Width() == Width() && Rect.Height() == Height()) {
    DrawIconImage(dc, Rect.left, Rect.top, FImage);
    return;
  }
  // Scaled: the image is premultiplied, so a per-pixel alpha blend draws it
  // with its transparency.
  gfx::DeviceContext source(&FImage.pixels);
  // The constant alpha of 255 leaves the image's per-pixel alpha as the only transparency.
  GdiAlphaBlend(dc, Rect.left, Rect.top, Rect.Width(), Rect.Height(), &source, 0, 0, Width(),
                Height(), BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

// Decodes first, so that a bad file leaves the icon as it was.
void TIcon::LoadFromBytes(std::vector<std::uint8_t> File) {
  if (File.empty()) throw EInvalidGraphic("ICO: the file is empty");
  gfx::IconImage image = gfx::DecodeIco(File, kStandardIconSize, 0);
  FFile = std::move(File);
  FImage = std::move(image);
  // Comes after both moves, so that an OnChange handler sees the new file and image together.
  Changed();
}
