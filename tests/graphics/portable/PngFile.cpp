/*
 * Gives the tests only a PNG's opening bytes, without image data.
 */
#include "TestImages.h"

namespace gfxtest {

Bytes SmallPngFile() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
}

}  // namespace gfxtest
