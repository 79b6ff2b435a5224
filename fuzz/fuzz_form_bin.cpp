// Arbitrary bytes as the demo window's compiled definition (FormBinary.h),
// read into a bare TForm1 with the real classes on a headless display, as
// fuzz_form does for the text. An input without the compiled form's
// signature gets one put in front, so that every input reaches the compiled
// form's reader. Reading either succeeds or throws an exception of the
// Exception family with a message; either way the form frees everything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include <brix/classes/FormBinary.h>
#include <brix/classes/FormReader.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "Unit1.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  win::UseHeadlessDisplay();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::uint8_t> bytes;
  if (!IsBinaryDefinition({Data, Size})) {
    bytes.assign(std::begin(formbin::Signature), std::end(formbin::Signature));
    bytes.push_back(formbin::Version);
  }
  bytes.insert(bytes.end(), Data, Data + Size);
  auto form = std::make_unique<TForm1>(nullptr, 0);
  try {
    ReadComponentDefinition(form.get(), std::span<const std::uint8_t>(bytes));
  } catch (const Exception& e) {
    if (e.Message().empty()) __builtin_trap();
  }
  return 0;
}
