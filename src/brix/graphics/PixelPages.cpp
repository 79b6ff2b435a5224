// Includes no header of ours but PixelPages.h (see there).
#include <brix/graphics/PixelPages.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace gfx {

#ifdef _WIN32

void* MapPixelPages(std::size_t bytes) noexcept {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// MEM_RELEASE requires a size of 0 and frees the whole reservation.
void UnmapPixelPages(void* block, std::size_t) noexcept { VirtualFree(block, 0, MEM_RELEASE); }

#else

void* MapPixelPages(std::size_t bytes) noexcept {
  // MAP_POPULATE brings the pages in now, sparing the first writes most page faults.
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  // MAP_FAILED is not null, so it is converted to report failure as VirtualAlloc does.
  return block == MAP_FAILED ? nullptr : block;
}

void UnmapPixelPages(void* block, std::size_t bytes) noexcept { munmap(block, bytes); }

#endif

}  // namespace gfx
