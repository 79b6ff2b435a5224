// Whole pages of memory from the system, for large pixel blocks, with every
// page present from the start. Plain types only: the Windows side of this
// includes the system's headers, which clash with ours.
#pragma once

#include <cstddef>

namespace gfx {

// `bytes` of zeroed, readable and writable pages; null when the system has none.
void* MapPixelPages(std::size_t bytes) noexcept;
// Gives back a block of MapPixelPages with the size it was asked for.
void UnmapPixelPages(void* block, std::size_t bytes) noexcept;

}  // namespace gfx
