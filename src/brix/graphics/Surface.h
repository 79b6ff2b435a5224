/// @file
/// A 32-bit pixel buffer that every drawing call targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include <brix/base/WinTypes.h>

/// The graphics layer: surfaces, regions, device contexts, image codecs and
/// fonts. The Win32-style drawing calls on top of it are in WinGdi.h.
namespace gfx {

/// Storage for pixels. A large block (a window's back buffer) is mapped with
/// all its pages present: filling fresh memory page by page costs a fault per
/// 4 KiB, which is most of the cost of a window's first frame.
/// FreePixels takes the block back with the size it was allocated with.
///@{
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* block, std::size_t bytes) noexcept;
///@}

/// The largest block AllocatePixels hands out, in bytes; a larger request
/// throws std::bad_alloc as if memory had run out. Without a limit (the
/// default, SIZE_MAX) only the system says no. Returns the previous limit.
/// Lets a program (or a test) cap what one image may take.
std::size_t SetPixelBlockLimit(std::size_t bytes);

/// The allocator of pixel vectors: AllocatePixels and FreePixels.
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
  /// Pixels made without a value are left as the block came: a Surface
  /// fills them at once, in one pass.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

/// The pixels of a Surface.
using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

/// A 32-bit pixel buffer: what every drawing call targets and every image
/// decodes to. Pixels are 0xAARRGGBB words (pixman's a8r8g8b8), rows top-down, no padding.
/// Window back buffers keep alpha at 255; bitmaps keep whatever alpha their
/// file stored (premultiplied for images meant for alpha blending).
class Surface {
 public:
  /// The empty surface (0 x 0).
  Surface() = default;
  /// A width x height surface with every pixel `fill`; a side of 0 or less
  /// gives the empty surface.
  Surface(int width, int height, std::uint32_t fill = 0);
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  ~Surface();

  /// The size; Empty when either side is 0.
  ///@{
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  ///@}

  /// One pixel (unchecked: (x, y) must lie inside).
  ///@{
  std::uint32_t Pixel(int x, int y) const { return FPixels[Index(x, y)]; }
  void SetPixel(int x, int y, std::uint32_t argb) { FPixels[Index(x, y)] = argb; }
  ///@}
  /// The first pixel of row y.
  ///@{
  std::uint32_t* Row(int y) { return FPixels.data() + Index(0, y); }
  const std::uint32_t* Row(int y) const { return FPixels.data() + Index(0, y); }
  ///@}
  /// All pixels, row after row.
  ///@{
  std::uint32_t* Data() { return FPixels.data(); }
  const std::uint32_t* Data() const { return FPixels.data(); }
  ///@}

  /// Resizes, keeping the pixels of the overlapping top-left area; new pixels get `fill`.
  void Resize(int width, int height, std::uint32_t fill = 0);
  /// Resizes as above in storage for `capacity` pixels (raised to width x
  /// height): the storage is kept when it already holds exactly that many,
  /// and the pixels are moved within it; otherwise new storage replaces it.
  /// When storage cannot be had this throws std::bad_alloc and the surface is
  /// left as it was.
  void Resize(int width, int height, std::uint32_t fill, std::size_t capacity);
  /// How many pixels the storage holds: Width() x Height() or more.
  std::size_t Capacity() const { return FPixels.size(); }
  /// Sets every pixel to argb.
  void Fill(std::uint32_t argb);

 private:
  // Where pixel (x, y) lies in the pixels; both are inside, so not negative.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
           static_cast<std::size_t>(x);
  }

  // The graphics half (pixman/ or portable/) may keep a view of the pixels
  // beside them: Rewrap makes it anew after the pixels moved, Unwrap drops
  // it. Both are the half's, as is SurfaceAccess, through which its own
  // header hands the view out.
  friend struct SurfaceAccess;
  void Rewrap();
  void Unwrap() noexcept;
  std::size_t Count() const {
    return static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight);
  }

  int FWidth = 0;
  int FHeight = 0;
  PixelVector FPixels;
  void* FView = nullptr;
};

/// A pixel of alpha, red, green and blue bytes.
constexpr std::uint32_t ARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
  return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}
/// The opaque pixel of a COLORREF.
constexpr std::uint32_t FromColorRef(COLORREF c) {
  return ARGB(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace gfx
