# Compiler, flags, cache and the precompiled header.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Scorvex needs Clang 19 or later: g++ 12 frees a temporary twice in `co_await f(Record{...})`. "
                        "Use ./run, ./test or `cmake --preset dev`.")
endif()

option(SCORVEX_TESTS "Build the tests, benchmarks and fuzz targets" ON)
option(SCORVEX_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(SCORVEX_FUZZ "Instrument everything for coverage-guided fuzzing" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The server replays our commands, so no operation may be fused or reordered.
add_compile_options(-ffp-contract=off -pthread -fcolor-diagnostics)
add_compile_options(-Wall -Wextra -Wshadow -Wimplicit-fallthrough -Wnon-virtual-dtor -Wno-missing-field-initializers
    -Wno-invalid-offsetof)
# The std::stable_sort of libstdc++ 12 calls a function that the same library marks as deprecated.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=mold -pthread)

if(SCORVEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(SCORVEX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# One precompiled header, of system headers only, serves every target.
set(precompiled
    <algorithm> <array> <cmath> <coroutine> <cstdint> <deque> <functional> <map> <memory> <optional> <set> <span>
    <sstream> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector> <fmt/format.h>)
add_compile_definitions(FMT_SHARED)
add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
target_precompile_headers(precompiled PRIVATE ${precompiled})

# The precompiled header holds its own path, so ccache is told to know it by a checksum of what it stands for. With
# paths made relative to the checkout and its build, that gives hits between checkouts in different folders.
find_program(CCACHE ccache)
if(CCACHE)
    file(TIMESTAMP /usr/include/fmt/format.h fmt_stamp)
    string(SHA256 checksum "${precompiled} ${CMAKE_CXX_COMPILER_VERSION} ${fmt_stamp}")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CMakeFiles/precompiled.dir/cmake_pch.hxx.pch.sum CONTENT "${checksum}")
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
    # The folder that holds both the checkout and the build: a build outside the checkout names its own files too.
    set(base ${CMAKE_SOURCE_DIR})
    string(FIND "${CMAKE_BINARY_DIR}/" "${base}/" at)
    while(NOT at EQUAL 0 AND NOT base STREQUAL "/")
        cmake_path(GET base PARENT_PATH base)
        string(FIND "${CMAKE_BINARY_DIR}/" "${base}/" at)
    endwhile()
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${base} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
