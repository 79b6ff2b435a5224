/*
 * Turns two axis mappings into pixels. The ResampleAxis constructor reduces each axis to integer
 * lengths and a mirror flag, from which every later lookup is computed. Resample then takes one of
 * two paths: nearest neighbour when both axes are single, otherwise weighted averaging over taps
 * collected beforehand for each column and row. Both paths skip pixels whose source falls outside
 * the surface, and both shorten the work when a whole row comes from one source column.
 */
#include <brix/graphics/Resample.h>

#include <algorithm>
#include <cstdlib>

#include <brix/graphics/Clip.h>
#include <brix/graphics/Seam.h>

namespace gfx {

ResampleAxis::ResampleAxis(int d, int dLen, int dOrigin, int dScale, int s, int sLen, int sOrigin,
                           int sScale) {
  // A negative length puts the start at d + dLen, so d = 10, dLen = -4 covers 6 up to 10. The sum
  // is made in 64 bits, so it cannot overflow int.
  const std::int64_t dStart = (dLen < 0 ? std::int64_t(d) + dLen : d) + dOrigin;
  const std::int64_t dEnd = dStart + std::llabs(dLen);
  const std::int64_t sStart = (sLen < 0 ? std::int64_t(s) + sLen : s) + sOrigin;
  const std::int64_t sEnd = sStart + std::llabs(sLen);
  FDev0 = DeviceEdge(dStart, dScale);
  // Lengths are differences of converted edges, not converted lengths, so neighbouring slices meet
  // at the same device edge.
  FDevLen = DeviceEdge(dEnd, dScale) - FDev0;
  FALen = DeviceEdge(dEnd, sScale) - DeviceEdge(dStart, sScale);
  FSrc0 = DeviceEdge(sStart, sScale);
  FSrcLen = DeviceEdge(sEnd, sScale) - FSrc0;
  // Two negative lengths cancel out: only differing signs mirror the picture.
  FMirror = (dLen < 0) != (sLen < 0);
  FSingle = dScale % sScale == 0 || FALen <= 0;
  // FALen is a divisor in SourceOfStage, so an extent that rounds away at the source's scale
  // counts as one stage pixel, which the single path then samples.
  if (FALen <= 0) FALen = 1;
}

// Samples at the centre of stage pixel i, hence 2 * i + 1 over twice the length. With FSrcLen 4
// and FALen 8, i = 3 gives 7 * 4 / 16 = 1, an offset from FSrc0. Mirroring flips i first.
std::int64_t ResampleAxis::SourceOfStage(std::int64_t i) const {
  if (FMirror) i = FALen - 1 - i;
  return FSrc0 + (2 * i + 1) * FSrcLen / (2 * FALen);
}

// Finds the stage pixel under the centre of device pixel t, then its source. With FALen 4 and
// FDevLen 8, offsets 0 and 1 give stage 0 and offset 2 gives 20 / 16 = 1. FDevLen must not be 0,
// which holds for any t within the destination.
std::int64_t ResampleAxis::SourceFor(std::int64_t t) const {
  const std::int64_t r = t - FDev0;
  return SourceOfStage((2 * r + 1) * FALen / (2 * FDevLen));
}

void ResampleAxis::TapsFor(std::int64_t t, std::vector<Tap>& out) const {
  if (FSingle) {
    out.push_back({SourceFor(t), 1});
    return;
  }
  // Device pixel r covers [r * ALen, (r + 1) * ALen) where stage pixel i
  // covers [i * DevLen, (i + 1) * DevLen).
  const std::int64_t r = t - FDev0, from = r * FALen, to = from + FALen;
  // The weights of one t add up to FALen, which Total() relies on. With FALen 2 and FDevLen 3,
  // offset 1 covers [2, 4) and takes weight 1 from stage 0 and 1 from stage 1; offset 0 takes
  // weight 2 from stage 0 alone.
  for (std::int64_t i = from / FDevLen; i * FDevLen < to; ++i) {
    const std::int64_t w = std::min(to, (i + 1) * FDevLen) - std::max(from, i * FDevLen);
    if (w > 0) out.push_back({SourceOfStage(i), std::uint32_t(w)});
  }
}

namespace {

bool Inside(std::int64_t v, int limit) { return v >= 0 && v < limit; }

// Nearest neighbour on both axes: a row of source columns, repeated.
void CopyNearest(Surface& out, POINT at, const RECT& c, const Surface& src, const ResampleAxis& ax,
                 const ResampleAxis& ay) {
  const std::int64_t firstColumn = ax.SourceFor(c.left);
  // Source columns only rise or only fall along the axis, so equal ends mean that all columns
  // between are equal too. Needs a part that is not empty.
  if (ax.SourceFor(c.right - 1) == firstColumn) {  // one source column: rows of one colour
    if (!Inside(firstColumn, src.Width())) return;
    for (int ty = c.top; ty < c.bottom; ++ty) {
      const std::int64_t sy = ay.SourceFor(ty);
      if (Inside(sy, src.Height()))
        FillTarget(out, {c.left - at.x, ty - at.y, c.right - at.x, ty - at.y + 1},
                   src.Pixel(int(firstColumn), int(sy)));
    }
    return;
  }
  // Looked up once and reused for every row; thread_local keeps the storage from call to call.
  thread_local std::vector<std::int64_t> columns;
  columns.resize(std::size_t(c.Width()));
  for (int tx = c.left; tx < c.right; ++tx) columns[std::size_t(tx - c.left)] = ax.SourceFor(tx);
  for (int ty = c.top; ty < c.bottom; ++ty) {
    const std::int64_t sy = ay.SourceFor(ty);
    if (!Inside(sy, src.Height())) continue;
    const std::uint32_t* in = src.Row(int(sy));
    std::uint32_t* row = out.Row(ty - at.y) + (c.left - at.x);
    for (int i = 0; i < c.Width(); ++i)
      if (Inside(columns[std::size_t(i)], src.Width())) row[i] = in[columns[std::size_t(i)]];
  }
}

// Each coordinate's taps, one after another, with where each one's begin.
struct AxisTaps {
  std::vector<ResampleAxis::Tap> taps;
  std::vector<std::size_t> first;  // one more than coordinates
  std::vector<bool> inside;        // every tap of the coordinate lies in the source

