// A 32-bit pixel buffer that every drawing call targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <brix/base/WinTypes.h>

typedef union pixman_image pixman_image_t;

namespace gfx {

// Storage for pixels. A large block (a window's back buffer) is mapped with
// all its pages present: filling fresh memory page by page costs a fault per
// 4 KiB, which is most of the cost of a window's first frame.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* block, std::size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

// Pixels are 0xAARRGGBB words (pixman's a8r8g8b8), rows top-down, no padding.
// Window back buffers keep alpha at 255; bitmaps keep whatever alpha their
// file stored (premultiplied for images meant for alpha blending).
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint32_t fill = 0);
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  ~Surface();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  std::uint32_t Pixel(int x, int y) const { return FPixels[std::size_t(y) * FWidth + x]; }
  void SetPixel(int x, int y, std::uint32_t argb) { FPixels[std::size_t(y) * FWidth + x] = argb; }
  std::uint32_t* Row(int y) { return FPixels.data() + std::size_t(y) * FWidth; }
  const std::uint32_t* Row(int y) const { return FPixels.data() + std::size_t(y) * FWidth; }
  std::uint32_t* Data() { return FPixels.data(); }
  const std::uint32_t* Data() const { return FPixels.data(); }

  // Resizes, keeping the pixels of the overlapping top-left area; new pixels get `fill`.
  void Resize(int width, int height, std::uint32_t fill = 0);
  void Fill(std::uint32_t argb);

  // A pixman view of the buffer, valid until the next Resize/assignment; null when empty.
  pixman_image_t* Image() const;

 private:
  void Rewrap();

  int FWidth = 0;
  int FHeight = 0;
  PixelVector FPixels;
  pixman_image_t* FImage = nullptr;
};

constexpr std::uint32_t ARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
  return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}
constexpr std::uint32_t FromColorRef(COLORREF c) {
  return ARGB(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace gfx
