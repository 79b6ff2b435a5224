#include <brix/graphics/freetype/FaceCache.h>

#include <ft2build.h>

#include FT_FREETYPE_H

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <brix/base/Os.h>
#include <brix/base/SysUtils.h>
#include <brix/graphics/ByteReader.h>

// The file, all integers little-endian:
//
//   "BRIXFACE"  u32 version  u32 body length  u64 checksum of the body
//   (FNV-1a's step over each little-endian 8-byte word, then each byte left)
//   body:
//     u64 key
//     u32 stamps, each:  string path, u8 present, and when present
//                        u64 device, u64 inode, i64 size, i64 mtime ns, i64 ctime ns
//     u32 faces, each:   string family asked for, i32 height, u8 style bits
//                        (bold 1, italic 2, underline 4, strikeout 8), u8 charset,
//                        string file, i32 face index, string family name,
//                        i32 pixel size, 7 x i32 measures (ascent, descent,
//                        internal leading, average width, underline position,
//                        strikeout position, line thickness),
//                        u32 glyphs, each: u32 code point, i32 width, rows,
//                        left, top, advance, then width x rows coverage bytes
//   string: u16 length, then the bytes
namespace gfx {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'I', 'X', 'F', 'A', 'C', 'E'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8;
// Far above what a program's faces take (a few kilobytes each), and a bound
// on what a damaged file can make us read.
constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;
constexpr std::uint32_t kMaxFaces = 64;
constexpr std::uint32_t kMaxGlyphs = 1 << 16;
constexpr int kMaxGlyphSide = 8 * 2048;

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size,
                    std::uint64_t hash = 0xcbf29ce484222325ull) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

std::uint64_t Fnv1a(const std::string& text, std::uint64_t hash) {
  hash = Fnv1a(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hash);
  return Fnv1a(reinterpret_cast<const std::uint8_t*>("\0"), 1, hash);  // ends each string
}

