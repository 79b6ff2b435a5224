/// @file
/// The process-wide font machinery: the FreeType library, fontconfig matching
/// and the cache of opened faces. Used on the GUI thread only.
#pragma once

#include <pthread.h>

#include <optional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <brix/graphics/Face.h>
#include <brix/graphics/freetype/FaceCache.h>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct _FcConfig FcConfig;

namespace gfx {

/// The FreeType library, the fontconfig configurations and the faces opened
/// so far. One per process, made on first use and kept until exit.
class FontSystem {
 public:
  /// The process's font system.
  static FontSystem& Instance();
  ~FontSystem();

  /// The FreeType library every face is opened with, started on first use;
  /// raises EOutOfResources when it cannot be.
  FT_Library Library();
  /// The face for a request: the one opened before for an equal request, the
  /// one the face cache kept from an earlier run, or a new one from Match
  /// (see GetFace).
  const Face& Get(const FontRequest& request);

  /// Writes the face cache when the faces opened hold what it lacks (see
  /// FaceCache::Save): before the lists are let go of, as what they say
  /// goes into it.
  void SaveCache();

  /// The font file (and face index) fontconfig picks for a request: a font
  /// of the family asked for (names like "MS Sans Serif" skip this step),
  /// else Noto Sans, else DejaVu Sans, searched in the font folders alone
  /// first and then in the full system configuration; failing all of them,
  /// fontconfig's nearest match. Raises EInvalidGraphic when there is none.
  std::pair<std::string, int> Match(const FontRequest& request);

  /// Starts reading the font folders' list on a thread (see PrefetchFonts in
  /// Face.h); the first match waits for it.
  void PrefetchFolderConfig();

  /// Lets go of both configurations (their lists of installed fonts, and the
  /// caches mapped for them); the faces opened stay. The next Match reads
  /// the lists again.
  void ReleaseLists();

 private:
  FontSystem();
  /// The font folders alone (null when the user chose a configuration of
  /// their own, or it cannot be read), and the full system configuration;
  /// each read on first use.
  FcConfig* FolderConfig();
  FcConfig* SystemConfig();
  /// The face cache, read on first use.
  FaceCache& Cache();
  /// What the configurations read so far came from: their font folders and
  /// configuration files, and the places a user's own would be.
  std::vector<FileStamp> ConfigStamps() const;

  FT_Library FLibrary = nullptr;
  bool FFolderRead = false;
  FcConfig* FFolderConfig = nullptr;
  /// The thread reading the folders' list, while one runs (joined by
  /// FolderConfig or the destructor), and what it read.
  std::optional<pthread_t> FFolderReader;
  FcConfig* FReadInBackground = nullptr;
  bool FBackgroundFailed = false;
  FcConfig* FSystemConfig = nullptr;
  std::optional<FaceCache> FCache;
  std::vector<std::unique_ptr<Face>> FFaces;
};

}  // namespace gfx
