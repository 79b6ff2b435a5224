# Cross-builds for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64,
# the posix threads variant: std::thread and std::mutex over winpthreads).
#   cmake -S . -B build-win -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# Programs link the C++ runtime and winpthreads statically, so that an .exe
# runs on its own (under Wine, or copied to a Windows machine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIX_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs built for Windows run under Wine when CMake needs to run one
# (ctest, or a test discovery step). Debian's wine64 package puts its loader
# in /usr/lib/wine.
find_program(BRIX_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(BRIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIX_WINE})
endif()

# The modes above search below a root only: a prefix named in
# CMAKE_PREFIX_PATH (an unpacked development kit, say) becomes a root of its
# own, so that find_package looks there as it is.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
