// gfx::Face where FreeType renders the glyphs (every platform but Windows).
#include <brix/graphics/Face.h>

#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <brix/base/SysUtils.h>
#include <brix/graphics/freetype/FontSystem.h>

namespace gfx {

// Font files are read, not mapped: a face then holds only the tables and
// glyph outlines it has read instead of every page a mapping would touch,
// and two sizes of one file do not map it twice. FreeType reads a few bytes
// at a time from all over the file (the tables, then each glyph's outline),
// so small reads are served from a handful of the file's pages kept in
// memory, the least recently used one making way for the next.
struct FontFile : FT_StreamRec {
  static constexpr unsigned long kPageSize = 4096;
  static constexpr int kPages = 16;
  struct Page {
    unsigned long number = ~0UL;
    unsigned long length = 0;
    unsigned long lastUse = 0;
    unsigned char bytes[kPageSize];
  };
  Page pages[kPages];
  unsigned long uses = 0;
};

struct Face::Font {
  struct Opener;
  FontFile stream;  // outlives face
  FT_Face face = nullptr;
};

namespace {

constexpr int kMaxPixelSize = 2048;
constexpr int kDefaultCellHeight = 13;

// Win32 lays text out on the font's "win" ascent and descent.
struct VerticalExtent {
  double ascent;
  double descent;
};

VerticalExtent UnitsExtent(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    return {double(os2->usWinAscent), double(os2->usWinDescent)};
  return {double(face->ascender), double(-face->descender)};
}

int Round(double v) { return int(std::lround(v)); }

void CopyBitmap(const FT_Bitmap& bm, Glyph& g) {
  g.width = int(bm.width);
  g.rows = int(bm.rows);
  g.coverage.assign(std::size_t(g.width) * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    std::uint8_t* out = g.coverage.data() + std::size_t(y) * g.width;
    for (int x = 0; x < g.width; ++x)
      out[x] =
          bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
  }
}

unsigned long ReadFully(int fd, unsigned long offset, unsigned char* buffer, unsigned long count) {
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = pread(fd, buffer + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

const FontFile::Page& PageOf(FontFile& file, unsigned long number) {
  FontFile::Page* slot = &file.pages[0];
  for (FontFile::Page& page : file.pages) {
    if (page.number == number) {
      slot = &page;
      break;
    }
    if (page.lastUse < slot->lastUse) slot = &page;
  }
  if (slot->number != number) {
    slot->number = number;
    slot->length = ReadFully(int(file.descriptor.value), number * FontFile::kPageSize, slot->bytes,
                             FontFile::kPageSize);
  }
  slot->lastUse = ++file.uses;
  return *slot;
}

unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
  if (count == 0) return offset > stream->size ? 1 : 0;  // a seek: non-zero fails it
  auto& file = static_cast<FontFile&>(*stream);
  if (count > 2 * FontFile::kPageSize)  // a whole table: read straight into place
    return ReadFully(int(file.descriptor.value), offset, buffer, count);
  unsigned long done = 0;
  while (done < count) {
    const unsigned long at = offset + done;
    const FontFile::Page& page = PageOf(file, at / FontFile::kPageSize);
    const unsigned long within = at % FontFile::kPageSize;
    if (within >= page.length) break;  // past the end of the file
    const unsigned long n = std::min(count - done, page.length - within);
    std::memcpy(buffer + done, page.bytes + within, n);
    done += n;
  }
  return done;
}

void CloseFontFile(FT_Stream stream) {
  if (stream->descriptor.value >= 0) ::close(int(stream->descriptor.value));
  stream->descriptor.value = -1;
}

// Sets the face to the em size the request's height asks for, and returns it.
int SetSize(FT_Face face, const FontRequest& request, const std::string& file) {
  const int h = request.height == 0 ? kDefaultCellHeight : request.height;
  if (h < -kMaxPixelSize || h > kMaxPixelSize)
    throw EInvalidGraphicOperation(Format("Font: height %d is out of range", h));
  const VerticalExtent units = UnitsExtent(face);
  const double cellToEm = face->units_per_EM / (units.ascent + units.descent);
  const int pixelSize = std::max(1, h < 0 ? -h : Round(h * cellToEm));
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)))
    throw EInvalidGraphic(Format("Font: \"%s\" has no %d-pixel size", file.c_str(), pixelSize));
  return pixelSize;
}

