/*
 * Turns the text form of an image into a PixelArt, or throws at the first broken rule. Load reads
 * a file and hands its text to Parse, which runs a fresh Parser. Run takes the lines in order:
 * directives fill in the name, format, size and legend until 'pixels' switches to rows, which
 * AddRow translates through the legend. Checks on the text go through Require and Fail, which put
 * the origin and, where one applies, the line number before the message.
 */
#include "PixelArt.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ImageEncoder.h"

class PixelArt::Parser {
 public:
  Parser(std::string_view text, const std::string& origin) : FText(text), FOrigin(origin) {}

  // Moves the finished art out at the end, so a parser serves for one run only.
  PixelArt Run() {
    std::string line;
    while (NextLine(line)) {
      // After 'pixels' there are no more comments or directives: lines that are empty or start
      // with '#' go to AddRow as well, so '#' can be a legend character.
      if (FInPixels) {
        AddRow(line);
      } else if (!line.empty() && line[0] != '#') {
        Directive(line);
      }
    }
    // Zero makes Fail leave out the line number, since the checks below concern the whole text.
    FLineNo = 0;
    // Must come first: the message of the next check divides by the width even when that check
    // passes, and 'pixels' is accepted only once the width is above 0.
    Require(FInPixels, "missing 'pixels' section");
    Require(int(FArt.FPixels.size()) == FArt.FWidth * FArt.FHeight,
            "expected " + std::to_string(FArt.FHeight) + " pixel rows, found " +
                std::to_string(FArt.FPixels.size() / std::size_t(FArt.FWidth)));
    return std::move(FArt);
  }

 private:
  bool NextLine(std::string& line) {
    if (FPos >= FText.size()) return false;
    std::size_t end = FText.find('\n', FPos);
    if (end == std::string_view::npos) end = FText.size();
    line.assign(FText.substr(FPos, end - FPos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lands one past the end when the last line has no newline, hence the >= in the test above. A
    // newline at the very end does not produce an extra empty line.
    FPos = end + 1;
    ++FLineNo;
    return true;
  }

  void Directive(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "image") {
      Require(bool(in >> FArt.FName), "'image' needs a name");
    } else if (word == "format") {
      ReadFormat(in);
    } else if (word == "size") {
      Require(bool(in >> FArt.FWidth >> FArt.FHeight) && FArt.FWidth > 0 && FArt.FHeight > 0 &&
                  FArt.FWidth <= 256 && FArt.FHeight <= 256,
              "'size' needs a width and a height from 1 to 256");
    } else if (word == "colour") {
      ReadColour(in);
    } else if (word == "pixels") {
      Require(!FArt.FName.empty() && FArt.FWidth > 0 && FFormatSeen,
              "'image', 'format' and 'size' must come before 'pixels'");
      FInPixels = true;
    } else {
      Fail("unknown directive '" + word + "'");
    }
    // 'colour' is exempt, so words may follow its numbers.
    Require(word == "colour" || (in >> std::ws).eof(), "unexpected text after '" + word + "'");
  }

  void ReadFormat(std::istringstream& in) {
    static const std::map<std::string, ArtFormat> kFormats = {{"bmp24", ArtFormat::Bmp24},
                                                              {"bmp32", ArtFormat::Bmp32},
                                                              {"ico32", ArtFormat::Ico32},
                                                              {"ico4", ArtFormat::Ico4}};
    std::string name;
    in >> name;
    auto it = kFormats.find(name);
    Require(it != kFormats.end(), "unknown format '" + name + "'");
    FArt.FFormat = it->second;
    FFormatSeen = true;
  }

  void ReadColour(std::istringstream& in) {
    std::string key;
    std::array<int, 4> v{0, 0, 0, 255};
    Require(bool(in >> key) && key.size() == 1, "'colour' needs a single character");
    Require(bool(in >> v[0] >> v[1] >> v[2]), "'colour' needs red, green and blue");
    // A missing alpha, or a word in its place, means opaque. The value is set again because a
    // failed number read can store 0.
    if (!(in >> v[3])) v[3] = 255;
    // Checked while still int: the narrowing below would turn 256 into 0.
    for (int c : v) Require(c >= 0 && c <= 255, "colour values lie in 0..255");
    Require(!FLegend.contains(key[0]), "character '" + key + "' defined twice");
    Rgba colour{std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2]), std::uint8_t(v[3])};
    CheckColourFitsFormat(colour, key);
    FLegend[key[0]] = colour;
  }

  void CheckColourFitsFormat(const Rgba& colour, const std::string& key) {
    if (FArt.FFormat == ArtFormat::Bmp24) {
      Require(colour.a == 255, "'" + key + "': a 24-bit bitmap has no alpha");
    } else if (FArt.FFormat == ArtFormat::Ico4) {
      Require(colour.a == 0 || ImageEncoder::PaletteIndex(colour) >= 0,
              "'" + key + "': not a colour of the 16-colour palette (or alpha 0)");
    }
  }

  void AddRow(const std::string& line) {
    // A row is added whole or the parse ends in an exception, so the count reaches width * height
    // exactly at the end of a row.
    bool complete = int(FArt.FPixels.size()) == FArt.FWidth * FArt.FHeight;
    if (line.empty() && complete) return;  // blank lines after the last row
    Require(!complete, "more rows than the size says");
    Require(int(line.size()) == FArt.FWidth, "row has " + std::to_string(line.size()) +
                                                 " characters, expected " +
                                                 std::to_string(FArt.FWidth));
    for (char c : line) {
      auto it = FLegend.find(c);
      Require(it != FLegend.end(), std::string("character '") + c + "' is not in the legend");
      FArt.FPixels.push_back(it->second);
    }
  }

  void Require(bool ok, const std::string& message) {
    if (!ok) Fail(message);
  }

  [[noreturn]] void Fail(const std::string& message) {
    std::string where = FOrigin + (FLineNo ? ":" + std::to_string(FLineNo) : "");
    throw std::runtime_error(where + ": " + message);
  }

  std::string_view FText;
  std::string FOrigin;
  std::size_t FPos = 0;
  int FLineNo = 0;
  bool FFormatSeen = false;
  bool FInPixels = false;
  std::map<char, Rgba> FLegend;
  PixelArt FArt;
};

PixelArt PixelArt::Parse(std::string_view text, const std::string& origin) {
  // The parser keeps only a view of `text`, which must last until Run returns; the temporary
  // string that Load passes does.
  return Parser(text, origin).Run();
}

PixelArt PixelArt::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}
