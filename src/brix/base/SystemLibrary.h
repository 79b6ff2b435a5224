/// @file
/// A system library opened while the program runs, for code that needs a
/// library only on some paths (a display, a bridge that is off by default):
/// a program that never takes that path neither maps the library nor needs
/// it installed. The library and its functions are looked up by name
/// (dlopen and dlsym on Linux, LoadLibrary and GetProcAddress on Windows).
///
/// The usual shape is a table of function pointers bound in one go, with
/// a clear error naming what is missing:
///
/// @code
///   struct GioCalls {  // in code that includes <gio/gio.h>
///     decltype(&g_bus_get_sync) busGetSync;
///   };
///   const GioCalls& Gio() {
///     static const GioCalls calls = [] {
///       static os::SystemLibrary lib("libgio-2.0.so.0");  // EOSError when missing
///       GioCalls c;
///       lib.Bind(c.busGetSync, "g_bus_get_sync");     // EOSError when missing
///       return c;
///     }();
///     return calls;
///   }
/// @endcode
///
/// Code built against the library's headers can keep calling the functions
/// by their own names through forwarders of internal linkage or hidden
/// visibility that call the table (src/brix/windows/wayland/WaylandLibraries.cpp
/// does so for the Wayland libraries).
#pragma once

#include <string>

namespace os {

/// One opened system library; it stays loaded as long as the object lives
/// (a library opened again is the same, counted, instance).
class SystemLibrary {
 public:
  /// Opens the library by its file name (a Linux soname such as
  /// "libwayland-client.so.0", or a Windows DLL name). Throws EOSError
  /// naming the library and the system's reason when it cannot be loaded.
  explicit SystemLibrary(const std::string& fileName);
  ~SystemLibrary();
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  /// The address of the exported symbol name, or null when the library has
  /// none.
  void* Find(const char* name) const;

  /// Sets fn to the library's function name; throws EOSError naming the
  /// library and the function when it has none.
  template <class Fn>
  void Bind(Fn*& fn, const char* name) const {
    fn = reinterpret_cast<Fn*>(Require(name));
  }

  /// The file name it was opened by.
  const std::string& FileName() const { return FFileName; }

 private:
  void* Require(const char* name) const;

  std::string FFileName;
  void* FHandle = nullptr;
};

}  // namespace os
