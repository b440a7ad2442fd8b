# Helpers that keep the per-folder CMake files short: a library or test target takes every
# source below its folders, so adding a file needs no CMake edit.

function(m3_collect_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# m3_add_library(NAME DIRS dir... [DEPS target...]): static, or shared under M3_SHARED_LIBS.
function(m3_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  m3_collect_sources(sources ${ARG_DIRS})
  if(M3_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# m3_add_test(NAME DIRS dir... [DEPS target...]): one GoogleTest executable per subsystem.
function(m3_add_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  m3_collect_sources(sources ${ARG_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    M3_SOURCE_DIR="${CMAKE_SOURCE_DIR}" M3_RES_DIR="${CMAKE_SOURCE_DIR}/res")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
