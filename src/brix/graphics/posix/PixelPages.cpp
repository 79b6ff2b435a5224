// Includes no header of ours but PixelPages.h (see there).
#include <brix/graphics/PixelPages.h>

#include <sys/mman.h>

namespace gfx {

void* MapPixelPages(std::size_t bytes) noexcept {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void UnmapPixelPages(void* block, std::size_t bytes) noexcept { munmap(block, bytes); }

}  // namespace gfx