// The measures at pixelSize; xAdvance() gives the average character width
// when the font does not.
template <class XAdvance>
TextMetrics ReadMetrics(FT_Face face, int pixelSize, XAdvance&& xAdvance) {
  const double scale = double(pixelSize) / face->units_per_EM;
  const VerticalExtent units = UnitsExtent(face);
  TextMetrics m;
  m.ascent = Round(units.ascent * scale);
  m.descent = Round(units.descent * scale);
  m.internalLeading = std::max(0, m.Height() - pixelSize);
  m.underlinePosition = std::max(1, Round(-face->underline_position * scale));
  m.lineThickness = std::max(1, Round(face->underline_thickness * scale));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  m.strikeoutPosition =
      os2 && os2->yStrikeoutPosition > 0 ? Round(os2->yStrikeoutPosition * scale) : m.ascent / 3;
  m.averageCharWidth =
      os2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scale) : xAdvance();
  return m;
}

}  // namespace

// Opens `file` (face `index`) through a stream of its own and sets the size
// the request asks for, given back in `pixelSize`.
struct Face::Font::Opener {
  static std::unique_ptr<Font> Open(const FontRequest& request, const std::string& file, int index,
                                    int& pixelSize) {
    auto font = std::make_unique<Font>();
    FontFile& stream = font->stream;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
      if (fd >= 0) ::close(fd);
      throw EInvalidGraphic(Format("Font: cannot open \"%s\"", file.c_str()));
    }
    stream.size = static_cast<unsigned long>(info.st_size);
    stream.descriptor.value = fd;
    stream.read = ReadFontFile;
    stream.close = CloseFontFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    if (FT_Open_Face(FontSystem::Instance().Library(), &args, index, &font->face)) {
      CloseFontFile(&stream);
      throw EInvalidGraphic(Format("Font: cannot open \"%s\"", file.c_str()));
    }
    try {
      pixelSize = SetSize(font->face, request, file);
    } catch (...) {
      FT_Done_Face(font->face);
      CloseFontFile(&stream);
      throw;
    }
    return font;
  }
};

Face::Face(const FontRequest& request, const std::string& file, int index)
    : FRequest(request), FFile(file), FIndex(index) {
  FFont = Font::Opener::Open(FRequest, FFile, FIndex, FPixelSize);
  FFamily = FFont->face->family_name ? FFont->face->family_name : "";
  FMetrics = ReadMetrics(FFont->face, FPixelSize, [this] { return GlyphFor('x').advance; });
}

Face::Face(const FontRequest& request, std::string file, int index, std::string family,
           int pixelSize, const TextMetrics& metrics)
    : FRequest(request),
      FFile(std::move(file)),
      FIndex(index),
      FFamily(std::move(family)),
      FPixelSize(pixelSize),
      FMetrics(metrics) {}

Face::~Face() {
  if (!FFont) return;
  FT_Done_Face(FFont->face);
  CloseFontFile(&FFont->stream);
}

Face::Font& Face::Opened() const {
  if (!FFont) {
    int pixelSize = 0;
    FFont = Font::Opener::Open(FRequest, FFile, FIndex, pixelSize);
    if (pixelSize != FPixelSize)
      throw EInvalidGraphic(Format("Font: \"%s\" changed its sizes", FFile.c_str()));
  }
  return *FFont;
}

std::string Face::FamilyName() const { return FFamily; }

// Bold and italic are drawn from the regular face when the matched file
// lacks them.
Glyph Face::Render(char32_t codePoint) const {
  Glyph g;
  FT_Face face = Opened().face;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)) return g;
  FT_GlyphSlot slot = face->glyph;
  if (FRequest.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
  if (FRequest.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
  g.advance = int((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT)) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  CopyBitmap(slot->bitmap, g);
  return g;
}

}  // namespace gfx
