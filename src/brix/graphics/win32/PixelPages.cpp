// Includes no header of ours but PixelPages.h (see there): the system's
// headers clash with the library's names.
#include <brix/graphics/PixelPages.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace gfx {

void* MapPixelPages(std::size_t bytes) noexcept {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapPixelPages(void* block, std::size_t) noexcept { VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace gfx
