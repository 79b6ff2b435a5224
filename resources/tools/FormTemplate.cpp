/*
 * Copies a template line by line, swapping each placeholder line for a hex dump, and builds the
 * byte layouts that such dumps can hold. Fill recognises a placeholder with SplitPlaceholder,
 * looks its name up among the payloads and formats the bytes with HexLines. BitmapData and
 * PictureData put a prefix before an image file to make a payload. Nothing is kept between calls.
 */
#include "FormTemplate.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// Splits "   @Name@rest" into indentation, name and rest; false for other lines.
bool SplitPlaceholder(const std::string& line, std::string& indent, std::string& name,
                      std::string& rest) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos || line[start] != '@') return false;
  std::size_t end = line.find('@', start + 1);
  // An empty name is no placeholder, so a line that starts with "@@" is copied unchanged.
  if (end == std::string::npos || end == start + 1) return false;
  indent = line.substr(0, start);
  name = line.substr(start + 1, end - start - 1);
  rest = line.substr(end + 1);
  return true;
}

}  // namespace

std::string FormTemplate::Fill(const std::string& text,
                               const std::map<std::string, Bytes>& payloads,
                               std::set<std::string>* used) {
  std::istringstream in(text);
  std::string out, line, indent, name, rest;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!SplitPlaceholder(line, indent, name, rest)) {
      out += line + '\n';
      continue;
    }
    auto it = payloads.find(name);
    if (it == payloads.end())
      throw std::runtime_error("template line " + std::to_string(lineNo) + ": no image named '" +
                               name + "'");
    if (used) used->insert(name);
    std::string hex = HexLines(it->second, indent);
    // Without bytes there is no hex line to end, so the indentation alone goes before the rest of
    // the line.
    if (hex.empty())
      hex = indent;
    else
      hex.pop_back();  // the rest of the placeholder line ends the last hex line
    out += hex + rest + '\n';
  }
  return out;
}

std::string FormTemplate::HexLines(const Bytes& bytes, const std::string& indent,
                                   std::size_t bytesPerLine) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % bytesPerLine == 0) out += indent;
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
    // 33 bytes at 32 a line give 64 digits, then 2. The second test ends a short last line, so
    // non-empty output always ends in the newline that Fill takes off.
    if (i % bytesPerLine == bytesPerLine - 1 || i + 1 == bytes.size()) out += '\n';
  }
  return out;
}

Bytes BitmapData(const Bytes& bmp) {
  auto n = std::uint32_t(bmp.size());
  Bytes out;
  out.reserve(4 + bmp.size());
  // Lowest byte first: a 142-byte file gets the prefix 8E 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(n >> shift));
  std::copy(bmp.begin(), bmp.end(), std::back_inserter(out));
  return out;
}

Bytes PictureData(const std::string& graphicClass, const Bytes& file) {
  Bytes out;
  out.reserve(1 + graphicClass.size() + file.size());
  // The length has one byte, so a class name may have at most 255 characters.
  out.push_back(std::uint8_t(graphicClass.size()));
  std::copy(graphicClass.begin(), graphicClass.end(), std::back_inserter(out));
  std::copy(file.begin(), file.end(), std::back_inserter(out));
  return out;
}
