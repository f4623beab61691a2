# Cross-builds for 64-bit Windows with Debian's MinGW-w64, posix threads
# flavour (std::thread and std::mutex need it), against the Qt, QScintilla and
# GoogleTest that scripts/windows-toolchain builds into its cache. Programs run
# under Wine, so ctest and try_run work from here.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The cache folder is KERBO_WINDOWS_CACHE (default /var/cache/kerbo-windows);
# its prefix/ holds the Windows libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KERBO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KERBO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KERBO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KERBO_MINGW_TRIPLE}-windres)

if(NOT KERBO_WINDOWS_PREFIX)
  if(DEFINED ENV{KERBO_WINDOWS_CACHE} AND NOT "$ENV{KERBO_WINDOWS_CACHE}" STREQUAL "")
    set(KERBO_WINDOWS_PREFIX "$ENV{KERBO_WINDOWS_CACHE}/prefix")
  else()
    set(KERBO_WINDOWS_PREFIX /var/cache/kerbo-windows/prefix)
  endif()
endif()
# try_compile projects read this file again, without the environment's say.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KERBO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${KERBO_WINDOWS_PREFIX} /usr/${KERBO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, uic and rcc come from Debian's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

find_program(KERBO_WINE wine)
if(KERBO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KERBO_WINE})
endif()
