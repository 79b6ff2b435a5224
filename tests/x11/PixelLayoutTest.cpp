// Back-buffer pixels written in an X visual's layout: channel places and
// widths from the masks, 2, 3 or 4 bytes a pixel, either byte order.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Surface.h>
#include <brix/windows/x11/PixelLayout.h>

namespace {

// Builds a PixelLayout from channel masks, pixel size and byte order, converts ARGB pixels with it
// and compares the bytes with a table written by hand. The other tests cover when Identity may
// report that words need no conversion, and which layouts the constructor refuses. The number of
// bytes in a case is also the pixel size it expects.
struct LayoutCase {
  const char* name;
  std::uint32_t red, green, blue;
  int bits;
  bool msbFirst;
  std::uint32_t argb;
  std::vector<unsigned char> bytes;
};

TEST(PixelLayout, WritesEachVisualsLayoutInItsByteOrder) {
  // Channels are scaled to the width of their mask. For the mid grey, 128 * 31 / 255 is about 15.6
  // and rounds to 16, so the word is 0x4210, stored as 10 42 with the low byte first. Full green
  // in six bits is 63, which shifted by 5 gives 0x7E0. The 30-bit red has alpha 0 and still comes
  // out at full strength.
  const LayoutCase cases[] = {
      {"16-bit red, LSB first",
       0xF800,
       0x7E0,
       0x1F,
       16,
       false,
       gfx::ARGB(255, 255, 0, 0),
       {0x00, 0xF8}},
      {"16-bit red, MSB first",
       0xF800,
       0x7E0,
       0x1F,
       16,
       true,
       gfx::ARGB(255, 255, 0, 0),
       {0xF8, 0x00}},
      {"16-bit green is six bits",
       0xF800,
       0x7E0,
       0x1F,
       16,
       false,
       gfx::ARGB(255, 0, 255, 0),
       {0xE0, 0x07}},
      {"15-bit mid grey rounds",
       0x7C00,
       0x3E0,
       0x1F,
       16,
       false,
       gfx::ARGB(255, 128, 128, 128),
       {0x10, 0x42}},
      {"30-bit white",
       0x3FF00000,
       0xFFC00,
       0x3FF,
       32,
       false,
       gfx::ARGB(255, 255, 255, 255),
       {0xFF, 0xFF, 0xFF, 0x3F}},
      {"30-bit red, MSB first",
       0x3FF00000,
       0xFFC00,
       0x3FF,
       32,
       true,
       gfx::ARGB(0, 255, 0, 0),
       {0x3F, 0xF0, 0x00, 0x00}},
      {"24-bit blue first in the word",
       0xFF,
       0xFF00,
       0xFF0000,
       32,
       false,
       gfx::ARGB(255, 0x12, 0x34, 0x56),
       {0x12, 0x34, 0x56, 0x00}},
      {"24-bit, MSB first, alpha dropped",
       0xFF0000,
       0xFF00,
       0xFF,
       32,
       true,
       gfx::ARGB(0x80, 0x12, 0x34, 0x56),
       {0x00, 0x12, 0x34, 0x56}},
      {"24-bit in three bytes",
       0xFF0000,
       0xFF00,
       0xFF,
       24,
       false,
       gfx::ARGB(255, 0x12, 0x34, 0x56),
       {0x56, 0x34, 0x12}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    win::PixelLayout layout(c.red, c.green, c.blue, c.bits, c.msbFirst);
    // Fatal because the buffer below is sized from the expected bytes; a larger pixel would make
    // ConvertRow write past its end.
    ASSERT_EQ(layout.BytesPerPixel(), int(c.bytes.size()));
    // Two pixels: the second lands right after the first.
    const std::uint32_t row[2] = {c.argb, c.argb};
    // The 0xAA filling shows up any byte left unwritten, such as the unused fourth byte of a
    // 24-bit pixel, which must become 0.
    std::vector<unsigned char> out(c.bytes.size() * 2, 0xAA);
    layout.ConvertRow(row, 2, reinterpret_cast<char*>(out.data()));
    std::vector<unsigned char> expected = c.bytes;
    expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(out, expected);
  }
}

TEST(PixelLayout, OnlyThisMachinesOwnRgbWordsAreCopiedAsTheyAre) {
  // Identity depends on the machine: where the low byte comes first, `big` is false and only the
  // LSB-first layout matches words in memory. Swapped red and blue or 10-bit channels need
  // conversion even in the native order.
  const bool big = std::endian::native == std::endian::big;
  EXPECT_TRUE(win::PixelLayout(0xFF0000, 0xFF00, 0xFF, 32, big).Identity());
  EXPECT_FALSE(win::PixelLayout(0xFF0000, 0xFF00, 0xFF, 32, !big).Identity());
  EXPECT_FALSE(win::PixelLayout(0xFF, 0xFF00, 0xFF0000, 32, big).Identity());
  EXPECT_FALSE(win::PixelLayout(0x3FF00000, 0xFFC00, 0x3FF, 32, big).Identity());
}

TEST(PixelLayout, RefusesLayoutsItCannotWrite) {
  struct Bad {
    const char* name;
    std::uint32_t red, green, blue;
    int bits;
  };
  // Each entry breaks one rule. The overlapping masks share 0xFF0000, the mask with a gap has bits
  // 16 to 19 clear between set ones, and 0x1F0000 needs 21 bits in a 16-bit pixel. In the last
  // entry the masks are well formed and the pixel size alone is refused.
  const Bad cases[] = {
      {"no red", 0, 0xFF00, 0xFF, 32},
      {"overlapping masks", 0xFF0000, 0xFFFF00, 0xFF, 32},
      {"a mask with a gap", 0xF0F000, 0xF00, 0xFF, 32},
      {"a mask wider than the pixel", 0x1F0000, 0x7E0, 0x1F, 16},
      {"12 bits a pixel", 0xF00, 0xF0, 0xF, 12},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand so that the message can be checked as well as the type; an exception of
    // another type leaves the test and fails it.
    try {
      win::PixelLayout(c.red, c.green, c.blue, c.bits, false);
      ADD_FAILURE() << "accepted";
    } catch (const EOSError& e) {
      EXPECT_NE(e.Message().find("Unsupported X"), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
