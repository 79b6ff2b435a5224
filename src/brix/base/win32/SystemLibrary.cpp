/*
 * Implements the run-time library look-up over LoadLibraryA and GetProcAddress, turning a failed
 * load or a missing required function into EOSError, while Find reports a missing name as null.
 */
#include <brix/base/SystemLibrary.h>

#include <windows.h>

#include <brix/base/SysUtils.h>

namespace os {

SystemLibrary::SystemLibrary(const std::string& fileName) : FFileName(fileName) {
  FHandle = reinterpret_cast<void*>(LoadLibraryA(fileName.c_str()));
  if (!FHandle)
    throw EOSError(Format("Cannot load the system library %s: error %lu", fileName.c_str(),
                          static_cast<unsigned long>(GetLastError())));
}

// The handle is not null here: a constructor that throws leaves no object to destroy.
SystemLibrary::~SystemLibrary() { FreeLibrary(reinterpret_cast<HMODULE>(FHandle)); }

void* SystemLibrary::Find(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(FHandle), name));
}

void* SystemLibrary::Require(const char* name) const {
  void* address = Find(name);
  if (!address)
    throw EOSError(Format("The system library %s has no function %s", FFileName.c_str(), name));
  return address;
}

}  // namespace os
