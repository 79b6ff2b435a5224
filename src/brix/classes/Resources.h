// Named binary resources compiled into the program (form definitions, icons,
// the manifest). Generated sources register them before main() runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Resource types.
inline constexpr const char* RT_RCDATA =
    "RCDATA";  // form definitions, named after the class in upper case ("TFORM1")
inline constexpr const char* RT_GROUP_ICON = "ICON";    // a whole ICO file ("MAINICON")
inline constexpr const char* RT_MANIFEST = "MANIFEST";  // the application manifest ("1")

// Registers `data`, which must outlive the program (static storage).
// Names and types are compared without regard to case.
void RegisterResource(const std::string& type, const std::string& name,
                      std::span<const std::uint8_t> data);

std::optional<std::span<const std::uint8_t>> FindResource(const std::string& type,
                                                          const std::string& name);

// Registers a resource at static-initialisation time:
//   static const ResourceRegistration reg(RT_RCDATA, "TFORM1", bytes);
struct ResourceRegistration {
  ResourceRegistration(const char* type, const char* name, std::span<const std::uint8_t> data) {
    RegisterResource(type, name, data);
  }
};
