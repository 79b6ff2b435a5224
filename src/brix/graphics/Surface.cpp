/*
 * Owns the pixel storage of surfaces and keeps it in step with the view held beside it. Blocks
 * come from the heap or from mapped pages depending on their size, and are given back by the same
 * size test. Storage may hold more pixels than the surface shows; those past Count() carry no
 * meaning. Whatever moves or reshapes the pixels ends with Rewrap, while moving a surface hands
 * its view over with the storage.
 */
#include <brix/graphics/Surface.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include <brix/graphics/PixelPages.h>

namespace gfx {

namespace {

// Blocks from this size up are mapped; smaller ones come from the heap. The
// address sanitizer only watches the heap, so its builds keep everything there.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kMappedFrom = SIZE_MAX;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kMappedFrom = SIZE_MAX;
#else
constexpr std::size_t kMappedFrom = 64 * 1024;
#endif
#else
constexpr std::size_t kMappedFrom = 64 * 1024;
#endif

std::size_t gBlockLimit = SIZE_MAX;

// `count` pixels of `argb`: a byte fill where all four bytes are the same
// (white, black, transparent), which runs several times as fast.
void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t argb) {
  // Leaves early because an empty vector's data may be null, which memset must not be given.
  if (count == 0) return;
  const std::uint8_t byte = argb & 0xFF;
  // 0xFFFFFFFF and 0 pass this test; 0xFF000000 does not and is filled word by word.
  if (argb == byte * 0x01010101u)
    std::memset(pixels, byte, count * sizeof(std::uint32_t));
  else
    std::fill_n(pixels, count, argb);
}

}  // namespace

std::size_t SetPixelBlockLimit(std::size_t bytes) { return std::exchange(gBlockLimit, bytes); }

void* AllocatePixels(std::size_t bytes) {
  // A request of exactly the limit still passes. Blocks handed out earlier are not affected by a
  // new limit.
  if (bytes > gBlockLimit) throw std::bad_alloc();
  if (bytes < kMappedFrom) return ::operator new(bytes);
  void* block = MapPixelPages(bytes);
  if (!block) throw std::bad_alloc();
  return block;
}

void FreePixels(void* block, std::size_t bytes) noexcept {
  // Must mirror the test in AllocatePixels: a different size could send a mapped block to the
  // heap's delete.
  if (bytes < kMappedFrom)
    ::operator delete(block);
  else
    UnmapPixelPages(block, bytes);
}

Surface::Surface(int width, int height, std::uint32_t fill)
    : FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FPixels(std::size_t(FWidth) * FHeight) {
  // The allocator leaves new pixels unset, so this fill is what gives them their first value.
  FillPixels(FPixels.data(), FPixels.size(), fill);
  if (FWidth == 0 || FHeight == 0) FWidth = FHeight = 0;
  Rewrap();
}

// Copies only the visible pixels, so spare capacity is not carried over.
Surface::Surface(const Surface& other)
    : FWidth(other.FWidth),
      FHeight(other.FHeight),
      FPixels(other.FPixels.begin(), other.FPixels.begin() + std::ptrdiff_t(other.Count())) {
  Rewrap();
}

Surface& Surface::operator=(const Surface& other) {
  if (this != &other) {
    FPixels.assign(other.FPixels.begin(), other.FPixels.begin() + std::ptrdiff_t(other.Count()));
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    Rewrap();
  }
  return *this;
}

Surface::Surface(Surface&& other) noexcept
    : FWidth(other.FWidth),
      FHeight(other.FHeight),
      FPixels(std::move(other.FPixels)),
      FView(std::exchange(other.FView, nullptr)) {
  other.FWidth = other.FHeight = 0;
  other.FPixels.clear();
}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    // Drops the old view while the pixels it refers to still exist; the next lines replace them.
    Unwrap();
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    FPixels = std::move(other.FPixels);
    FView = std::exchange(other.FView, nullptr);
    other.FWidth = other.FHeight = 0;
    other.FPixels.clear();
  }
  return *this;
}

Surface::~Surface() { Unwrap(); }

void Surface::Resize(int width, int height, std::uint32_t fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == 0 || height == 0) width = height = 0;
  // An unchanged size keeps any spare capacity; otherwise the storage is cut to exactly the new
  // size.
  if (width == FWidth && height == FHeight) return;
  Resize(width, height, fill, std::size_t(width) * height);
}

void Surface::Resize(int width, int height, std::uint32_t fill, std::size_t capacity) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == 0 || height == 0) width = height = 0;
  capacity = std::max(capacity, std::size_t(width) * height);
  if (width == FWidth && height == FHeight && capacity == FPixels.size()) return;
  const int w = std::min(width, FWidth);
  const int h = std::min(height, FHeight);
  if (capacity == FPixels.size()) {
    // Rows move within the storage: towards the start when they get
    // shorter (top row first), towards the end when longer (bottom row
    // first), so that no row is overwritten before it has moved.
    std::uint32_t* base = FPixels.data();
    auto place = [&](int y) {
      std::uint32_t* to = base + std::size_t(y) * width;
      std::memmove(to, base + std::size_t(y) * FWidth, std::size_t(w) * sizeof(std::uint32_t));
      std::fill(to + w, to + width, fill);
    };
    // Going from 3 to 4 wide, row 1 is written to pixels 4 to 7 while old row 2 starts at 6, so
    // row 2 has to move first. At equal widths no row moves.
    if (width < FWidth)
      for (int y = 0; y < h; ++y) place(y);
    else if (width > FWidth)
      for (int y = h - 1; y >= 0; --y) place(y);
    std::fill(base + std::size_t(h) * width, base + std::size_t(height) * width, fill);
  } else {
    // Allocated before any member changes, so a throw leaves the surface intact.
    PixelVector pixels(capacity);
    FillPixels(pixels.data(), pixels.size(), fill);
    for (int y = 0; y < h; ++y) std::copy_n(Row(y), w, pixels.data() + std::size_t(y) * width);
    FPixels = std::move(pixels);
  }
  // Set only now, since the moves above find the old rows through FWidth.
  FWidth = width;
  FHeight = height;
  Rewrap();
}

void Surface::Fill(std::uint32_t argb) { FillPixels(FPixels.data(), Count(), argb); }

}  // namespace gfx
