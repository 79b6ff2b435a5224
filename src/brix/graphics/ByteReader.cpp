/*
 * Formats a codec's error message and throws it; text beyond 255 characters is cut, before the
 * kind prefix is added.
 */
#include <brix/graphics/ByteReader.h>

#include <cstdarg>
#include <cstdio>

namespace gfx {

void ByteReader::Fail(const char* fmt, ...) const {
  char text[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  throw EInvalidGraphic(AnsiString(FKind) + ": " + text);
}

}  // namespace gfx
