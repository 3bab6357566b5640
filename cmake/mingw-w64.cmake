# Cross toolchain for the Windows build: MinGW-w64 posix-thread compilers, static runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Dependencies built by scripts/deps-win64 live in this prefix.
if(NOT ZELIM_DEPS_PREFIX)
    if(DEFINED ENV{ZELIM_DEPS_PREFIX})
        set(ZELIM_DEPS_PREFIX "$ENV{ZELIM_DEPS_PREFIX}")
    else()
        get_filename_component(ZELIM_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../.deps/win64" ABSOLUTE)
    endif()
endif()
set(ZELIM_DEPS_PREFIX "${ZELIM_DEPS_PREFIX}" CACHE PATH "Prefix of the Windows dependencies")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${ZELIM_DEPS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
