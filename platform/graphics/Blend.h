// Per-pixel arithmetic of alpha blending: the plain reference that the fast
// compositing paths are checked against.
#pragma once

#include <cstdint>

#include "Surface.h"

namespace gfx {

// a * b / 255 rounded to nearest, exact for all byte values.
constexpr std::uint32_t MulDiv255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Straight alpha to premultiplied: every colour channel times alpha / 255.
std::uint32_t Premultiply(std::uint32_t straight);
void Premultiply(Surface& pixels);

// Premultiplied `src` over `dst`, per channel (alpha included):
// src + dst * (255 - srcAlpha) / 255, rounded, saturating at 255 when a
// source channel exceeds its alpha.
std::uint32_t BlendOverReference(std::uint32_t src, std::uint32_t dst);

// The source pixel as an alpha blend with `constantAlpha` sees it: with
// `perPixelAlpha` every channel is scaled by constantAlpha / 255; without,
// the pixel counts as opaque and is then scaled.
std::uint32_t ScaleSource(std::uint32_t src, std::uint8_t constantAlpha, bool perPixelAlpha);

}  // namespace gfx
