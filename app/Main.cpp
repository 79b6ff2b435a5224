// The program reads no arguments, environment or files: the window and its
// images are compiled in.
#include "BrixDemo.h"

#ifdef __linux__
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

}  // namespace
#endif

int main() { return BrixDemoMain(); }
