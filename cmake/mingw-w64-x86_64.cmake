# Toolchain for a 64-bit Windows build with Debian's MinGW-w64 cross compilers (scripts/cross-windows).
# The posix thread model is the one whose libstdc++ has std::thread and std::mutex. Libraries and
# packages are looked up only under the MinGW sysroot and under JT_CROSS_PREFIX (where the script
# installs the SDL family it builds), never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(JT_CROSS_PREFIX "$ENV{JT_CROSS_PREFIX}" CACHE PATH "where the cross-built dependencies are installed")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${JT_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config, where something asks it, sees only the cross-built packages.
set(ENV{PKG_CONFIG_LIBDIR} "${JT_CROSS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
