// Arbitrary text as the demo window's definition, read into a bare TForm1 (no
// stored definition) with the real status bar, progress bar and timer classes
// on a headless display. Reading either succeeds or throws an exception of
// the Exception family with a message; either way the form frees everything.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <brix/classes/FormReader.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "Unit1.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  win::UseHeadlessDisplay();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  auto form = std::make_unique<TForm1>(nullptr, 0);
  try {
    ReadComponentDefinition(form.get(), {reinterpret_cast<const char*>(Data), Size});
  } catch (const Exception& e) {
    if (e.Message().empty()) __builtin_trap();
  }
  return 0;
}
