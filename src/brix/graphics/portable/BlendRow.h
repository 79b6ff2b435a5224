// The portable half's inner loops: one row of source pixels blended over one
// row of the target, and one row filled with a colour. On x86-64 they run
// four pixels at a time with SSE2 (always there); the pixels are exactly
// those of the plain loop around BlendOverReference, which the tests check
// on random rows for every source and constant alpha.
#pragma once

#include <cstdint>

namespace gfx {

/// to[i] = BlendOverReference(ScaleSource(in[i], constantAlpha, perPixelAlpha), to[i])
/// for i in [0, n), by the fastest loop built.
void BlendRowOver(const std::uint32_t* in, std::uint32_t* to, int n, std::uint8_t constantAlpha,
                  bool perPixelAlpha);

/// The same, one pixel at a time through BlendOverReference: the reference.
void BlendRowOverPlain(const std::uint32_t* in, std::uint32_t* to, int n,
                       std::uint8_t constantAlpha, bool perPixelAlpha);

/// to[i] = argb for i in [0, n).
void FillRow(std::uint32_t* to, int n, std::uint32_t argb);

/// Whether BlendRowOver and FillRow use SSE2 in this build.
constexpr bool kBlendRowSse2 =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

}  // namespace gfx