class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { Le(v, 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void U64(std::uint64_t v) { Le(v, 8); }
  void I32(std::int32_t v) { Le(std::uint32_t(v), 4); }
  void I64(std::int64_t v) { Le(std::uint64_t(v), 8); }
  void String(const std::string& s) {
    U16(std::uint16_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

 private:
  void Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
};

// Reads the body front to back, every read checked against its end.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> body) : FIn(body, "Font cache") {}
  std::uint8_t U8(const char* what) { return FIn.U8(Step(1), what); }
  std::uint16_t U16(const char* what) { return FIn.U16(Step(2), what); }
  std::uint32_t U32(const char* what) { return FIn.U32(Step(4), what); }
  std::int32_t I32(const char* what) { return FIn.I32(Step(4), what); }
  std::uint64_t U64(const char* what) {
    const std::uint64_t low = FIn.U32(FAt, what);
    const std::uint64_t high = FIn.U32(FAt + 4, what);
    FAt += 8;
    return low | high << 32;
  }
  std::int64_t I64(const char* what) { return std::int64_t(U64(what)); }
  std::string String(const char* what) {
    const auto bytes = Bytes(U16(what), what);
    return std::string(bytes.begin(), bytes.end());
  }
  std::span<const std::uint8_t> Bytes(std::uint64_t n, const char* what) {
    return FIn.Bytes(Step(n), n, what);
  }
  // A count of at most `limit` items of at least `itemSize` bytes each.
  std::uint32_t Count(std::uint32_t limit, std::size_t itemSize, const char* what) {
    const std::uint32_t n = U32(what);
    if (n > limit || n * itemSize > FIn.Size() - FAt)
      FIn.Fail("%u %s cannot be right", unsigned(n), what);
    return n;
  }
  bool AtEnd() const { return FAt == FIn.Size(); }
  [[noreturn]] void Fail(const char* message) const { FIn.Fail("%s", message); }

 private:
  std::uint64_t Step(std::uint64_t n) {
    const std::uint64_t at = FAt;
    FAt += n;
    return at;
  }
  ByteReader FIn;
  std::uint64_t FAt = 0;
};

void WriteStamp(Writer& out, const FileStamp& s) {
  out.String(s.path);
  out.U8(s.present);
  if (!s.present) return;
  out.U64(s.device);
  out.U64(s.inode);
  out.I64(s.size);
  out.I64(s.modifiedNs);
  out.I64(s.changedNs);
}

FileStamp ReadStamp(Cursor& in) {
  FileStamp s;
  s.path = in.String("a stamp's path");
  const std::uint8_t present = in.U8("a stamp");
  if (present > 1) in.Fail("a stamp is damaged");
  s.present = present;
  if (!s.present) return s;
  s.device = in.U64("a stamp");
  s.inode = in.U64("a stamp");
  s.size = in.I64("a stamp");
  s.modifiedNs = in.I64("a stamp");
  s.changedNs = in.I64("a stamp");
  return s;
}

void WriteFace(Writer& out, const CachedFace& f) {
  out.String(f.request.name);
  out.I32(f.request.height);
  out.U8(std::uint8_t(f.request.bold | f.request.italic << 1 | f.request.underline << 2 |
                      f.request.strikeout << 3));
  out.U8(f.request.charset);
  out.String(f.file);
  out.I32(f.index);
  out.String(f.family);
  out.I32(f.pixelSize);
  const TextMetrics& m = f.metrics;
  for (int v : {m.ascent, m.descent, m.internalLeading, m.averageCharWidth, m.underlinePosition,
                m.strikeoutPosition, m.lineThickness})
    out.I32(v);
  out.U32(std::uint32_t(f.glyphs.size()));
  for (const auto& [codePoint, g] : f.glyphs) {
    out.U32(codePoint);
    for (int v : {g.width, g.rows, g.left, g.top, g.advance}) out.I32(v);
    out.bytes.insert(out.bytes.end(), g.coverage.begin(), g.coverage.end());
  }
}

CachedFace ReadFace(Cursor& in) {
  CachedFace f;
  f.request.name = in.String("a face's family");
  f.request.height = in.I32("a face's height");
  const std::uint8_t style = in.U8("a face's style");
  if (style > 15) in.Fail("a face's style is damaged");
  f.request.bold = style & 1;
  f.request.italic = style & 2;
  f.request.underline = style & 4;
  f.request.strikeout = style & 8;
  f.request.charset = in.U8("a face's charset");
  f.file = in.String("a face's file");
  f.index = in.I32("a face's index");
  f.family = in.String("a face's family name");
  f.pixelSize = in.I32("a face's pixel size");
  if (f.file.empty() || f.index < 0 || f.pixelSize < 1 || f.pixelSize > 2048)
    in.Fail("a face is damaged");
  TextMetrics& m = f.metrics;
  for (int* v : {&m.ascent, &m.descent, &m.internalLeading, &m.averageCharWidth,
                 &m.underlinePosition, &m.strikeoutPosition, &m.lineThickness})
    *v = in.I32("a face's measures");
  const std::uint32_t n = in.Count(kMaxGlyphs, 24, "glyphs");
  f.glyphs.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const char32_t codePoint = in.U32("a glyph's code point");
    if (codePoint > 0x10FFFF) in.Fail("a glyph's code point is out of range");
    Glyph g;
    for (int* v : {&g.width, &g.rows, &g.left, &g.top, &g.advance}) *v = in.I32("a glyph");
    if (g.width < 0 || g.rows < 0 || g.width > kMaxGlyphSide || g.rows > kMaxGlyphSide)
      in.Fail("a glyph's size is out of range");
    const auto coverage =
        in.Bytes(std::uint64_t(g.width) * std::uint64_t(g.rows), "a glyph's coverage");
    g.coverage.assign(coverage.begin(), coverage.end());
    if (!f.glyphs.empty() && codePoint <= f.glyphs.back().first)
      in.Fail("the glyphs are out of order");
    f.glyphs.emplace_back(codePoint, std::move(g));
  }
  return f;
}

std::int64_t Nanoseconds(const timespec& t) {
  return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The file that holds the code at `address`: a shared library, or the
// program itself (`program`).
std::string CodeFile(const void* address, const std::string& program) {
  Dl_info info{};
  if (dladdr(address, &info) && info.dli_fname && info.dli_fname[0] == '/') return info.dli_fname;
  return program;
}

// What a cache is written under: the variables fontconfig's matching reads,
// and the files of the code that matched and rendered (a new build or a
// FreeType update renders anew), each stamped once.
std::uint64_t Key(const std::string& program) {
  std::uint64_t hash = Fnv1a(reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic);
  for (const char* name :
       {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "FONTCONFIG_FILE", "FONTCONFIG_PATH",
        "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    hash = Fnv1a(value ? std::string(name) + "=" + value : std::string(name), hash);
  }
  const std::string freetype = CodeFile(reinterpret_cast<const void*>(&FT_Load_Glyph), program);
  const std::string ours = CodeFile(reinterpret_cast<const void*>(&DecodeFaceCache), program);
  for (const std::string* file : {&freetype, &ours}) {
    if (file == &ours && ours == freetype) break;  // both in the program itself
    Writer w;
    WriteStamp(w, FileStamp::Of(*file));
    hash = Fnv1a(w.bytes.data(), w.bytes.size(), hash);
  }
  return hash;
}

// $XDG_CACHE_HOME/brix (an absolute path only), else ~/.cache/brix; empty
// when there is neither.
std::string Folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/brix";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/brix";
  return {};
}

// One file per program: "faces-<hash of the program's path>".
std::string PathFor(const std::string& program) {
  const std::string folder = Folder();
  if (folder.empty() || program.empty()) return {};
  const std::uint64_t hash =
      Fnv1a(reinterpret_cast<const std::uint8_t*>(program.data()), program.size());
  return folder + Format("/faces-%016llx", static_cast<unsigned long long>(hash));
}

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            std::size_t(info.st_size) <= kMaxFileSize;
  if (ok) {
    out.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += std::size_t(got);
    }
    ok = done == out.size();
  }
  ::close(fd);
  return ok;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += std::size_t(put);
  }
  return true;
}

