// Fills a window-definition template with binary property values.
//
// A line whose text, after its indentation, starts with @Name@ is replaced by
// the hex dump of the named payload, 32 bytes a line at that indentation; what
// follows the placeholder on the line (the closing brace) ends the last line:
//
//     MainBitmap.Data = {
//       @MainBitmap@}
#pragma once

#include <map>
#include <set>
#include <string>

#include "ImageEncoder.h"

class FormTemplate {
 public:
  // Throws std::runtime_error for a placeholder without a payload.
  static std::string Fill(const std::string& text, const std::map<std::string, Bytes>& payloads,
                          std::set<std::string>* used = nullptr);

  // Uppercase hex, `bytesPerLine` bytes a line, each line starting with `indent`.
  static std::string HexLines(const Bytes& bytes, const std::string& indent,
                              std::size_t bytesPerLine = 32);
};

// A bitmap's stored data: 32-bit little-endian byte count, then the BMP file.
Bytes BitmapData(const Bytes& bmp);

// A picture's stored data: length byte, graphic class name, then its file.
Bytes PictureData(const std::string& graphicClass, const Bytes& file);
