#include <brix/graphics/portable/BlendRow.h>

#include <algorithm>

#include <brix/graphics/Blend.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

void BlendRowOverPlain(const std::uint32_t* in, std::uint32_t* to, int n,
                       std::uint8_t constantAlpha, bool perPixelAlpha) {
  for (int i = 0; i < n; ++i)
    to[i] = BlendOverReference(ScaleSource(in[i], constantAlpha, perPixelAlpha), to[i]);
}

#if defined(__SSE2__)
namespace {

// x * f / 255 rounded to nearest on each 16-bit lane (x, f <= 255), as
// MulDiv255: t = x * f + 128 fits a lane, and so does t + (t >> 8).
inline __m128i MulDiv255Lanes(__m128i x, __m128i f) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Every channel of four pixels times f / 255 (f on all 16-bit lanes).
inline __m128i ScaleChannels4(__m128i p, __m128i f) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(MulDiv255Lanes(_mm_unpacklo_epi8(p, zero), f),
                          MulDiv255Lanes(_mm_unpackhi_epi8(p, zero), f));
}

// BlendOverReference on four pixels: s + d * (255 - alpha(s)) / 255 per
// channel, the sum saturated at 255.
inline __m128i BlendOver4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  const __m128i keep2 = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));  // both lanes of a pixel
  const __m128i lo = MulDiv255Lanes(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(keep2, keep2));
  const __m128i hi = MulDiv255Lanes(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(keep2, keep2));
  return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}

}  // namespace
#endif

void BlendRowOver(const std::uint32_t* in, std::uint32_t* to, int n, std::uint8_t constantAlpha,
                  bool perPixelAlpha) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(perPixelAlpha ? 0 : int(0xFF000000u));
  const __m128i factor = _mm_set1_epi16(constantAlpha);
  const bool scale = constantAlpha != 255;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), opaque);
    if (scale) s = ScaleChannels4(s, factor);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), BlendOver4(s, d));
  }
#endif
  BlendRowOverPlain(in + i, to + i, n - i, constantAlpha, perPixelAlpha);
}

void FillRow(std::uint32_t* to, int n, std::uint32_t argb) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(int(argb));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
#endif
  std::fill_n(to + i, n - i, argb);
}

}  // namespace gfx
