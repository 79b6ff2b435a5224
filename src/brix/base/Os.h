// The few system calls the library makes whose names differ between Linux
// and Windows, behind one declaration each: base/posix/Os.cpp or
// base/win32/Os.cpp, as src/CMakeLists.txt chooses. For the library's own
// sources in any layer; not installed.
#pragma once

#include <ctime>
#include <string>

namespace os {

// t as local calendar time (localtime_r, localtime_s).
std::tm LocalTime(std::time_t t);

// The running program's full path; "" when the system does not say.
std::string ExecutablePath();

// The characters that separate the folders of a path: "/" ("/\\" on
// Windows, which takes both).
const char* PathSeparators();

}  // namespace os
