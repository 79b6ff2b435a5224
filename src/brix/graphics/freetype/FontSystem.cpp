#include <brix/graphics/freetype/FontSystem.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include FT_FREETYPE_H

#include <malloc.h>
#include <strings.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include <brix/base/SysUtils.h>

namespace gfx {
namespace {

// Families that programs written for the original platform ask for, which
// are not found here: they get the sans-serif faces below.
constexpr const char* kSystemFamilies[] = {
    "Segoe UI", "MS Sans Serif", "Tahoma", "MS Shell Dlg", "MS Shell Dlg 2", "System", ""};
constexpr const char* kFallbacks[] = {"Noto Sans", "DejaVu Sans"};

const char* LanguageOf(BYTE charset) {
  switch (charset) {
    case RUSSIAN_CHARSET:
      return "ru";
    case GREEK_CHARSET:
      return "el";
    case TURKISH_CHARSET:
      return "tr";
    case HEBREW_CHARSET:
      return "he";
    case ARABIC_CHARSET:
      return "ar";
    case BALTIC_CHARSET:
      return "lt";
    case EASTEUROPE_CHARSET:
      return "pl";
    case THAI_CHARSET:
      return "th";
    case SHIFTJIS_CHARSET:
      return "ja";
    case HANGUL_CHARSET:
      return "ko";
    case GB2312_CHARSET:
      return "zh-cn";
    case CHINESEBIG5_CHARSET:
      return "zh-tw";
    default:
      return nullptr;
  }
}

bool IsSystemFamily(const std::string& name) {
  for (const char* f : kSystemFamilies)
    if (strcasecmp(name.c_str(), f) == 0) return true;
  return false;
}

std::vector<std::string> Candidates(const FontRequest& request) {
  std::vector<std::string> out;
  if (!IsSystemFamily(request.name)) out.push_back(request.name);
  for (const char* f : kFallbacks) out.emplace_back(f);
  return out;
}

// The font folders and caches of a standard installation, with bitmap-only
// fonts rejected as the system configuration does. Reading it costs a
// fraction of the system configuration's dozens of files; a font found here
// under the very family asked for is the one the system configuration picks
// too, so that one is only read for names that need its aliases and rules.
constexpr char kFolderConfig[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <rejectfont><pattern><patelt name="scalable"><bool>false</bool></patelt></pattern></rejectfont>
  </selectfont>
</fontconfig>)";

// A user who points fontconfig at a configuration of their own gets it.
bool HasOwnConfiguration() {
  return std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH") ||
         std::getenv("FONTCONFIG_SYSROOT");
}

// Fontconfig does not check every allocation while it builds a font list
// (short of memory, it crashes there): the list is built only when the
// address space it needs, with room to spare, can be had right now.
void EnsureRoomForFontList(std::size_t bytes) {
  void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED)
    throw EOutOfMemory("Not enough memory to read the list of installed fonts");
  munmap(room, bytes);
}

// The room asked for: twice the folders' list (it took about 0.5 MB of
// address space, caches mapped included, with the fonts of a Debian
// desktop); the system configuration, with its dozens of files, gets four
// times as much.
constexpr std::size_t kFolderListRoom = std::size_t(1) << 20;
constexpr std::size_t kSystemListRoom = std::size_t(4) << 20;

FcConfig* ReadFolderConfig() {
  if (HasOwnConfiguration()) return nullptr;
  EnsureRoomForFontList(kFolderListRoom);
  FcConfig* config = FcConfigCreate();
  if (config && (!FcConfigParseAndLoadFromMemory(
                     config, reinterpret_cast<const FcChar8*>(kFolderConfig), FcFalse) ||
                 !FcConfigBuildFonts(config))) {
    FcConfigDestroy(config);
    config = nullptr;
  }
  return config;
}

struct Pattern {
  FcPattern* p;
  explicit Pattern(FcPattern* pattern) : p(pattern) {}
  ~Pattern() {
    if (p) FcPatternDestroy(p);
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
};

FcPattern* Query(FcConfig* config, const std::string& family, const FontRequest& request,
                 const char* lang) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (lang) FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  return p;
}

bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
  return false;
}

bool Covers(FcPattern* font, const char* lang) {
  if (!lang) return true;
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
}

struct FontSet {
  FcFontSet* s = nullptr;
  FontSet() = default;
  ~FontSet() {
    if (s) FcFontSetDestroy(s);
  }
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
};

