// The program reads no arguments, environment or files: the window and its
// images are compiled in.
#include "BrixDemo.h"

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The bounds of the code start-up runs, gathered by app/startup-order.ld
// (absent, and null, in a link without it).
extern "C" {
extern const char brix_startup_code_begin[] __attribute__((weak, visibility("hidden")));
extern const char brix_startup_code_end[] __attribute__((weak, visibility("hidden")));
}

namespace {

// Maps the gathered start-up code in one call, before the first static
// initialiser runs it: one system call instead of a page fault for every
// 64 kB of it. A kernel without MADV_POPULATE_READ (before 5.14) refuses,
// and the code faults in as it runs.
__attribute__((constructor(101))) void MapStartupCode() {
#ifdef MADV_POPULATE_READ
  const auto page = std::uintptr_t(4096);
  const auto begin = reinterpret_cast<std::uintptr_t>(brix_startup_code_begin) & ~(page - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(brix_startup_code_end);
  if (begin == 0 || end <= begin) return;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_READ);
#endif
}

// The heap start-up writes, grown in one step and mapped in one call:
// start-up fills about 380 kB of small blocks from the bottom of the heap
// up, which would otherwise fault in one 4 kB page at a time as the heap's
// top moves. Growing by a pad that large and freeing again leaves the pages
// at the top of the heap, where the next blocks come from; the pad goes back
// to its default after. The first 128 kB are left to fault as they are
// written: among them is the C++ runtime's emergency exception pool, made
// next and never written, which mapping would only add to resident memory.
__attribute__((constructor(102))) void MapStartupHeap() {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kHeap = 384 * 1024;
  constexpr std::size_t kSkipped = 128 * 1024;
  constexpr std::size_t kBlock = 64 * 1024;  // under the mmap threshold: from the heap
  char* const before = static_cast<char*>(sbrk(0));
  mallopt(M_TOP_PAD, int(kHeap));
  void* volatile block = std::malloc(kBlock);  // volatile: the pair is not optimised away
  std::free(block);
  mallopt(M_TOP_PAD, 128 * 1024);
  char* const after = static_cast<char*>(sbrk(0));
  if (before == reinterpret_cast<char*>(-1) || after <= before + kSkipped) return;
  madvise(before + kSkipped, std::min(kHeap, std::size_t(after - before)) - kSkipped,
          MADV_POPULATE_WRITE);
#endif
}

}  // namespace
#endif

int main() { return BrixDemoMain(); }
