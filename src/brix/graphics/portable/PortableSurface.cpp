// The portable half keeps no view beside a surface's pixels: its drawing
// loops read and write them directly.
#include <brix/graphics/Surface.h>

namespace gfx {

void Surface::Rewrap() {}
void Surface::Unwrap() noexcept {}

}  // namespace gfx
