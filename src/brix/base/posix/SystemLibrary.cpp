#include <brix/base/SystemLibrary.h>

#include <dlfcn.h>

#include <brix/base/SysUtils.h>

namespace os {

SystemLibrary::SystemLibrary(const std::string& fileName) : FFileName(fileName) {
  // The library's own symbols stay out of the global scope: only this
  // object's lookups see them. Its calls into other libraries are bound as
  // they are first made (a system library's are all there): binding all of
  // them at once was a good part of opening libwayland-client.
  FHandle = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!FHandle) {
    const char* why = dlerror();
    throw EOSError(
        Format("Cannot load the system library %s: %s", fileName.c_str(), why ? why : "not found"));
  }
}

SystemLibrary::~SystemLibrary() { dlclose(FHandle); }

void* SystemLibrary::Find(const char* name) const { return dlsym(FHandle, name); }

void* SystemLibrary::Require(const char* name) const {
  void* address = Find(name);
  if (!address)
    throw EOSError(Format("The system library %s has no function %s", FFileName.c_str(), name));
  return address;
}

}  // namespace os
