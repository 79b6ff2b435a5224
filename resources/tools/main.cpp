// brix_resgen: turns the pixel art, the window-definition template and the
// manifest into the definition text and a C++ source that embeds the
// resources.
//
//   brix_resgen --art-dir DIR --template FILE --manifest FILE --icon NAME --form NAME
//               --dfm OUT --cpp OUT [--preview DIR [--scale N]]
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormTemplate.h"
#include "ImageEncoder.h"
#include "PixelArt.h"
#include "Preview.h"
#include "SourceEmbedder.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path artDir, templateFile, manifest, dfm, cpp, preview;
  std::string icon, form;
  int scale = 12;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  std::map<std::string, std::string> values;
  for (int i = 1; i < argc; i += 2) {
    std::string key = argv[i];
    if (key.rfind("--", 0) != 0 || i + 1 >= argc)
      throw std::runtime_error("expected '--option value', got '" + key + "'");
    values[key.substr(2)] = argv[i + 1];
  }
  auto take = [&](const char* key, bool required) {
    auto it = values.find(key);
    if (it == values.end()) {
      if (required) throw std::runtime_error(std::string("missing --") + key);
      return std::string();
    }
    std::string v = it->second;
    values.erase(it);
    return v;
  };
  o.artDir = take("art-dir", true);
  o.templateFile = take("template", true);
  o.manifest = take("manifest", true);
  o.icon = take("icon", true);
  o.form = take("form", true);
  o.dfm = take("dfm", true);
  o.cpp = take("cpp", true);
  o.preview = take("preview", false);
  if (std::string s = take("scale", false); !s.empty()) o.scale = std::clamp(std::stoi(s), 1, 32);
  if (!values.empty()) throw std::runtime_error("unknown option --" + values.begin()->first);
  return o;
}

Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot open");
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write");
}

std::vector<PixelArt> LoadArt(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".art") files.push_back(entry.path());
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

std::string Generate(const Options& o, const std::vector<PixelArt>& arts, SourceEmbedder& embed) {
  std::map<std::string, Bytes> payloads;
  const PixelArt* icon = nullptr;
  for (const PixelArt& art : arts) {
    if (art.Name() == o.icon)
      icon = &art;
    else if (!payloads.emplace(art.Name(), StoredData(art)).second)
      throw std::runtime_error("two images named '" + art.Name() + "'");
  }
  if (!icon || !icon->IsIcon()) throw std::runtime_error("no icon image named '" + o.icon + "'");

  Bytes templ = ReadFile(o.templateFile);
  std::set<std::string> used;
  std::string dfm = FormTemplate::Fill(std::string(templ.begin(), templ.end()), payloads, &used);
  for (const auto& [name, bytes] : payloads)
    if (!used.contains(name)) throw std::runtime_error("image '" + name + "' is not used");

  embed.Add("RT_RCDATA", o.form, Bytes(dfm.begin(), dfm.end()));
  embed.Add("RT_GROUP_ICON", o.icon, ImageEncoder::Encode(*icon));
  embed.Add("RT_MANIFEST", "1", ReadFile(o.manifest));
  return dfm;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options o = ParseOptions(argc, argv);
    std::vector<PixelArt> arts = LoadArt(o.artDir);
    SourceEmbedder embed;
    std::string dfm = Generate(o, arts, embed);
    WriteFile(o.dfm, dfm);
    WriteFile(o.cpp, embed.Source());
    if (!o.preview.empty())
      for (const PixelArt& art : arts)
        Preview::WritePpm(art, o.scale, o.preview / (art.Name() + ".ppm"));
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "brix_resgen: " << e.what() << '\n';
    return 1;
  }
}
