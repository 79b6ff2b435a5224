// The portable half's row loops (SSE2 on x86-64) against the plain loop
// around BlendOverReference, on seeded random pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include <brix/graphics/portable/BlendRow.h>

namespace {

// Every constant alpha, with and without per-pixel alpha, over rows whose
// pixel i has source alpha i % 256 and random colour channels (larger than
// the alpha too: the sum must saturate as the reference does) over random
// targets. Rows of 256 + 7 pixels, starting one pixel in, so that the
// four-pixel steps meet unaligned addresses and a tail.
TEST(BlendRow, SameAsTheReferenceForEveryAlpha) {
  std::mt19937 random(20270102);
  std::uniform_int_distribution<std::uint32_t> bits;
  constexpr int kWidth = 256 + 7;
  std::vector<std::uint32_t> src(kWidth + 1), fast(kWidth + 1), plain(kWidth + 1);
  int differences = 0;
  for (int constantAlpha = 0; constantAlpha <= 255; ++constantAlpha) {
    for (bool perPixelAlpha : {true, false}) {
      for (int i = 0; i <= kWidth; ++i) {
        src[i] = std::uint32_t(i % 256) << 24 | (bits(random) & 0x00FFFFFFu);
        fast[i] = plain[i] = bits(random);
      }
      gfx::BlendRowOver(src.data() + 1, fast.data() + 1, kWidth, std::uint8_t(constantAlpha),
                        perPixelAlpha);
      gfx::BlendRowOverPlain(src.data() + 1, plain.data() + 1, kWidth,
                             std::uint8_t(constantAlpha), perPixelAlpha);
      for (int i = 0; i <= kWidth; ++i) {
        if (fast[i] != plain[i] && ++differences <= 5) {
          ADD_FAILURE() << "constant alpha " << constantAlpha << ", per-pixel " << perPixelAlpha
                        << ", pixel " << i << ": " << std::hex << fast[i] << " instead of "
                        << plain[i];
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(BlendRow, FillWritesTheRowAndNothingElse) {
  for (int n : {0, 1, 3, 4, 5, 17}) {
    std::vector<std::uint32_t> row(n + 2, 0x12345678u);
    gfx::FillRow(row.data() + 1, n, 0x80FF0102u);
    EXPECT_EQ(row.front(), 0x12345678u);
    EXPECT_EQ(row.back(), 0x12345678u);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(row[i], 0x80FF0102u) << n << " " << i;
  }
}

}  // namespace
