# Helpers shared by every folder of the tree.

# zelim_library(NAME [WINDOWS_ONLY] [UNITY] [DIRS dir...] [PORTABLE file...] [DEPS target...])
# Builds a static library from the .cpp files of the given folders (the current one by default).
# Files named *_win.cpp are the Windows halves: compiled only in the Windows build; *_native.cpp
# are their portable stand-ins, compiled only in the native build. PORTABLE names the files (and
# globs) that make up the native library of a folder whose other files all need Windows. The
# window code (WINDOWS_ONLY or UNITY) builds in few translation units in the cross build.
# Every library includes from the repository root only: `#include "image/SourceImage.h"`.
function(zelim_library name)
    cmake_parse_arguments(ARG "WINDOWS_ONLY;UNITY" "" "DIRS;DEPS;PORTABLE" ${ARGN})
    if(ARG_WINDOWS_ONLY AND NOT WIN32)
        return()
    endif()
    if(NOT ARG_DIRS)
        set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(sources)
    if(ARG_PORTABLE AND NOT WIN32)
        list(TRANSFORM ARG_PORTABLE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
        file(GLOB sources CONFIGURE_DEPENDS ${ARG_PORTABLE})
    else()
        foreach(dir ${ARG_DIRS})
            file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
            list(APPEND sources ${found})
        endforeach()
    endif()
    if(NOT WIN32)
        list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_native\\.cpp$")
    endif()
    if(NOT sources)
        # Headers only so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_WINDOWS_ONLY OR ARG_UNITY)
        zelim_quick_cross_build(${name} UNITY)
    else()
        zelim_quick_cross_build(${name})
    endif()
endfunction()

# The cross build parses <windows.h> in nearly every file: one precompiled copy per target, and
# for the window code (UNITY) few translation units, keep it quick.
function(zelim_quick_cross_build name)
    cmake_parse_arguments(ARG "UNITY" "" "" ${ARGN})
    if(NOT WIN32)
        return()
    endif()
    if(ARG_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/base/windows/WinTypes.h)
endfunction()

# zelim_tests(NAME SOURCES file... DEPS target...)
# One test executable registered as a single ctest test.
function(zelim_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} zelim_gtest_main)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledTests.h)
    # Oversized requests must fail cleanly in the tests, not abort the sanitizer run.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "ZELIM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# zelim_test_suite(NAME DEPS target...)
# Called from tests/<folder>/CMakeLists.txt. Natively each folder gets its own executable.
# On Windows the portable tests of every folder join one executable and the *Test_win.cpp files
# another (see zelim_windows_test_executables), to keep Wine starts few.
function(zelim_test_suite name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    foreach(dep ${ARG_DEPS})
        if(NOT TARGET ${dep})
            message(STATUS "tests ${name}: skipped, ${dep} is not built here")
            return()
        endif()
    endforeach()
    file(GLOB portable CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*Support.cpp)
    file(GLOB windows CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_win.cpp)
    if(NOT WIN32)
        if(portable)
            zelim_tests(test_${name} SOURCES ${portable} DEPS ${ARG_DEPS})
        endif()
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY ZELIM_ENGINE_TEST_SOURCES ${portable})
    set_property(GLOBAL APPEND PROPERTY ZELIM_UI_TEST_SOURCES ${windows})
    set_property(GLOBAL APPEND PROPERTY ZELIM_TEST_DEPS ${ARG_DEPS})
endfunction()

function(zelim_windows_test_executables)
    get_property(engine GLOBAL PROPERTY ZELIM_ENGINE_TEST_SOURCES)
    get_property(ui GLOBAL PROPERTY ZELIM_UI_TEST_SOURCES)
    get_property(deps GLOBAL PROPERTY ZELIM_TEST_DEPS)
    if(deps)
        list(REMOVE_DUPLICATES deps)
    endif()
    if(engine)
        zelim_tests(zelim_engine_tests SOURCES ${engine} DEPS ${deps})
    endif()
    if(ui)
        zelim_tests(zelim_ui_tests SOURCES ${ui} DEPS ${deps})
    endif()
endfunction()
