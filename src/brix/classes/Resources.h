/// @file
/// Named binary resources compiled into the program (form definitions, icons,
/// the manifest). Generated sources register them before main() runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Resource types.
inline constexpr const char* RT_RCDATA =
    "RCDATA";  ///< form definitions, named after the class in upper case ("TFORM1")
inline constexpr const char* RT_GROUP_ICON = "ICON";    ///< a whole ICO file ("MAINICON")
inline constexpr const char* RT_MANIFEST = "MANIFEST";  ///< the application manifest ("1")

/// Registers `data`, which must outlive the program (static storage), under
/// a type and a name; a second registration of the pair replaces the first.
/// Names and types are compared without regard to case.
void RegisterResource(const std::string& type, const std::string& name,
                      std::span<const std::uint8_t> data);

/// The bytes registered under type and name, if any.
std::optional<std::span<const std::uint8_t>> FindResource(const std::string& type,
                                                          const std::string& name);

/// Registers a resource at static-initialisation time:
/// @code
///   static const ResourceRegistration reg(RT_RCDATA, "TFORM1", bytes);
/// @endcode
struct ResourceRegistration {
  /// Calls RegisterResource.
  ResourceRegistration(const char* type, const char* name, std::span<const std::uint8_t> data) {
    RegisterResource(type, name, data);
  }
};
