/*
 * Makes the tests' small PNG with the codec's own encoder.
 */
#include <brix/graphics/PngCodec.h>

#include "TestImages.h"

namespace gfxtest {

Bytes SmallPngFile() { return gfx::EncodePng(gfx::Surface(3, 3, 0x80402010)); }

}  // namespace gfxtest
