/// @file
/// One decoded icon image, ready to draw.
#pragma once

#include <brix/graphics/Surface.h>

namespace gfx {

/// An icon image as the ICO decoder gives it and DrawIconImage draws it.
struct IconImage {
  /// Premultiplied alpha: the mask and any alpha channel are already applied.
  Surface pixels;
  /// Bits per pixel of the stored image (1, 4, 8, 24, 32; 32 for PNG entries).
  int bitCount = 0;

  /// The image's size; Empty for none.
  ///@{
  int Width() const { return pixels.Width(); }
  int Height() const { return pixels.Height(); }
  bool Empty() const { return pixels.Empty(); }
  ///@}
};

}  // namespace gfx
