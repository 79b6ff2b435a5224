// A system library opened while the program runs: its functions bound by
// name, and a missing library or function an EOSError that names it.
#include <brix/base/SystemLibrary.h>

#include <gtest/gtest.h>

#include <string>

#include <brix/base/SysUtils.h>

namespace {

#ifdef _WIN32
constexpr const char* kLibrary = "kernel32.dll";
constexpr const char* kFunction = "GetTickCount";
using FunctionType = unsigned long __stdcall();
#else
constexpr const char* kLibrary = "libc.so.6";
constexpr const char* kFunction = "getpid";
using FunctionType = int();
#endif

TEST(SystemLibrary, BindsAFunctionOfTheLibraryByName) {
  os::SystemLibrary library(kLibrary);
  EXPECT_EQ(library.FileName(), kLibrary);
  // Bind fills in the pointer it is given. Calling the function afterwards shows that the address
  // really is that of the named function's code and not merely non-null.
  FunctionType* function = nullptr;
  library.Bind(function, kFunction);
  ASSERT_NE(function, nullptr);
  EXPECT_NE(static_cast<long>(function()), 0L);
  // Find answers null for an unknown name, where Bind raises an EOSError.
  EXPECT_EQ(library.Find("brix_no_such_function"), nullptr);
}

TEST(SystemLibrary, WhatIsMissingIsNamed) {
  struct Case {
    const char* name;
    const char* library;
    const char* function;  // null: the library itself is missing
    std::string named;
  };
  // In the first case the constructor has to throw, so the null function name never reaches Bind.
  // In the second the library opens and Bind is what throws.
  const Case cases[] = {
      {"no such library", "libbrix-no-such-library.so.0", nullptr, "libbrix-no-such-library.so.0"},
      {"no such function", kLibrary, "brix_no_such_function", "brix_no_such_function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      os::SystemLibrary library(c.library);
      FunctionType* function = nullptr;
      library.Bind(function, c.function);
      ADD_FAILURE() << "no error";
    } catch (const EOSError& e) {
      EXPECT_NE(e.Message().find(c.named), std::string::npos) << e.Message();
      // The library is named in both cases, so a missing function can be traced to the library it
      // was looked for in.
      EXPECT_NE(e.Message().find(c.library), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
