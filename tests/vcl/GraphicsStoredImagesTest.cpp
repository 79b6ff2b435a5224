// The six skin images of the demo's window definition: each payload loads,
// has the size and pixels the window relies on, and is written back byte for
// byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/Picture.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The payloads of every "<Name>.Data = { hex }" in the definition, in order.
std::vector<std::pair<std::string, Bytes>> StoredPayloads() {
  // If the file cannot be opened the text stays empty and no payload is found, which the count
  // check in the test reports.
  std::ifstream file(BRIX_SOURCE_DIR "/resources/Unit1.dfm", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string dfm = text.str();
  std::vector<std::pair<std::string, Bytes>> payloads;
  for (std::size_t at = dfm.find(".Data = {"); at != std::string::npos;
       at = dfm.find(".Data = {", at + 1)) {
    // The name runs from the last space or newline up to the dot, so an indented "MainBitmap.Data
    // = {" yields "MainBitmap".
    const std::size_t nameStart = dfm.find_last_of(" \n", at) + 1;
    const std::size_t end = dfm.find('}', at);
    std::string hex;
    // Skipping the 9 characters of ".Data = {" matters because the D and both a's would pass as
    // hex digits. Spaces and line breaks between the digits are dropped by the filter.
    for (std::size_t i = at + 9; i < end; ++i)
      if (std::isxdigit(static_cast<unsigned char>(dfm[i]))) hex += dfm[i];
    Bytes bytes;
    // Two digits make one byte, so "0A1B" becomes 0x0A, 0x1B.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    payloads.emplace_back(dfm.substr(nameStart, at - nameStart), bytes);
  }
  return payloads;
}

TEST(GraphicsStoredImages, SkinImagesLoadAndRoundTrip) {
  struct Expected {
    const char* name;
    int width;
    int height;
    std::vector<std::pair<POINT, std::uint32_t>> pixels;  // 0xAARRGGBB
  };
  // Entries stand in the order of the definition. The three called "Picture" can be told apart
  // only by position, and they list no pixels because icons are checked by size and bytes alone.
  const Expected expected[] = {
      {"MainBitmap", 1, 22, {{{0, 0}, 0xFF4D7BA7}, {{0, 10}, 0xFF80B5E9}, {{0, 21}, 0xFFAFDCFB}}},
      {"SeparatorBitmap",
       2,
       20,
       {{{0, 0}, 0x641E3041}, {{0, 10}, 0xFF4D7BA7}, {{1, 10}, 0xFFEFF7FF}, {{1, 19}, 0x746E7175}}},
      {"GripBitmap",
       20,
       20,
       {{{0, 0}, 0}, {{16, 8}, 0xE0304767}, {{17, 9}, 0x2B080C12}, {{15, 8}, 0}}},
      {"Picture", 16, 16, {}},
      {"Picture", 35, 16, {}},
      {"Picture", 16, 16, {}},
  };
  const auto payloads = StoredPayloads();
  // Stops here on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(payloads.size(), std::size(expected));
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    const auto& [name, payload] = payloads[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(name);
    ASSERT_EQ(name, e.name);
    // The name selects the payload layout: a picture's data starts with a class name, while the
    // bitmaps' data goes straight to TBitmap, without one.
    if (name == "Picture") {
      TPicture picture;
      picture.ReadDataBytes(payload);
      ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
      EXPECT_EQ(picture.Width(), e.width);
      EXPECT_EQ(picture.Height(), e.height);
      EXPECT_EQ(picture.WriteDataBytes(), payload);
    } else {
      TBitmap bitmap;
      bitmap.ReadDataBytes(payload);
      EXPECT_EQ(bitmap.Width(), e.width);
      EXPECT_EQ(bitmap.Height(), e.height);
      for (const auto& [at, argb] : e.pixels)
        EXPECT_EQ(bitmap.Pixels().Pixel(at.x, at.y), argb) << at.x << "," << at.y;
      EXPECT_EQ(bitmap.WriteDataBytes(), payload);
    }
  }
}

}  // namespace
