/*
 * Keeps one process-wide map from a type and name pair to a view of bytes. Registration and lookup
 * go through the same key function; the map stores only the span, never a copy of the data.
 */
#include <brix/classes/Resources.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::string Key(const std::string& type, const std::string& name) {
  // The newline keeps pairs apart: without it "AB" with "C" and "A" with "BC" would share a key.
  std::string key = type + '\n' + name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return key;
}

// Being local to the function, the map is built on first use, so static initialisers in other
// sources can register in whatever order they run.
std::map<std::string, std::span<const std::uint8_t>>& Table() {
  static std::map<std::string, std::span<const std::uint8_t>> table;
  return table;
}

}  // namespace

void RegisterResource(const std::string& type, const std::string& name,
                      std::span<const std::uint8_t> data) {
  Table()[Key(type, name)] = data;
}

std::optional<std::span<const std::uint8_t>> FindResource(const std::string& type,
                                                          const std::string& name) {
  auto it = Table().find(Key(type, name));
  if (it == Table().end()) return std::nullopt;
  return it->second;
}