  void Build(const ResampleAxis& axis, int from, int to, int limit) {
    taps.clear();
    first.clear();
    inside.clear();
    for (int t = from; t < to; ++t) {
      first.push_back(taps.size());
      axis.TapsFor(t, taps);
      bool in = true;
      for (std::size_t k = first.back(); k < taps.size(); ++k)
        in = in && Inside(taps[k].source, limit);
      // One tap outside rules out the whole coordinate, so no average is made from part of its
      // pixels and no such tap is ever read.
      inside.push_back(in);
    }
    // The closing entry lets the last coordinate's taps end at first[k + 1] like the others.
    first.push_back(taps.size());
  }
};

// The box filter: each device pixel the weighted mean of the source pixels
// it covers, per channel, rounded.
void CopyFiltered(Surface& out, POINT at, const RECT& c, const Surface& src, const ResampleAxis& ax,
                  const ResampleAxis& ay) {
  thread_local AxisTaps columns, rows;
  columns.Build(ax, c.left, c.right, src.Width());
  rows.Build(ay, c.top, c.bottom, src.Height());
  // An axis that is single on its own has Total() 1 and weights of 1, so the same sums serve it.
  const std::uint64_t total = std::uint64_t(ax.Total()) * ay.Total();
  // One source column for every device column (a background stretched from
  // a column of pixels): each row is one colour.
  const bool oneColumn = std::all_of(columns.taps.begin(), columns.taps.end(), [&](const auto& t) {
    return t.source == columns.taps.front().source;
  });
  if (oneColumn &&
      std::all_of(columns.inside.begin(), columns.inside.end(), [](bool b) { return b; })) {
    const std::int64_t sx = columns.taps.front().source;
    for (int ty = c.top; ty < c.bottom; ++ty) {
      const std::size_t ry = std::size_t(ty - c.top);
      if (!rows.inside[ry]) continue;
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (std::size_t j = rows.first[ry]; j < rows.first[ry + 1]; ++j) {
        const std::uint32_t p = src.Row(int(rows.taps[j].source))[sx];
        // The column weights of a pixel add up to ax.Total(), so this equals the full double loop
        // below when all columns read the same pixel.
        const std::uint64_t w = std::uint64_t(rows.taps[j].weight) * ax.Total();
        for (int ch = 0; ch < 4; ++ch) sum[ch] += w * ((p >> (8 * ch)) & 0xFF);
      }
      std::uint32_t p = 0;
      for (int ch = 0; ch < 4; ++ch) p |= std::uint32_t((sum[ch] + total / 2) / total) << (8 * ch);
      FillTarget(out, {c.left - at.x, ty - at.y, c.right - at.x, ty - at.y + 1}, p);
    }
    return;
  }
  for (int ty = c.top; ty < c.bottom; ++ty) {
    const std::size_t ry = std::size_t(ty - c.top);
    if (!rows.inside[ry]) continue;
    std::uint32_t* row = out.Row(ty - at.y) + (c.left - at.x);
    for (int tx = c.left; tx < c.right; ++tx) {
      const std::size_t rx = std::size_t(tx - c.left);
      if (!columns.inside[rx]) continue;
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (std::size_t j = rows.first[ry]; j < rows.first[ry + 1]; ++j) {
        const std::uint32_t* in = src.Row(int(rows.taps[j].source));
        for (std::size_t i = columns.first[rx]; i < columns.first[rx + 1]; ++i) {
          const std::uint64_t w = std::uint64_t(rows.taps[j].weight) * columns.taps[i].weight;
          const std::uint32_t p = in[columns.taps[i].source];
          for (int ch = 0; ch < 4; ++ch) sum[ch] += w * ((p >> (8 * ch)) & 0xFF);
        }
      }
      std::uint32_t p = 0;
      // Adding total / 2 rounds to nearest: 0 and 255 with weight 2 each give (510 + 2) / 4 = 128.
      for (int ch = 0; ch < 4; ++ch) p |= std::uint32_t((sum[ch] + total / 2) / total) << (8 * ch);
      row[rx] = p;
    }
  }
}

}  // namespace

void Resample(Surface& out, POINT at, const RECT& part, const Surface& src, const ResampleAxis& ax,
              const ResampleAxis& ay) {
  if (part.IsEmpty() || src.Empty()) return;
  if (ax.Single() && ay.Single())
    CopyNearest(out, at, part, src, ax, ay);
  else
    CopyFiltered(out, at, part, src, ax, ay);
}

}  // namespace gfx
