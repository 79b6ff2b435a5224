// The panel pictures stored in the window definition and the application icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include <brix/classes/Resources.h>

#include "StoredImage.h"

namespace {

// A picture's stored data: length byte, the graphic class name, then the ICO file.
StoredImage StoredIcon(int occurrence) {
  Bytes data = HexBlock(DefinitionText(), "Picture.Data", occurrence);
  const std::string kClass = "TIcon";
  // The length byte and the five letters of the name must be there before they are read below. The
  // ICO file then starts at offset 6.
  if (data.size() < 1 + kClass.size()) {
    ADD_FAILURE() << "picture " << occurrence << " holds " << data.size() << " bytes";
    return {};
  }
  EXPECT_EQ(data[0], kClass.size());
  EXPECT_EQ(std::string(data.begin() + 1, data.begin() + 6), kClass);
  return ReadIco(Bytes(data.begin() + 6, data.end()));
}

// Rows holding at least one pixel that is not fully transparent.
std::pair<int, int> VisibleRows(const StoredImage& img) {
  // The starting values lie outside the picture, so one that is wholly transparent gives {height,
  // -1}, which matches no expected range.
  int first = img.height, last = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y).a != 0) first = std::min(first, y), last = std::max(last, y);
  return {first, last};
}

struct PanelPicture {
  // The occurrence counts stored pictures, not panels: occurrence 2 is the picture of panel 3, as
  // panel 2 has none. Both rows are inclusive.
  int occurrence, width, height, firstRow, lastRow;
};

TEST(PanelPictures, AreStraightAlphaIconsWithAMaskExactlyWhereTransparent) {
  // Panels 0, 1 and 3 carry pictures; panel 2 stores none.
  const std::array<PanelPicture, 3> pictures = {{
      {0, 16, 16, 0, 15},
      {1, 35, 16, 0, 15},
      {2, 16, 16, 3, 13},
  }};
  for (const PanelPicture& want : pictures) {
    SCOPED_TRACE("picture " + std::to_string(want.occurrence));
    StoredImage img = StoredIcon(want.occurrence);
    // A wrong size ends the test here, before the loops below walk the pixels.
    ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(want.width, want.height));
    EXPECT_EQ(img.bits, 32);
    int translucent = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        Pixel p = img.At(x, y);
        // The icon says twice what is transparent, in its alpha and in its mask, and the two must
        // agree at every pixel, or drawing by mask would give another shape than drawing by alpha.
        EXPECT_EQ(img.MaskAt(x, y), p.a == 0) << "(" << x << ", " << y << ")";
        if (p.a == 0) {
          // A fully transparent pixel must have no colour left either, since straight alpha could
          // otherwise hide one there.
          EXPECT_EQ(p, (Pixel{0, 0, 0, 0})) << "(" << x << ", " << y << ")";
        }
        // Adds one for a pixel that is neither clear nor opaque.
        translucent += p.a > 0 && p.a < 255;
      }
    }
    EXPECT_GT(translucent, 4) << "edges are anti-aliased";
    // For the last picture, rows 3 to 13 mean three clear rows above and two below in a height of
    // 16.
    EXPECT_EQ(VisibleRows(img), std::make_pair(want.firstRow, want.lastRow));
  }
}

TEST(ApplicationIcon, Is32x32WithTheStandardPaletteAndAMask) {
  auto data = FindResource(RT_GROUP_ICON, "MAINICON");
  ASSERT_TRUE(data.has_value());
  // The resource data is read as a complete ICO file, with the image included, not just a group
  // directory.
  StoredImage img = ReadIco(Bytes(data->begin(), data->end()));
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(32, 32));
  // Four bits a pixel give indices 0 to 15, one for each of the 16 colours below.
  EXPECT_EQ(img.bits, 4);
  const std::array<Pixel, 16> palette = {{
      {0, 0, 0, 255},
      {128, 0, 0, 255},
      {0, 128, 0, 255},
      {128, 128, 0, 255},
      {0, 0, 128, 255},
      {128, 0, 128, 255},
      {0, 128, 128, 255},
      {128, 128, 128, 255},
      {192, 192, 192, 255},
      {255, 0, 0, 255},
      {0, 255, 0, 255},
      {255, 255, 0, 255},
      {0, 0, 255, 255},
      {255, 0, 255, 255},
      {0, 255, 255, 255},
      {255, 255, 255, 255},
  }};
  // With both ends given, the lengths are compared too, so a shorter or longer palette fails.
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), img.palette.begin(), img.palette.end()));

  std::set<int> used;
  int transparent = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    if (img.mask[std::size_t(i)]) {
      ++transparent;
      // Index 0 is black. Classic icon drawing ANDs the mask and then XORs the colour, so any
      // other colour here would tint the background.
      EXPECT_EQ(img.indices[std::size_t(i)], 0) << "transparent pixels are black under the mask";
    } else {
      // Only visible pixels count as using a colour, so the black under the mask does not.
      used.insert(img.indices[std::size_t(i)]);
    }
  }
  EXPECT_GT(transparent, 0);
  // Less than half of the 1024 pixels, at most 511, may be transparent, which also catches a mask
  // read the wrong way round if most of the icon is drawn.
  EXPECT_LT(transparent, 32 * 32 / 2);
  for (int colour : {12, 11, 14, 7})  // blue walls, yellow and grey windows, cyan roofs
    EXPECT_TRUE(used.contains(colour)) << "palette colour " << colour;
}

}  // namespace
