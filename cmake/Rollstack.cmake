# Shared build settings and the helper that turns a source folder into a static library.

set(RS_WARNINGS -Wall -Wextra -Wpedantic)
set(RS_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
set(RS_PCH_HEADERS <vector> <string> <memory> <functional> <algorithm> <string_view>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <spdlog/spdlog.h> <nlohmann/json.hpp>)

if(ROLLSTACK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ROLLSTACK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ROLLSTACK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # No precompiled headers: clang refuses one shared between targets built with -pthread and not.
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
  # Every library carries the fuzzer's coverage hooks; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# SDL's flags define _REENTRANT for the targets that use it; defined everywhere (a no-op in glibc),
# it keeps one precompiled header valid for every target.
add_compile_definitions(_REENTRANT)

# rs_pch_owner(NAME LIBS...): a small library that precompiles the common headers once; every
# library (or test) reuses its precompiled header instead of building its own copy, which saves
# a compile per target and about 150 MB of disk each in a debug build.
function(rs_pch_owner name)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(WRITE ${source} "// holds the shared precompiled header\n")
  add_library(${name} STATIC ${source})
  target_compile_options(${name} PRIVATE ${RS_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_precompile_headers(${name} PRIVATE ${RS_PCH_HEADERS})
endfunction()
rs_pch_owner(rs_pch spdlog::spdlog nlohmann_json::nlohmann_json glm::glm)

# rs_module(NAME DIR <dir> [DEPS <targets...>] [PRIVATE_DEPS <targets...>] [OWN_PCH])
# One static library per folder; every .cpp directly inside the folder is part of it. OWN_PCH: the
# library precompiles the common headers itself (its libraries' flags would not fit the shared one).
function(rs_module name)
  cmake_parse_arguments(M "OWN_PCH" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${M_DIR}/*.h)
  if(NOT sources)
    # A folder that has only headers so far still makes a real library, so that its
    # CMakeLists.txt can set private properties.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// no sources yet\n")
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${RS_ROOT}/src)
  target_compile_options(${name} PRIVATE ${RS_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  if(M_OWN_PCH)
    target_precompile_headers(${name} PRIVATE ${RS_PCH_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM rs_pch)
  endif()
endfunction()

# rs_test(NAME SOURCES... DEPS targets...): one GoogleTest binary registered with CTest.
function(rs_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${RS_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_DEPS} rs_test_support rs_alloc_counter GTest::gtest GTest::gmock)
  if(NOT TARGET rs_test_pch)
    rs_pch_owner(rs_test_pch spdlog::spdlog nlohmann_json::nlohmann_json glm::glm GTest::gtest)
    target_precompile_headers(rs_test_pch PRIVATE <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM rs_test_pch)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${RS_ROOT}
    PROPERTIES ENVIRONMENT "ROLLSTACK_CONTENT=${RS_ROOT}/content" LABELS "${T_LABELS}")
endfunction()

# rs_test_dir(DIR DEPS targets...): one test binary per folder of tests/, named after the folder.
function(rs_test_dir dir)
  cmake_parse_arguments(T "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    string(REPLACE "/" "_" name "test_${dir}")
    rs_test(${name} SOURCES ${sources} DEPS ${T_DEPS} LABELS ${T_LABELS})
  endif()
endfunction()
