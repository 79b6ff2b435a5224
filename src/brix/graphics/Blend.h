/// @file
/// Per-pixel arithmetic of alpha blending: the plain reference that the fast
/// compositing paths are checked against.
#pragma once

#include <cstdint>

#include <brix/graphics/Surface.h>

namespace gfx {

/// a * b / 255 rounded to nearest, exact for all byte values.
constexpr std::uint32_t MulDiv255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

/// Straight alpha to premultiplied: every colour channel times alpha / 255.
/// For one pixel, or every pixel of a surface in place.
///@{
std::uint32_t Premultiply(std::uint32_t straight);
void Premultiply(Surface& pixels);
///@}

/// Premultiplied alpha back to straight: every colour channel times
/// 255 / alpha, rounded to nearest and capped at 255; alpha 0 gives colour 0.
/// For one pixel, or every pixel of a surface in place.
///@{
std::uint32_t Unpremultiply(std::uint32_t premultiplied);
void Unpremultiply(Surface& pixels);
///@}

/// Premultiplied `src` over `dst`, per channel (alpha included):
/// src + dst * (255 - srcAlpha) / 255, rounded, saturating at 255 when a
/// source channel exceeds its alpha.
std::uint32_t BlendOverReference(std::uint32_t src, std::uint32_t dst);

/// The source pixel as an alpha blend with `constantAlpha` sees it: with
/// `perPixelAlpha` every channel is scaled by constantAlpha / 255; without,
/// the pixel counts as opaque and is then scaled.
std::uint32_t ScaleSource(std::uint32_t src, std::uint8_t constantAlpha, bool perPixelAlpha);

/// An opaque colour at coverage `a` (0..255) over `dst`, two channels per
/// 32-bit operation: the same result as
/// BlendOverReference(ScaleSource(color, a, true), dst), at a fraction of the
/// cost, for the antialiased edges of glyphs.
inline std::uint32_t CoverOpaque(std::uint32_t color, std::uint32_t a, std::uint32_t dst) {
  // x * f / 255 rounded, on both bytes of the two 16-bit lanes at once.
  const auto mulDiv255Lanes = [](std::uint32_t x, std::uint32_t f) {
    const std::uint32_t t = x * f + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  // Lane-wise sum, each lane saturated at 255.
  const auto addSaturateLanes = [](std::uint32_t x, std::uint32_t y) {
    std::uint32_t sum = x + y;
    const std::uint32_t over = sum & 0x01000100u;
    sum |= over - (over >> 8);
    return sum & 0x00FF00FFu;
  };
  const std::uint32_t keep = 255 - a;
  const std::uint32_t rb = addSaturateLanes(mulDiv255Lanes(color & 0x00FF00FFu, a),
                                            mulDiv255Lanes(dst & 0x00FF00FFu, keep));
  const std::uint32_t ag = addSaturateLanes(mulDiv255Lanes((color >> 8) & 0x00FF00FFu, a),
                                            mulDiv255Lanes((dst >> 8) & 0x00FF00FFu, keep));
  return rb | ag << 8;
}

}  // namespace gfx
