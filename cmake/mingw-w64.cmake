# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KDR_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KDR_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KDR_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${KDR_MINGW_HOST}-windres)
set(CMAKE_AR ${KDR_MINGW_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KDR_MINGW_HOST}-ranlib CACHE FILEPATH "")

# The cross libraries (see scripts/build-windows-deps) and the target's own.
set(CMAKE_FIND_ROOT_PATH /usr/${KDR_MINGW_HOST} ${KDR_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Static boost and the pkg-config files of the cross-built libraries.
set(Boost_USE_STATIC_LIBS ON)
set(Boost_USE_STATIC_RUNTIME ON)
if(KDR_WINDOWS_DEPS)
  set(BOOST_ROOT ${KDR_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${KDR_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
