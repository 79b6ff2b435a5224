/// @file
/// The per-user cache of faces: what a request matched (the font file and
/// face index), the face's measures and the glyphs it rendered, kept in a
/// file between runs so that a program's next start draws its text without
/// fontconfig's lists or FreeType. The file is trusted only while everything
/// the match and the rendering came from is as it was: the font files, the
/// font folders and the configuration files read (stat, nanosecond times),
/// the environment variables fontconfig reads, and the code that rendered
/// (this library and FreeType, by their files). Anything else makes it
/// stale: it is then ignored, and written again when the program next has
/// its faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <brix/graphics/Face.h>

namespace gfx {

/// A file or folder as last seen: missing, or its device, inode, size and
/// change times.
struct FileStamp {
  std::string path;
  bool present = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;

  /// The path as it is now.
  static FileStamp Of(const std::string& path);
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// One face as the cache keeps it.
struct CachedFace {
  FontRequest request;
  std::string file;
  int index = 0;
  std::string family;
  int pixelSize = 0;
  TextMetrics metrics;
  std::vector<std::pair<char32_t, Glyph>> glyphs;
};

/// What a cache file holds.
struct FaceCacheContents {
  std::uint64_t key = 0;  ///< the environment and code it was written under
  std::vector<FileStamp> stamps;
  std::vector<CachedFace> faces;
};

/// The checksum a cache file's header holds for its body: FNV-1a's step
/// over each little-endian 8-byte word, then over each byte left.
std::uint64_t FaceCacheChecksum(const std::uint8_t* data, std::size_t size);
/// The file's bytes for `contents`.
std::vector<std::uint8_t> EncodeFaceCache(const FaceCacheContents& contents);
/// The contents of a cache file's bytes; raises EReadError naming what is
/// wrong when they are not a whole, undamaged cache file.
FaceCacheContents DecodeFaceCache(const std::uint8_t* data, std::size_t size);

/// The faces kept by an earlier run of this program, and the writing of the
/// faces of this one. Used by FontSystem on the GUI thread.
class FaceCache {
 public:
  /// The cache of this program under this environment
  /// ($XDG_CACHE_HOME/brix, else ~/.cache/brix; one file per program),
  /// read when it is there and still true; empty otherwise. With
  /// BRIX_FACE_CACHE=0 in the environment there is no cache: every face is
  /// matched and rendered afresh, and nothing is written.
  static FaceCache Load();
  /// A cache read from or written to `path`, under the given key (for tests).
  static FaceCache LoadFrom(std::string path, std::uint64_t key);

  /// Whether it has any face to give.
  bool Empty() const { return FContents.faces.empty(); }
  /// The face kept for `request`, restored with its glyphs (its file opened
  /// only when a glyph not kept is asked for); null when none is kept. The
  /// glyphs move to the face: a second Restore of the same request gives a
  /// face with none (FontSystem restores each request once).
  std::unique_ptr<Face> Restore(const FontRequest& request);
  /// Whether `faces` hold anything the file lacks: a face it does not keep,
  /// or glyphs rendered since.
  bool Lacks(const std::vector<std::unique_ptr<Face>>& faces) const;
  /// Writes the file anew: `faces` with their glyphs and every printable
  /// ASCII character's (rendered now where missing), the faces kept before
  /// for other requests, and the stamps of what they came from (`stamps`,
  /// the faces' files and those kept before). Best effort: a folder that
  /// cannot be written leaves things as they were. Returns whether it wrote.
  bool Save(const std::vector<std::unique_ptr<Face>>& faces, std::vector<FileStamp> stamps);

 private:
  std::string FPath;
  std::uint64_t FKey = 0;
  FaceCacheContents FContents;
};

}  // namespace gfx