// The fonts of one family among all the configuration knows. Matching among
// them picks what matching among all would when the family is installed
// (the family outranks the other properties asked for), for a fraction of
// the comparisons.
void CollectFamily(FcConfig* config, const std::string& family, FontSet& out) {
  out.s = FcFontSetCreate();
  for (FcSetName name : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(config, name);
    for (int i = 0; out.s && fonts && i < fonts->nfont; ++i)
      if (HasFamily(fonts->fonts[i], family)) {
        FcPatternReference(fonts->fonts[i]);
        if (!FcFontSetAdd(out.s, fonts->fonts[i])) FcPatternDestroy(fonts->fonts[i]);
      }
  }
}

// The matched font's file and face index; with `strict`, only a font of
// `family` itself that covers `lang`, else an empty name.
std::pair<std::string, int> MatchOne(FcConfig* config, const std::string& family,
                                     const FontRequest& request, const char* lang, bool strict) {
  const Pattern query(Query(config, family, request, lang));
  FcResult result = FcResultNoMatch;
  FontSet own;
  if (strict) {
    CollectFamily(config, family, own);
    if (!own.s || own.s->nfont == 0) return {};
  }
  const Pattern font(strict ? FcFontSetMatch(config, &own.s, 1, query.p, &result)
                            : FcFontMatch(config, query.p, &result));
  FcChar8* file = nullptr;
  int index = 0;
  if (!font.p || FcPatternGetString(font.p, FC_FILE, 0, &file) != FcResultMatch) return {};
  if (strict && (!HasFamily(font.p, family) || !Covers(font.p, lang))) return {};
  FcPatternGetInteger(font.p, FC_INDEX, 0, &index);
  return {reinterpret_cast<const char*>(file), index};
}

}  // namespace

FontSystem& FontSystem::Instance() {
  static FontSystem system;
  return system;
}

FontSystem::FontSystem() = default;

FT_Library FontSystem::Library() {
  if (!FLibrary && FT_Init_FreeType(&FLibrary)) {
    FLibrary = nullptr;
    throw EOutOfResources("Font: cannot start FreeType");
  }
  return FLibrary;
}

FaceCache& FontSystem::Cache() {
  if (!FCache) FCache = FaceCache::Load();
  return *FCache;
}

FontSystem::~FontSystem() {
  if (FFolderReader) {
    pthread_join(*FFolderReader, nullptr);
    if (FReadInBackground) FcConfigDestroy(FReadInBackground);
  }
  FFaces.clear();
  if (FLibrary) FT_Done_FreeType(FLibrary);
  if (FFolderConfig) FcConfigDestroy(FFolderConfig);
  if (FSystemConfig) FcConfigDestroy(FSystemConfig);
}

void FontSystem::PrefetchFolderConfig() {
  if (FFolderRead || FFolderReader || HasOwnConfiguration()) return;
  // Faces kept from an earlier run are likely all this one needs.
  if (!Cache().Empty()) return;
  // A small stack: reading the caches needs little, and a program short of
  // address space should not lose its thread to the default 8 MB.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  pthread_attr_setstacksize(&attributes, std::size_t(256) << 10);
  pthread_t reader;
  const auto read = [](void* system) -> void* {
    auto* s = static_cast<FontSystem*>(system);
    try {
      s->FReadInBackground = ReadFolderConfig();
    } catch (...) {
      s->FBackgroundFailed = true;  // read again, and the failure raised, on first use
    }
    return nullptr;
  };
  if (pthread_create(&reader, &attributes, read, this) == 0) FFolderReader = reader;
  pthread_attr_destroy(&attributes);
}

FcConfig* FontSystem::FolderConfig() {
  if (FFolderReader) {
    pthread_join(*FFolderReader, nullptr);
    FFolderReader.reset();
    if (!FBackgroundFailed) {
      FFolderConfig = FReadInBackground;
      FFolderRead = true;
    }
    FReadInBackground = nullptr;
  }
  if (!FFolderRead) {
    FFolderConfig = ReadFolderConfig();
    FFolderRead = true;
  }
  return FFolderConfig;
}

FcConfig* FontSystem::SystemConfig() {
  if (!FSystemConfig) {
    EnsureRoomForFontList(kSystemListRoom);
    FSystemConfig = FcInitLoadConfigAndFonts();
    if (!FSystemConfig) throw EOutOfResources("Font: cannot start fontconfig");
  }
  return FSystemConfig;
}

