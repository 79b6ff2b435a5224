// The default skin as files (built into BRIX_SKIN_BUILD_DIR) and the
// application icon as desktop PNGs: read back through the library's own file
// loading and decoders, they are the images the demo embeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <brix/classes/Resources.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/PngCodec.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/Picture.h>

#include "StoredImage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSkinDir = BRIX_SKIN_BUILD_DIR;

Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file << " is missing";
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Tail(const Bytes& bytes, std::size_t from) {
  return bytes.size() < from ? Bytes() : Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.end());
}

bool SamePixels(const gfx::Surface& a, const gfx::Surface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + std::size_t(a.Width()) * std::size_t(a.Height()),
                    b.Data());
}

// A skin file and where the demo's embedded resources hold the same image.
struct SkinImage {
  const char* file;
  enum { kBitmap, kPicture, kIconResource } stored;
  const char* property;  // the definition's property, or the resource name
  int occurrence;        // among the definition's properties of that name
  int width, height;
};

const std::array<SkinImage, 7> kSkin = {{
    {"MainBitmap.bmp", SkinImage::kBitmap, "MainBitmap.Data", 0, 1, 22},
    {"SeparatorBitmap.bmp", SkinImage::kBitmap, "SeparatorBitmap.Data", 0, 2, 20},
    {"GripBitmap.bmp", SkinImage::kBitmap, "GripBitmap.Data", 0, 20, 20},
    {"Panel0Picture.ico", SkinImage::kPicture, "Picture.Data", 0, 16, 16},
    {"Panel1Picture.ico", SkinImage::kPicture, "Picture.Data", 1, 35, 16},
    {"Panel3Picture.ico", SkinImage::kPicture, "Picture.Data", 2, 16, 16},
    {"MAINICON.ico", SkinImage::kIconResource, "MAINICON", 0, 32, 32},
}};

// The bar's images for twice the density, beside the images they stand for.
const std::array<const char*, 3> kSkin2x = {"MainBitmap", "SeparatorBitmap", "GripBitmap"};

TEST(SkinFiles, TheFolderHoldsExactlyTheSkinImages) {
  std::set<std::string> found, want;
  for (const auto& entry : fs::directory_iterator(kSkinDir))
    found.insert(entry.path().filename().string());
  for (const SkinImage& image : kSkin) want.insert(image.file);
  for (const char* name : kSkin2x) want.insert(std::string(name) + "@2x.bmp");
  EXPECT_EQ(found, want);
}

// Each @2x image is twice its image's size, in the same format, and drawn
// for its density: not the image with every pixel repeated.
TEST(SkinFiles, TheTwiceSizedImagesAreDrawnAnewAtTwiceTheSize) {
  for (const char* name : kSkin2x) {
    SCOPED_TRACE(name);
    TBitmap one, two;
    one.LoadFromFile((kSkinDir / (std::string(name) + ".bmp")).string());
    two.LoadFromFile((kSkinDir / (std::string(name) + "@2x.bmp")).string());
    ASSERT_EQ(two.Width(), 2 * one.Width());
    ASSERT_EQ(two.Height(), 2 * one.Height());
    EXPECT_EQ(two.PixelFormat(), one.PixelFormat());
    int repeated = 0;
    for (int y = 0; y < two.Height(); ++y)
      for (int x = 0; x < two.Width(); ++x)
        repeated += two.Pixels().Pixel(x, y) == one.Pixels().Pixel(x / 2, y / 2);
    EXPECT_LT(repeated, two.Width() * two.Height());
  }
}

TEST(SkinFiles, AreTheEmbeddedFilesAndLoadAsTheEmbeddedImages) {
  const std::string definition = DefinitionText();
  ASSERT_FALSE(definition.empty()) << "no RCDATA resource TFORM1";
  for (const SkinImage& image : kSkin) {
    SCOPED_TRACE(image.file);
    const fs::path path = kSkinDir / image.file;
    const Bytes file = ReadBytes(path);

    // The graphic the demo gets from its embedded copy, and that copy's file.
    TPicture embedded;
    Bytes embeddedFile;
    if (image.stored == SkinImage::kIconResource) {
      auto resource = FindResource(RT_GROUP_ICON, image.property);
      ASSERT_TRUE(resource.has_value());
      embeddedFile.assign(resource->begin(), resource->end());
      embedded.Icon()->LoadFromResourceName(image.property);
    } else {
      Bytes data = HexBlock(definition, image.property, image.occurrence);
      if (image.stored == SkinImage::kBitmap) {
        embeddedFile = Tail(data, 4);  // after the byte count
        embedded.Bitmap()->ReadDataBytes(data);
      } else {
        embeddedFile = Tail(data, 6);  // after the length-prefixed "TIcon"
        embedded.ReadDataBytes(data);
      }
    }
    EXPECT_EQ(file, embeddedFile) << "the file differs from the embedded copy";

    // Loaded by name, as a program using the installed skin would: the
    // extension picks the graphic class.
    TPicture loaded;
    loaded.LoadFromFile(path.string());
    EXPECT_EQ(loaded.Width(), image.width);
    EXPECT_EQ(loaded.Height(), image.height);
    if (image.stored == SkinImage::kBitmap) {
      auto* bitmap = dynamic_cast<TBitmap*>(loaded.Graphic());
      ASSERT_NE(bitmap, nullptr);
      EXPECT_TRUE(SamePixels(bitmap->Pixels(), embedded.Bitmap()->Pixels()));
    } else {
      auto* icon = dynamic_cast<TIcon*>(loaded.Graphic());
      ASSERT_NE(icon, nullptr);
      auto* want = dynamic_cast<TIcon*>(embedded.Graphic());
      ASSERT_NE(want, nullptr);
      EXPECT_EQ(icon->Image().bitCount, want->Image().bitCount);
      EXPECT_TRUE(SamePixels(icon->Image().pixels, want->Image().pixels));
    }
  }
}

// The desktop icons are MAINICON scaled by nearest neighbour, so every pixel
// is one of the icon's own, its hard edges kept at every size.
TEST(DesktopIcons, AreTheApplicationIconScaledByNearestNeighbour) {
  TIcon icon;
  icon.LoadFromResourceName("MAINICON");
  const gfx::Surface& source = icon.Image().pixels;
  ASSERT_EQ(source.Width(), 32);
  for (int size : {16, 32, 48, 128}) {
    SCOPED_TRACE(size);
    gfx::Surface png = gfx::LoadPngFile(std::string(BRIX_ICON_PNG_DIR) + "/MAINICON-" +
                                        std::to_string(size) + ".png");
    ASSERT_EQ(png.Width(), size);
    ASSERT_EQ(png.Height(), size);
    gfx::Premultiply(png);  // PNG alpha is straight, the decoded icon's premultiplied
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        wrong += png.Pixel(x, y) != source.Pixel(x * 32 / size, y * 32 / size);
    EXPECT_EQ(wrong, 0) << "pixels that differ from the icon's";
  }
}

}  // namespace
