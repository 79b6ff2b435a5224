// The process-wide font machinery: the FreeType library, fontconfig matching
// and the cache of opened faces. Used on the GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <brix/graphics/Face.h>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct _FcConfig FcConfig;

namespace gfx {

class FontSystem {
 public:
  static FontSystem& Instance();
  ~FontSystem();

  FT_Library Library() const { return FLibrary; }
  const Face& Get(const FontRequest& request);

  // The font file (and face index) fontconfig picks for a request.
  std::pair<std::string, int> Match(const FontRequest& request);

 private:
  FontSystem();
  // The font folders alone (null when the user chose a configuration of
  // their own, or it cannot be read), and the full system configuration;
  // each read on first use.
  FcConfig* FolderConfig();
  FcConfig* SystemConfig();

  FT_Library FLibrary = nullptr;
  bool FFolderRead = false;
  FcConfig* FFolderConfig = nullptr;
  FcConfig* FSystemConfig = nullptr;
  std::vector<std::unique_ptr<Face>> FFaces;
};

}  // namespace gfx
