// Copies of a source context's pixels onto a destination context's device
// pixels, for StretchBlt, BitBlt and GdiAlphaBlend at any pair of scales.
//
// The destination rectangle is first laid out at the source's own scale and
// filled by nearest neighbour from the source rectangle (so at scale 1 the
// pixels are exactly those of an unscaled context). That picture is then
// carried to the destination's device pixels: repeated by nearest neighbour
// when the destination's scale is a whole multiple of the source's (2x from
// 1x: every pixel becomes 2 x 2), otherwise by a box (area-averaging)
// filter, which is the same as repeating up to the next whole multiple and
// averaging that down (1.5x from 1x: 2x, then each device pixel the mean of
// the 2x pixels it covers). The destination's edges are snapped by the
// rounding rule of Scale.h, so slices that share a logical edge share a
// device one.
#pragma once

#include <cstdint>
#include <vector>

#include <brix/graphics/DeviceContext.h>

namespace gfx {

// One axis of such a copy: for each destination device coordinate in a
// range, the source pixels it takes and their weights.
class ResampleAxis {
 public:
  // d, dLen: the destination in the destination context's logical
  // coordinates (a negative length mirrors), dOrigin its origin, dScale its
  // scale; s, sLen, sOrigin, sScale the same of the source.
  ResampleAxis(int d, int dLen, int dOrigin, int dScale, int s, int sLen, int sOrigin, int sScale);

  // Where the destination lies in the target's device pixels, uncut.
  std::int64_t DeviceStart() const { return FDev0; }
  std::int64_t DeviceEnd() const { return FDev0 + FDevLen; }
  // Whether each device coordinate takes one source pixel (nearest neighbour).
  bool Single() const { return FSingle; }
  // The sum of the weights of one coordinate's taps.
  std::uint32_t Total() const { return FSingle ? 1 : std::uint32_t(FALen); }

  struct Tap {
    std::int64_t source;  // a source pixel (its surface's coordinates)
    std::uint32_t weight;
  };
  // Appends the taps of device coordinate t (DeviceStart() <= t < DeviceEnd()).
  void TapsFor(std::int64_t t, std::vector<Tap>& out) const;
  // The single source pixel of device coordinate t (Single() only).
  std::int64_t SourceFor(std::int64_t t) const;

 private:
  std::int64_t SourceOfStage(std::int64_t i) const;

  std::int64_t FDev0 = 0, FDevLen = 0;  // the destination in device pixels
  std::int64_t FALen = 0;               // the destination at the source's scale
  std::int64_t FSrc0 = 0, FSrcLen = 0;  // the source in its surface's pixels
  bool FMirror = false;
  bool FSingle = true;
};

// Writes the copy of `src` described by the axes into `out`, for the
// target device pixels of `part` (inside the destination and its target);
// out's pixel (0, 0) stands for target pixel `at`. Destination pixels whose
// source lies outside the source surface are left as they are.
void Resample(Surface& out, POINT at, const RECT& part, const Surface& src, const ResampleAxis& ax,
              const ResampleAxis& ay);

}  // namespace gfx
