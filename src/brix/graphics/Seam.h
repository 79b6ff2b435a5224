// What the graphics layer's shared drawing code asks of the half it is
// built with: pixman/ (pixman and libpng) or portable/ (plain loops, no PNG),
// chosen by BRIX_GRAPHICS. Each half also defines gfx::Region's storage, the
// view a Surface keeps of its pixels, and DecodePng/EncodePng.
#pragma once

#include <cstdint>
#include <span>

#include <brix/graphics/DeviceContext.h>
#include <brix/graphics/IconImage.h>

namespace gfx {

// Fills a rectangle of the target (already clipped) with one pixel value.
void FillTarget(Surface& s, const RECT& r, std::uint32_t argb);

// Blends `src` over the target's device pixels of `area` (inside the
// target), src's pixel (sx, sy) landing on (area.left, area.top), pixel for
// pixel, where the context's clip lets it through. The pixels equal
// BlendOverReference's (checked in tests).
void CompositeOver(DeviceContext& dst, const RECT& area, const Surface& src, int sx, int sy,
                   BYTE constantAlpha, bool perPixelAlpha);

// The pixels of an icon's PNG entry, premultiplied; EInvalidGraphic when
// they cannot be had.
IconImage DecodeIconPng(std::span<const std::uint8_t> data);

}  // namespace gfx
