#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Face.h>

using namespace gfx;

namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";

bool NotoInstalled() {
  return std::filesystem::exists(std::string(kNotoDir) + "NotoSans-Regular.ttf");
}

std::string FileName(const Face& face) { return std::filesystem::path(face.File()).filename(); }

// What the full system configuration picks for a family, as any other
// fontconfig program on this machine would get it.
std::string SystemChoice(const char* family, int weight, const char* lang) {
  // Loads a configuration separate from the process's current one, so this function owns it and
  // must destroy it.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* query = FcPatternCreate();
  FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(query, FC_WEIGHT, weight);
  if (lang) FcPatternAddString(query, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  // FcFontMatch expects a query that has been through both substitutions, the configuration's
  // rules first and then the defaults for whatever is still unset.
  FcConfigSubstitute(config, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result;
  FcPattern* font = FcFontMatch(config, query, &result);
  FcChar8* file = nullptr;
  std::string out;
  // The file name belongs to the matched pattern, so it is copied into out before the pattern is
  // destroyed. With no match, out stays empty.
  if (font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
    out = reinterpret_cast<const char*>(file);
  if (font) FcPatternDestroy(font);
  FcPatternDestroy(query);
  FcConfigDestroy(config);
  return out;
}

}  // namespace

TEST(Face, MetricsOfNotoSansAt11Pixels) {
  ASSERT_TRUE(NotoInstalled()) << "Noto Sans is not installed (fonts-noto-core)";
  // A negative height gives the pixels per em directly. With the file passed in, the family name
  // has no say in which font is measured.
  const Face face(FontRequest{"Segoe UI", -11}, std::string(kNotoDir) + "NotoSans-Regular.ttf", 0);
  const TextMetrics& m = face.Metrics();
  // Win ascent 1069 and descent 293 per 1000 units at 11 pixels per em.
  EXPECT_EQ(face.PixelSize(), 11);
  // 1069 * 11 / 1000 = 11.76 rounds to 12, and 293 * 11 / 1000 = 3.22 rounds to 3.
  EXPECT_EQ(m.ascent, 12);
  EXPECT_EQ(m.descent, 3);
  // What the cell has beyond the em: 12 + 3 - 11 = 4.
  EXPECT_EQ(m.internalLeading, 4);
  EXPECT_EQ(m.averageCharWidth, 6);
  EXPECT_EQ(face.TextWidth("Panel1"), 35);
  EXPECT_EQ(face.TextWidth("09:05:03"), 42);
  // A positive height asks for the cell: 15 pixels of cell is the same face.
  const Face cell(FontRequest{"Segoe UI", 15}, std::string(kNotoDir) + "NotoSans-Regular.ttf", 0);
  // 15 * 1000 / (1069 + 293) = 11.01, so 11 pixels per em.
  EXPECT_EQ(cell.PixelSize(), 11);
}

TEST(Face, SystemFamiliesResolveToNotoSansAndAreCached) {
  ASSERT_TRUE(NotoInstalled()) << "Noto Sans is not installed (fonts-noto-core)";
  const FontRequest bar{"Segoe UI", -11, false, false, false, false, RUSSIAN_CHARSET};
  const Face& face = GetFace(bar);
  EXPECT_EQ(FileName(face), "NotoSans-Regular.ttf");
  EXPECT_EQ(&GetFace(bar), &face) << "the second request is served from the cache";
  EXPECT_EQ(FileName(GetFace({"MS Sans Serif", -11})), "NotoSans-Regular.ttf");
  EXPECT_EQ(FileName(GetFace({"Tahoma", -11, true})), "NotoSans-Bold.ttf");
  EXPECT_EQ(FileName(GetFace({"No Such Family Anywhere", -11})), "NotoSans-Regular.ttf");
  EXPECT_NE(face.GlyphFor(U'Ж').advance, 0);
  // Equal addresses show that the face keeps a glyph once loaded instead of building it for each
  // call.
  EXPECT_EQ(&face.GlyphFor(U'Ж'), &face.GlyphFor(U'Ж'));
}

namespace {

// fontconfig's cache files this process has mapped.
int MappedFontCaches() {
  std::ifstream maps("/proc/self/maps");
  int n = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.find("fontconfig/") != std::string::npos && line.find(".cache-") != std::string::npos)
      ++n;
  return n;
}

}  // namespace

// Once let go of, the font list's caches are unmapped; the faces opened stay,
// and a face not opened yet is found as before, the list read again (also
// when a read started in the background is still running).
TEST(Face, FontListsLetGoAndReadAgain) {
  ASSERT_TRUE(NotoInstalled()) << "Noto Sans is not installed (fonts-noto-core)";
  const Face& face = GetFace({"Segoe UI", -13});
  ASSERT_GT(MappedFontCaches(), 0);
  ReleaseFontLists();
  EXPECT_EQ(MappedFontCaches(), 0);
  EXPECT_EQ(&GetFace({"Segoe UI", -13}), &face);
  EXPECT_EQ(GetFace({"DejaVu Sans", -13}).File(),
            SystemChoice("DejaVu Sans", FC_WEIGHT_REGULAR, nullptr));
  ReleaseFontLists();
  PrefetchFonts();
  ReleaseFontLists();
  ReleaseFontLists();
  EXPECT_EQ(MappedFontCaches(), 0);
  EXPECT_EQ(FileName(GetFace({"Tahoma", -13, true})), "NotoSans-Bold.ttf");
  EXPECT_EQ(GetFace({"Segoe UI", -13, false, false, false, false, RUSSIAN_CHARSET}).File(),
            SystemChoice("Noto Sans", FC_WEIGHT_REGULAR, "ru"));
}

TEST(Face, AbsurdHeightIsRefused) {
  ASSERT_TRUE(NotoInstalled()) << "Noto Sans is not installed (fonts-noto-core)";
  EXPECT_THROW(GetFace({"Segoe UI", -100000}), EInvalidGraphicOperation);
}

TEST(Face, PicksWhatTheSystemConfigurationPicks) {
  ASSERT_TRUE(NotoInstalled()) << "Noto Sans is not installed (fonts-noto-core)";
  // The Russian charset must weigh in the choice as the language "ru" does in fontconfig.
  EXPECT_EQ(GetFace({"Segoe UI", -11, false, false, false, false, RUSSIAN_CHARSET}).File(),
            SystemChoice("Noto Sans", FC_WEIGHT_REGULAR, "ru"));
  EXPECT_EQ(GetFace({"Segoe UI", -11, true}).File(),
            SystemChoice("Noto Sans", FC_WEIGHT_BOLD, nullptr));
  EXPECT_EQ(GetFace({"DejaVu Sans", -11}).File(),
            SystemChoice("DejaVu Sans", FC_WEIGHT_REGULAR, nullptr));
}

// A configuration of the user's own (FONTCONFIG_FILE) replaces the standard
// font folders: here it knows one copy of Noto Sans, in a folder of its own.
// Run in a fresh process, as the font machinery is set up once per process.
TEST(Face, HonoursTheUsersOwnConfiguration) {
  ASSERT_TRUE(NotoInstalled()) << "Noto Sans is not installed (fonts-noto-core)";
  // In this style the child starts the program afresh and runs this test from the top down to
  // EXPECT_EXIT. It has another process id, so its folder, configuration and own path differ from
  // the parent's.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brix-fonts-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "fonts");
  std::filesystem::copy_file(std::string(kNotoDir) + "NotoSans-Regular.ttf", dir / "fonts/Own.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  // The stream is a temporary, closed at the end of this statement, so the configuration is fully
  // written before fontconfig reads it.
  std::ofstream(dir / "fonts.conf")
      << "<?xml version=\"1.0\"?><fontconfig><dir>" << (dir / "fonts").string()
      << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>";
  const std::string own = (dir / "fonts/Own.ttf").string();
  // The variable is set inside the child, before its first GetFace, and leaves the parent's
  // environment alone. The exit code carries the comparison back.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
        std::exit(GetFace({"Segoe UI", -11}).File() == own ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(dir);
}
