// brix_resgen: turns the pixel art, the window-definition template and the
// manifest into the definition text and a C++ source that embeds the
// resources (the definition compiled, FormBinary.h), and writes the same images as files: the skin,
// the desktop's application icons and enlarged previews. `brix_resgen --help` lists the options.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <brix/classes/FormBinary.h>

#include "FormTemplate.h"
#include "IconPng.h"
#include "ImageEncoder.h"
#include "PixelArt.h"
#include "Preview.h"
#include "SourceEmbedder.h"

namespace fs = std::filesystem;

namespace {

// The defaults and the 1 to 32 range written here repeat the initialisers in Options and the clamp
// in ParseOptions, so they have to be changed together.
constexpr const char* kUsage = R"(Usage: brix_resgen --art-dir DIR --icon NAME [options]
  --art-dir DIR      folder of the *.art images (required)
  --icon NAME        the image that is the application icon (for --dfm, --cpp, --icon-png)
  --template FILE    window-definition template with @Name@ placeholders (for --dfm, --cpp)
  --manifest FILE    application manifest (for --dfm, --cpp)
  --form NAME        resource name of the window definition (for --dfm, --cpp)
  --dfm FILE         writes the filled window definition (text)
  --cpp FILE         writes the C++ source embedding the definition (compiled), icon and manifest
  --compiled FILE    writes the compiled window definition as a file of its own
  --skin-dir DIR     writes every image as a file: NAME.bmp for bitmaps, NAME.ico for icons
  --icon-png DIR     writes the application icon as DIR/NAME-SIZE.png for each of --icon-sizes
  --icon-sizes LIST  comma-separated pixel sizes for --icon-png (default 16,32,48,128)
  --preview DIR      writes an enlarged NAME.ppm of every image, for reviewers
  --scale N          enlargement of the previews, 1 to 32 (default 12)
  --help             prints this text and exits
)";

// A wrong command line, as opposed to a failure while generating.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  fs::path artDir, templateFile, manifest, dfm, cpp, compiled, preview, skinDir, iconPng;
  std::string icon, form;
  std::vector<int> iconSizes = {16, 32, 48, 128};
  int scale = 12;
  bool help = false;
};

// Splits the list at commas and converts each piece whole, keeping order and duplicates. "16,32"
// gives 16 and 32, and "16,,32" is refused for its empty piece, while "16,32," passes because
// getline yields nothing after a final comma.
std::vector<int> ParseSizes(const std::string& list) {
  std::vector<int> sizes;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    std::size_t used = 0;
    int size = 0;
    try {
      size = std::stoi(item, &used);
    } catch (const std::exception&) {
    }
    // used stays 0 when stoi throws, for text without a number or a number too big for int, so
    // those cases fail here too. "16px" converts to 16 with used at 2 against a length of 4, and
    // is refused for the leftover.
    if (used == 0 || used != item.size() || size < 1)
      throw UsageError("--icon-sizes: '" + item + "' is not a size");
    sizes.push_back(size);
  }
  if (sizes.empty()) throw UsageError("--icon-sizes: no size given");
  return sizes;
}

// Collects the arguments as name and value pairs, then takes out the known names one by one, so
// that whatever is left in the map is unknown. A repeated option keeps its last value.
Options ParseOptions(int argc, char** argv) {
  Options o;
  std::map<std::string, std::string> values;
  for (int i = 1; i < argc; i += 2) {
    std::string key = argv[i];
    // Tested before the pair check because it has no value; the arguments after it are not read,
    // and required options may be missing.
    if (key == "--help" || key == "-h") {
      o.help = true;
      return o;
    }
    // With "--art-dir a --icon", argc is 4 and the last key sits at index 3, so i + 1 reaches argc
    // and the missing value is reported.
    if (key.rfind("--", 0) != 0 || i + 1 >= argc)
      throw UsageError("expected '--option value', got '" + key + "'");
    values[key.substr(2)] = argv[i + 1];
  }
  auto take = [&](const char* key, bool required) {
    auto it = values.find(key);
    if (it == values.end()) {
      if (required) throw UsageError(std::string("missing --") + key);
      return std::string();
    }
    std::string v = it->second;
    values.erase(it);
    return v;
  };
  o.artDir = take("art-dir", true);
  o.dfm = take("dfm", false);
  o.cpp = take("cpp", false);
  o.compiled = take("compiled", false);
  // The definition is filled for any of these outputs, and checked against the art as a whole.
  bool definition = !o.dfm.empty() || !o.cpp.empty() || !o.compiled.empty();
  // Looks for icon-png while it is still in the map; the take further down removes it.
  o.icon = take("icon", definition || values.contains("icon-png"));
  o.templateFile = take("template", definition);
  o.manifest = take("manifest", definition);
  o.form = take("form", definition);
  o.skinDir = take("skin-dir", false);
  o.iconPng = take("icon-png", false);
  if (std::string s = take("icon-sizes", false); !s.empty()) o.iconSizes = ParseSizes(s);
  o.preview = take("preview", false);
  // A number outside the range is moved to the nearer end, so 0 gives 1 and 50 gives 32.
  if (std::string s = take("scale", false); !s.empty()) o.scale = std::clamp(std::stoi(s), 1, 32);
  if (!values.empty()) throw UsageError("unknown option --" + values.begin()->first);
  if (!definition && o.skinDir.empty() && o.iconPng.empty() && o.preview.empty())
    throw UsageError(
        "nothing to write: give --dfm, --cpp, --compiled, --skin-dir, --icon-png or --preview");
  return o;
}

Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot open");
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // The flush pushes out buffered bytes so that a full disk is noticed here and not lost in the
  // destructor; a file that failed to open is reported here as well.
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write");
}

