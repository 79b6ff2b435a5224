// A picture `Data` payload the benchmarks share: "TIcon" and a 16 x 16
// 32-bit ICO file, half of it transparent.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> IconPayload() {
  std::vector<std::uint8_t> b = {5, 'T', 'I', 'c', 'o', 'n', 0, 0, 1,  0,
                                 1, 0,   16,  16,  0,   0,   1, 0, 32, 0};
  const std::uint32_t size = 40 + 16 * 16 * 4 + 16 * 4;
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(size >> (8 * i)));
  for (std::uint32_t v : {22u, 40u, 16u, 32u})
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  for (std::uint8_t v : {1, 0, 32, 0}) b.push_back(v);
  b.resize(b.size() + 24, 0);
  for (int p = 0; p < 16 * 16; ++p) {
    const std::uint8_t a = (p % 16) < 8 ? 255 : 0;
    for (std::uint8_t v : {std::uint8_t(40), std::uint8_t(90), std::uint8_t(200), a})
      b.push_back(v);
  }
  for (int row = 0; row < 16; ++row)
    for (std::uint8_t v : {0x00, 0xFF, 0x00, 0x00}) b.push_back(v);
  return b;
}
