/*
 * Tests the font cache from its byte format up to its use on disk. A hand-made sample is encoded,
 * decoded and damaged at computed offsets to check each refusal. Real faces are then saved, loaded
 * under the same key and restored, and their glyphs compared with freshly rendered ones. The
 * remaining tests check that a changed key, a changed stamp or a damaged file yields an empty
 * cache, and that a failed save is reported by its return value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Face.h>
#include <brix/graphics/freetype/FaceCache.h>

using namespace gfx;
namespace fs = std::filesystem;

namespace {

// Tests that render need this file installed. Its length also enters the offsets of the damage
// test, through the sample face.
const std::string kNoto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// A fresh folder per test, removed with its contents when the test returns, also when an ASSERT
// returns early.
struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/brix-facecache-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempFolder() { fs::remove_all(path); }
};

// Uses EXPECT throughout, so one bad glyph shows all its differences at once, each with its code
// point.
void ExpectSameGlyph(const Glyph& a, const Glyph& b, char32_t c) {
  EXPECT_EQ(a.width, b.width) << "U+" << std::hex << unsigned(c);
  EXPECT_EQ(a.rows, b.rows) << "U+" << std::hex << unsigned(c);
  EXPECT_EQ(a.left, b.left) << "U+" << std::hex << unsigned(c);
  EXPECT_EQ(a.top, b.top) << "U+" << std::hex << unsigned(c);
  EXPECT_EQ(a.advance, b.advance) << "U+" << std::hex << unsigned(c);
  EXPECT_EQ(a.coverage, b.coverage) << "U+" << std::hex << unsigned(c);
}

// Contents with known values for the format tests. The damage test computes its offsets from these
// strings and from the number and order of the entries, so a change here must be carried over
// there.
FaceCacheContents Sample() {
  FaceCacheContents c;
  c.key = 0x0123456789abcdefull;
  // One stamp with all its values and, next, one with just a path; the two take different lengths
  // when encoded.
  c.stamps.push_back(FileStamp{"/usr/share/fonts", true, 2049, 131, 4096, 17, 18});
  c.stamps.push_back(FileStamp{"/root/.fonts"});
  CachedFace f;
  f.request = FontRequest{"Tahoma", -11, true, false, true, false, RUSSIAN_CHARSET};
  f.file = kNoto;
  f.family = "Noto Sans";
  f.pixelSize = 11;
  f.metrics = TextMetrics{12, 3, 4, 6, 1, 4, 1};
  // Glyphs stand in ascending code point order, which the decoder insists on. Coverage has one
  // byte per pixel: none for the space, 2 x 3 = 6 for A.
  f.glyphs.push_back({U' ', Glyph{0, 0, 0, 0, 3, {}}});
  f.glyphs.push_back({U'A', Glyph{2, 3, 0, 3, 4, {0, 255, 128, 64, 32, 16}}});
  f.glyphs.push_back({U'Ж', Glyph{1, 1, -1, 2, 7, {9}}});
  c.faces.push_back(f);
  return c;
}

}  // namespace

TEST(FaceCache, EncodesAndDecodesEveryField) {
  const FaceCacheContents in = Sample();
  const std::vector<std::uint8_t> bytes = EncodeFaceCache(in);
  const FaceCacheContents out = DecodeFaceCache(bytes.data(), bytes.size());
  EXPECT_EQ(out.key, in.key);
  EXPECT_EQ(out.stamps, in.stamps);
  ASSERT_EQ(out.faces.size(), 1u);
  const CachedFace& f = out.faces[0];
  EXPECT_EQ(f.request, in.faces[0].request);
  EXPECT_EQ(f.file, kNoto);
  EXPECT_EQ(f.family, "Noto Sans");
  EXPECT_EQ(f.pixelSize, 11);
  EXPECT_EQ(f.metrics.strikeoutPosition, 4);
  // The loop below indexes both lists, so the count must be right first.
  ASSERT_EQ(f.glyphs.size(), 3u);
  for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
    EXPECT_EQ(f.glyphs[i].first, in.faces[0].glyphs[i].first);
    ExpectSameGlyph(f.glyphs[i].second, in.faces[0].glyphs[i].second, f.glyphs[i].first);
  }
  // Encoding the result again must give the same bytes, which also covers values not compared
  // above, such as the other metrics.
  EXPECT_EQ(EncodeFaceCache(out), bytes);
}

// Damage anywhere is reported with what was wrong, never read as faces. The
// body's damage keeps the checksum right, so that the reader meets it.
TEST(FaceCache, DamagedFilesAreRefusedWithTheReason) {
  const std::vector<std::uint8_t> good = EncodeFaceCache(Sample());
  // Recomputes the body's length and checksum after a change. The header is 24 bytes, with the
  // length at 12 and the checksum at 16, both low byte first; the checksum covers what follows the
  // header. Without this, damage to the body would be caught by the checksum and the checks behind
  // it would not be reached.
  const auto reseal = [](std::vector<std::uint8_t> b) {
    const std::uint64_t sum = FaceCacheChecksum(b.data() + 24, b.size() - 24);
    const std::uint32_t length = std::uint32_t(b.size() - 24);
    for (int i = 0; i < 4; ++i) b[12 + i] = std::uint8_t(length >> (8 * i));
    for (int i = 0; i < 8; ++i) b[16 + i] = std::uint8_t(sum >> (8 * i));
    return b;
  };
  // The first face starts after the key, the stamps' count and the stamps.
  const std::size_t face = 24 + 8 + 4 + (2 + 16 + 1 + 40) + (2 + 12 + 1) + 4;
  // Offset of the first face's glyph count, which comes after its request, file, pixel size,
  // family and metrics. Strings take a 2-byte length plus their text. The glyphs start 4 bytes
  // later, each with 24 bytes before its coverage; the space has no coverage, so A starts at
  // glyphs + 4 + 24.
  const std::size_t glyphs = face + (2 + 6) + 4 + 1 + 1 + (2 + kNoto.size()) + 4 + (2 + 9) + 4 + 28;
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
    const char* says;
  };
  // Each text is a part of the message that identifies the check expected to fire. The cases that
  // leave out reseal are aimed at the header, the length or the checksum itself.
  const Case cases[] = {
      {"empty", [](auto) { return std::vector<std::uint8_t>(); }, "header"},
      {"other magic",
       [](auto b) {
         b[0] = 'X';
         return b;
       },
       "not a cache of faces"},
      {"other version",
       [](auto b) {
         b[8] = 2;
         return b;
       },
       "another version"},
      {"cut short",
       [](auto b) {
         b.pop_back();
         return b;
       },
       "cut short"},
      {"a byte changed",
       [](auto b) {
         // Byte 40 lies in the body, so the header still reads correctly and the checksum is what
         // disagrees.
         b[40] ^= 1;
         return b;
       },
       "checksum"},
      {"too many faces",
       [&](auto b) {
         // The face count is the 4 bytes just before the first face; this turns 1 into 200.
         b[face - 4] = 200;
         return reseal(b);
       },
       "faces cannot be right"},
      {"too many glyphs",
       [&](auto b) {
         // Sets the third byte of the glyph count, turning 3 into 65539.
         b[glyphs + 2] = 1;
         return reseal(b);
       },
       "glyphs cannot be right"},
      {"code point past Unicode",
       [&](auto b) {
         // Turns the space, 0x20, into 0x200020, beyond the last code point 0x10FFFF.
         b[glyphs + 4 + 2] = 0x20;
         return reseal(b);
       },
       "out of range"},
      {"glyphs out of order",
       [&](auto b) {
         // Turns A, 0x41, into 0x10, which is below the space before it.
         b[glyphs + 4 + 24] = 0x10;
         return reseal(b);
       },
       "out of order"},
      {"a glyph's size",
       [&](auto b) {
         // Sets the top byte of a 4-byte size, making it far too large or negative.
         b[glyphs + 4 + 24 + 4 + 3] = 0x80;
         return reseal(b);
       },
       "size is out of range"},
      {"coverage past the end",
       [&](auto b) {
         // A size of 0x70 is 112, plausible in itself, but it calls for more coverage bytes than
         // the sample has left.
         b[glyphs + 4 + 24 + 4] = 0x70;
         return reseal(b);
       },
       "coverage lies outside"},
      {"bytes after the last face",
       [&](auto b) {
         b.push_back(0);
         return reseal(b);
       },
       "left after"},
      {"a stamp's flag",
       [&](auto b) {
         // The first stamp's flag follows the key, the stamp count and the 16-character path with
         // its length; 2 is neither false nor true.
         b[24 + 8 + 4 + 2 + 16] = 2;
         return reseal(b);
       },
       "stamp is damaged"},
  };
  for (const Case& c : cases) {
    // The damage functions take their argument by value, so good stays intact for the next case.
    const std::vector<std::uint8_t> bad = c.damage(good);
    try {
      DecodeFaceCache(bad.data(), bad.size());
      ADD_FAILURE() << c.name << ": read as faces";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find("Font cache: "), std::string::npos) << c.name;
      EXPECT_NE(e.Message().find(c.says), std::string::npos) << c.name << ": " << e.Message();
    }
  }
}

// A face saved and restored draws exactly what FreeType renders: the glyphs
// kept, and one not kept (rendered when first asked for, from the file).
TEST(FaceCache, RestoredFacesRenderAsFreeTypeDoes) {
  ASSERT_TRUE(fs::exists(kNoto)) << "Noto Sans is not installed (fonts-noto-core)";
  TempFolder folder;
  // The folder "sub" does not exist yet, so Save has to create it.
  const std::string path = (folder.path / "sub" / "faces").string();
  const FontRequest request{"Segoe UI", -11, true};
  std::vector<std::unique_ptr<Face>> faces;
  faces.push_back(std::make_unique<Face>(request, kNoto, 0));
  // Asking for a glyph makes the face hold it, so this one goes into the saved file along with
  // those the face already has.
  faces[0]->GlyphFor(U'é');
  FaceCache writer = FaceCache::LoadFrom(path, 42);
  // Nothing has been saved at this path, so the cache lacks the face; after Save the same object
  // must count it as kept.
  EXPECT_TRUE(writer.Lacks(faces));
  ASSERT_TRUE(writer.Save(faces, {FileStamp::Of("/usr/share/fonts")}));
  EXPECT_FALSE(writer.Lacks(faces));
  // Exactly owner read and write, with no bits for group or others.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  FaceCache reader = FaceCache::LoadFrom(path, 42);
  ASSERT_FALSE(reader.Empty());
  // A request must match in full: height -12 finds nothing although -11 is stored for the same
  // family.
  EXPECT_EQ(reader.Restore(FontRequest{"Segoe UI", -12, true}), nullptr);
  const std::unique_ptr<Face> restored = reader.Restore(request);
  ASSERT_NE(restored, nullptr);
  // The reference, made from the font file without the cache.
  const Face fresh(request, kNoto, 0);
  EXPECT_EQ(restored->File(), kNoto);
  EXPECT_EQ(restored->FamilyName(), fresh.FamilyName());
  EXPECT_EQ(restored->PixelSize(), fresh.PixelSize());
  EXPECT_EQ(restored->Metrics().ascent, fresh.Metrics().ascent);
  EXPECT_EQ(restored->Metrics().averageCharWidth, fresh.Metrics().averageCharWidth);
  EXPECT_EQ(restored->TextWidth("Panel1 09:05:03"), fresh.TextWidth("Panel1 09:05:03"));
  for (char32_t c : {U'A', U'g', U'~', U'é', U'Ж'})
    ExpectSameGlyph(restored->GlyphFor(c), fresh.GlyphFor(c), c);
  // A glyph rendered since is what a new save would add.
  FaceCache second = FaceCache::LoadFrom(path, 42);
  std::vector<std::unique_ptr<Face>> again;
  again.push_back(second.Restore(request));
  // A face just restored holds no more than the file does, so there is nothing new to save.
  EXPECT_FALSE(second.Lacks(again));
  again[0]->GlyphFor(U'Ж');
  EXPECT_TRUE(second.Lacks(again));
}

// The file is believed only while what it came from is as it was.
TEST(FaceCache, StaleOrDamagedFilesGiveNoFaces) {
  TempFolder folder;
  const std::string path = (folder.path / "faces").string();
  const std::string font = (folder.path / "font.ttf").string();
  // The temporary stream closes at the end of the statement, so the byte is on disk before a stamp
  // is taken. One byte will do, as loading the cache does not need this to be a real font.
  std::ofstream(font) << "x";
  // Writes a valid cache under key 7 with the given stamps, so that each check below fails for the
  // one thing it changes.
  const auto write = [&](std::vector<FileStamp> stamps) {
    FaceCacheContents c = Sample();
    c.key = 7;
    c.stamps = std::move(stamps);
    const std::vector<std::uint8_t> bytes = EncodeFaceCache(c);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  const std::string missing = (folder.path / "not-there").string();
  // A stamp can also record that a path does not exist; while that remains so, the cache is
  // accepted.
  write({FileStamp::Of(font), FileStamp::Of(missing)});
  EXPECT_FALSE(FaceCache::LoadFrom(path, 7).Empty());
  EXPECT_TRUE(FaceCache::LoadFrom(path, 8).Empty()) << "another key";

  // Appending changes the size as well as the time.
  std::ofstream(font, std::ios::app) << "y";  // the font file changed
  EXPECT_TRUE(FaceCache::LoadFrom(path, 7).Empty());
  // Stamps the changed font anew, so the next refusal can come only from the path that appears.
  write({FileStamp::Of(font), FileStamp::Of(missing)});
  std::ofstream(missing) << "";  // a folder or file that was not there is now
  EXPECT_TRUE(FaceCache::LoadFrom(path, 7).Empty());

  // Leaves the magic and nothing else. LoadFrom must give an empty cache here, where decoding the
  // same bytes directly would throw.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "BRIXFACE";
  EXPECT_TRUE(FaceCache::LoadFrom(path, 7).Empty()) << "damaged";
  EXPECT_TRUE(FaceCache::LoadFrom((folder.path / "none").string(), 7).Empty());
}

TEST(FaceCache, AFolderThatCannotBeWrittenIsLeftAlone) {
  ASSERT_TRUE(fs::exists(kNoto)) << "Noto Sans is not installed (fonts-noto-core)";
  TempFolder folder;
  const std::string file = (folder.path / "file").string();
  std::ofstream(file) << "";
  std::vector<std::unique_ptr<Face>> faces;
  faces.push_back(std::make_unique<Face>(FontRequest{}, kNoto, 0));
  // No folder can be created below a regular file, whatever the user's rights, so this also fails
  // when the tests run as root.
  FaceCache cache = FaceCache::LoadFrom(file + "/brix/faces", 1);  // under a file, not a folder
  EXPECT_FALSE(cache.Save(faces, {}));
  // A failed save must not mark the faces as kept.
  EXPECT_TRUE(cache.Lacks(faces));
}
