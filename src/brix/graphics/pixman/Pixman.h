/// @file
/// What only the pixman half of the graphics layer offers: pixman's own view
/// of a surface and of a region, for code that composites with pixman
/// itself. Built where the layer is (BRIX_GRAPHICS=pixman, the default on
/// Linux).
#pragma once

#include <brix/graphics/Region.h>
#include <brix/graphics/Surface.h>

typedef union pixman_image pixman_image_t;
typedef struct pixman_region32 pixman_region32_t;

namespace gfx {

/// A pixman image over the surface's pixels (a8r8g8b8), valid until the next
/// Resize or assignment of the surface; null when the surface is empty.
pixman_image_t* PixmanImage(const Surface& surface);

/// The pixman region that holds the region's pixels, valid as long as the
/// region; changing it changes the region.
pixman_region32_t* PixmanRegion(const Region& region);

}  // namespace gfx