// Makes `folder` and its parent (~/.cache) when missing, for this user only.
bool MakeFolder(const std::string& folder) {
  const std::string parent = folder.substr(0, folder.rfind('/'));
  if (!parent.empty() && mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::uint64_t FaceCacheChecksum(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    hash = (hash ^ word) * 0x100000001b3ull;
  }
  for (; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

FileStamp FileStamp::Of(const std::string& path) {
  FileStamp s;
  s.path = path;
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return s;
  s.present = true;
  s.device = info.st_dev;
  s.inode = info.st_ino;
  s.size = info.st_size;
  s.modifiedNs = Nanoseconds(info.st_mtim);
  s.changedNs = Nanoseconds(info.st_ctim);
  return s;
}

std::vector<std::uint8_t> EncodeFaceCache(const FaceCacheContents& contents) {
  Writer body;
  body.U64(contents.key);
  body.U32(std::uint32_t(contents.stamps.size()));
  for (const FileStamp& s : contents.stamps) WriteStamp(body, s);
  body.U32(std::uint32_t(contents.faces.size()));
  for (const CachedFace& f : contents.faces) WriteFace(body, f);
  Writer file;
  file.bytes.assign(kMagic, kMagic + sizeof kMagic);
  file.U32(kVersion);
  file.U32(std::uint32_t(body.bytes.size()));
  file.U64(FaceCacheChecksum(body.bytes.data(), body.bytes.size()));
  file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
  return std::move(file.bytes);
}

FaceCacheContents DecodeFaceCache(const std::uint8_t* data, std::size_t size) {
  const ByteReader header({data, size}, "Font cache");
  header.Need(0, kHeaderSize, "the header");
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) header.Fail("not a cache of faces");
  if (header.U32(8, "the version") != kVersion) header.Fail("written by another version");
  const std::uint32_t length = header.U32(12, "the length");
  if (length != size - kHeaderSize) header.Fail("the file is cut short or too long");
  const std::uint64_t sum =
      std::uint64_t(header.U32(16, "the checksum")) | std::uint64_t(header.U32(20, "")) << 32;
  if (FaceCacheChecksum(data + kHeaderSize, length) != sum)
    header.Fail("the checksum does not match");

  Cursor in({data + kHeaderSize, length});
  FaceCacheContents contents;
  contents.key = in.U64("the key");
  const std::uint32_t stamps = in.Count(1 << 16, 3, "stamps");
  contents.stamps.reserve(stamps);
  for (std::uint32_t i = 0; i < stamps; ++i) contents.stamps.push_back(ReadStamp(in));
  const std::uint32_t faces = in.Count(kMaxFaces, 40, "faces");
  contents.faces.reserve(faces);
  for (std::uint32_t i = 0; i < faces; ++i) contents.faces.push_back(ReadFace(in));
  if (!in.AtEnd()) in.Fail("bytes are left after the last face");
  return contents;
}

FaceCache FaceCache::Load() {
  const char* use = std::getenv("BRIX_FACE_CACHE");
  if (use && std::strcmp(use, "0") == 0) return FaceCache();
  const std::string program = os::ExecutablePath();
  return LoadFrom(PathFor(program), Key(program));
}

FaceCache FaceCache::LoadFrom(std::string path, std::uint64_t key) {
  FaceCache cache;
  cache.FPath = std::move(path);
  cache.FKey = key;
  std::vector<std::uint8_t> bytes;
  if (cache.FPath.empty() || !ReadWhole(cache.FPath, bytes)) return cache;
  try {
    FaceCacheContents contents = DecodeFaceCache(bytes.data(), bytes.size());
    if (contents.key != key) return cache;  // another environment, or other code
    for (const FileStamp& s : contents.stamps)
      if (!(FileStamp::Of(s.path) == s)) return cache;  // something changed since
    cache.FContents = std::move(contents);
  } catch (const Exception&) {
    // Damaged: as if there were none; the next save writes it anew.
  }
  return cache;
}

std::unique_ptr<Face> FaceCache::Restore(const FontRequest& request) {
  for (CachedFace& f : FContents.faces) {
    if (!(f.request == request)) continue;
    std::unique_ptr<Face> face(
        new Face(f.request, f.file, f.index, f.family, f.pixelSize, f.metrics));
    // The face holds them from now on; the record keeps its request, and a
    // save takes the glyphs from the face.
    for (auto& [codePoint, g] : f.glyphs) {
      if (codePoint < face->FAscii.size())
        face->FAscii[codePoint] = std::move(g);
      else
        face->FOthers[codePoint] = std::make_unique<Glyph>(std::move(g));
    }
    f.glyphs.clear();
    return face;
  }
  return nullptr;
}

bool FaceCache::Lacks(const std::vector<std::unique_ptr<Face>>& faces) const {
  for (const auto& face : faces) {
    const auto kept =
        std::find_if(FContents.faces.begin(), FContents.faces.end(),
                     [&](const CachedFace& f) { return f.request == face->Request(); });
    if (kept == FContents.faces.end() || face->FRendered > 0) return true;
  }
  return false;
}

bool FaceCache::Save(const std::vector<std::unique_ptr<Face>>& faces,
                     std::vector<FileStamp> stamps) {
  if (FPath.empty()) return false;
  FaceCacheContents contents;
  contents.key = FKey;
  for (const auto& face : faces) {
    for (char32_t c = 0x20; c < 0x7F; ++c) face->GlyphFor(c);
    CachedFace f;
    f.request = face->Request();
    f.file = face->File();
    f.index = face->FIndex;
    f.family = face->FamilyName();
    f.pixelSize = face->PixelSize();
    f.metrics = face->Metrics();
    for (char32_t c = 0; c < face->FAscii.size(); ++c)
      if (face->FAscii[c]) f.glyphs.emplace_back(c, *face->FAscii[c]);
    std::vector<std::pair<char32_t, Glyph>> others;
    for (const auto& [c, g] : face->FOthers)
      if (g) others.emplace_back(c, *g);
    std::sort(others.begin(), others.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& g : others) f.glyphs.push_back(std::move(g));
    stamps.push_back(FileStamp::Of(f.file));
    contents.faces.push_back(std::move(f));
  }
  // What an earlier run kept for requests this one did not make.
  for (const CachedFace& f : FContents.faces) {
    if (contents.faces.size() >= kMaxFaces) break;
    const bool made = std::any_of(contents.faces.begin(), contents.faces.end(),
                                  [&](const auto& o) { return o.request == f.request; });
    if (!made) contents.faces.push_back(f);
  }
  if (contents.faces.size() > kMaxFaces) contents.faces.resize(kMaxFaces);
  for (const FileStamp& s : FContents.stamps) stamps.push_back(s);
  std::sort(stamps.begin(), stamps.end(),
            [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
  stamps.erase(std::unique(stamps.begin(), stamps.end(),
                           [](const FileStamp& a, const FileStamp& b) { return a.path == b.path; }),
               stamps.end());
  contents.stamps = std::move(stamps);

  const std::vector<std::uint8_t> bytes = EncodeFaceCache(contents);
  if (bytes.size() > kMaxFileSize) return false;
  const std::string folder = FPath.substr(0, FPath.rfind('/'));
  if (!MakeFolder(folder)) return false;
  // Written beside it and renamed over it: a program starting meanwhile
  // reads the old file or the new one, never half of one.
  std::string temporary = FPath + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  if (::close(fd) != 0 || !written || rename(temporary.c_str(), FPath.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  FContents = std::move(contents);
  for (const auto& face : faces) face->FRendered = 0;
  return true;
}

}  // namespace gfx
