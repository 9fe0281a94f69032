# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads), against the libraries
# that scripts/windows-toolchain.sh builds into WINDOWS_TOOLCHAIN_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(WINDOWS_TOOLCHAIN_PREFIX "$ENV{HOME}/.cache/zarnu-updater/windows-toolchain/prefix"
    CACHE PATH "Prefix of the cross-built Tcl/Tk, pixman, bossac.exe and GoogleTest")
# Passed on to the test projects that try_compile() makes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WINDOWS_TOOLCHAIN_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${WINDOWS_TOOLCHAIN_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything the compiler brings (libstdc++, libgcc, winpthread) goes into the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