void WriteFile(const fs::path& file, const Bytes& bytes) {
  WriteFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<PixelArt> LoadArt(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".art") files.push_back(entry.path());
  // directory_iterator promises no order, so sorting keeps the load order, and with it the image
  // FindIcon picks among equal names, the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<PixelArt> art;
  for (const auto& f : files) art.push_back(PixelArt::Load(f));
  return art;
}

// What the definition stores for an image: a bitmap's or an icon picture's data.
Bytes StoredData(const PixelArt& art) {
  Bytes file = ImageEncoder::Encode(art);
  return art.IsIcon() ? PictureData("TIcon", file) : BitmapData(file);
}

// Returns a reference into arts, so the vector must outlive it unchanged; a bitmap with the right
// name is passed over.
const PixelArt& FindIcon(const std::vector<PixelArt>& arts, const std::string& name) {
  for (const PixelArt& art : arts)
    if (art.Name() == name && art.IsIcon()) return art;
  throw std::runtime_error("no icon image named '" + name + "'");
}

// Fills the template with the images other than the application icon, then hands embed the
// compiled definition, the icon and the manifest. All three are prepared even when only the text
// is wanted, so a manifest that cannot be opened fails a --dfm run too.
std::string Generate(const Options& o, const std::vector<PixelArt>& arts, SourceEmbedder& embed) {
  std::map<std::string, Bytes> payloads;
  const PixelArt& icon = FindIcon(arts, o.icon);
  // The icon is left out by address, not by name, which works because FindIcon returned a
  // reference into this same vector. emplace refuses a name already there, which is how duplicates
  // show.
  for (const PixelArt& art : arts)
    if (&art != &icon && !payloads.emplace(art.Name(), StoredData(art)).second)
      throw std::runtime_error("two images named '" + art.Name() + "'");

  Bytes templ = ReadFile(o.templateFile);
  std::set<std::string> used;
  std::string dfm = FormTemplate::Fill(std::string(templ.begin(), templ.end()), payloads, &used);
  for (const auto& [name, bytes] : payloads)
    if (!used.contains(name)) throw std::runtime_error("image '" + name + "' is not used");

  // The program carries the definition compiled; the text stays the .dfm file.
  embed.Add("RT_RCDATA", o.form, CompileComponentDefinition(dfm));
  embed.Add("RT_GROUP_ICON", o.icon, ImageEncoder::Encode(icon));
  embed.Add("RT_MANIFEST", "1", ReadFile(o.manifest));
  return dfm;
}

// The skin: each image as the file that the definition (or the icon
// resource) holds, byte for byte.
void WriteSkin(const std::vector<PixelArt>& arts, const fs::path& dir) {
  fs::create_directories(dir);
  std::set<std::string> names;
  for (const PixelArt& art : arts) {
    if (!names.insert(art.Name()).second)
      throw std::runtime_error("two images named '" + art.Name() + "'");
    WriteFile(dir / (art.Name() + (art.IsIcon() ? ".ico" : ".bmp")), ImageEncoder::Encode(art));
  }
}

}  // namespace

// Returns 0 on success or help, 2 for a wrong command line and 1 for other failures. UsageError
// has to be caught before std::exception, its base, or it would end as 1 without the usage text.
int main(int argc, char** argv) {
  try {
    Options o = ParseOptions(argc, argv);
    if (o.help) {
      std::cout << kUsage;
      return 0;
    }
    std::vector<PixelArt> arts = LoadArt(o.artDir);
    if (!o.dfm.empty() || !o.cpp.empty() || !o.compiled.empty()) {
      SourceEmbedder embed;
      // The definition is filled and compiled before the first file is opened for writing, so a
      // bad template or image leaves earlier outputs as they were.
      std::string dfm = Generate(o, arts, embed);
      if (!o.dfm.empty()) WriteFile(o.dfm, dfm);
      if (!o.cpp.empty()) WriteFile(o.cpp, embed.Source());
      if (!o.compiled.empty()) WriteFile(o.compiled, CompileComponentDefinition(dfm));
    }
    if (!o.skinDir.empty()) WriteSkin(arts, o.skinDir);
    if (!o.iconPng.empty()) {
      const PixelArt& icon = FindIcon(arts, o.icon);
      fs::create_directories(o.iconPng);
      for (int size : o.iconSizes)
        IconPng::Write(icon, size, o.iconPng / (icon.Name() + "-" + std::to_string(size) + ".png"));
    }
    if (!o.preview.empty())
      for (const PixelArt& art : arts)
        Preview::WritePpm(art, o.scale, o.preview / (art.Name() + ".ppm"));
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "brix_resgen: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "brix_resgen: " << e.what() << '\n';
    return 1;
  }
}