std::pair<std::string, int> FontSystem::Match(const FontRequest& request) {
  const char* lang = LanguageOf(request.charset);
  const std::vector<std::string> candidates = Candidates(request);
  if (FcConfig* folders = FolderConfig())
    for (const std::string& family : candidates) {
      auto found = MatchOne(folders, family, request, lang, true);
      if (!found.first.empty()) return found;
    }
  FcConfig* system = SystemConfig();
  for (const std::string& family : candidates) {
    auto found = MatchOne(system, family, request, lang, true);
    if (!found.first.empty()) return found;
  }
  auto any = MatchOne(system, candidates.front(), request, lang, false);
  if (any.first.empty())
    throw EInvalidGraphic(Format("Font: no font found for \"%s\"", request.name.c_str()));
  return any;
}

const Face& FontSystem::Get(const FontRequest& request) {
  for (const auto& face : FFaces)
    if (face->Request() == request) return *face;
  if (std::unique_ptr<Face> kept = Cache().Restore(request)) {
    FFaces.push_back(std::move(kept));
    return *FFaces.back();
  }
  const auto [file, index] = Match(request);
  FFaces.push_back(std::make_unique<Face>(request, file, index));
  return *FFaces.back();
}

std::vector<FileStamp> FontSystem::ConfigStamps() const {
  std::vector<FileStamp> out;
  if (!FFolderConfig && !FSystemConfig) return out;
  const auto add = [&out](const std::string& path) { out.push_back(FileStamp::Of(path)); };
  const char* home = std::getenv("HOME");
  const std::string homeDir = home ? home : "";
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string dataDir = data && data[0] == '/' ? data : homeDir + "/.local/share";
  const std::string configDir = config && config[0] == '/' ? config : homeDir + "/.config";
  // The folders both configurations name, there or not.
  for (const std::string& dir :
       {std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts"), dataDir + "/fonts",
        homeDir + "/.fonts"})
    add(dir);
  for (FcConfig* c : {FFolderConfig, FSystemConfig}) {
    if (!c) continue;
    if (FcStrList* dirs = FcConfigGetFontDirs(c)) {
      while (FcChar8* dir = FcStrListNext(dirs)) add(reinterpret_cast<const char*>(dir));
      FcStrListDone(dirs);
    }
  }
  if (FSystemConfig) {
    // Its files, and the folders they are in (a file added to conf.d).
    if (FcStrList* files = FcConfigGetConfigFiles(FSystemConfig)) {
      while (FcChar8* file = FcStrListNext(files)) {
        const std::string path = reinterpret_cast<const char*>(file);
        add(path);
        add(path.substr(0, path.rfind('/')));
      }
      FcStrListDone(files);
    }
    for (const std::string& own : {configDir + "/fontconfig", configDir + "/fontconfig/conf.d",
                                   homeDir + "/.fonts.conf", homeDir + "/.fonts.conf.d"})
      add(own);
  }
  return out;
}

void FontSystem::SaveCache() {
  if (FFaces.empty() || !Cache().Lacks(FFaces)) return;
  Cache().Save(FFaces, ConfigStamps());
}

void FontSystem::ReleaseLists() {
  if (FFolderReader) {
    pthread_join(*FFolderReader, nullptr);
    FFolderReader.reset();
    if (FReadInBackground) FcConfigDestroy(FReadInBackground);
    FReadInBackground = nullptr;
    FBackgroundFailed = false;
  }
  if (FFolderConfig) FcConfigDestroy(FFolderConfig);
  if (FSystemConfig) FcConfigDestroy(FSystemConfig);
  FFolderConfig = FSystemConfig = nullptr;
  FFolderRead = false;
}

const Face& GetFace(const FontRequest& request) { return FontSystem::Instance().Get(request); }

void ReleaseFontLists() {
  FontSystem& fonts = FontSystem::Instance();
  try {
    fonts.SaveCache();
  } catch (const Exception&) {
    // A face could not render what the cache keeps: it is not written.
  }
  fonts.ReleaseLists();
  // What fontconfig freed (its configuration's patterns and strings) goes
  // back to the system rather than staying in the heap's free lists.
  malloc_trim(0);
}

void PrefetchFonts() { FontSystem::Instance().PrefetchFolderConfig(); }

}  // namespace gfx

// fontconfig 2.14 loses a block while it parses its configuration files; the
// leak checker of the sanitizer build would report it in every program that
// draws text.
#if defined(__SANITIZE_ADDRESS__)
#define BRIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIX_ASAN 1
#endif
#endif
#ifdef BRIX_ASAN
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
