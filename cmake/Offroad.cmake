# Shared compile settings and helpers for every target of the project.

add_library(offroad_options INTERFACE)
target_include_directories(offroad_options INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_compile_options(offroad_options INTERFACE -Wall -Wextra -Werror)
# g++ 12 at -O3 (Release) reports -Wrestrict falsely inside libstdc++'s inlined std::string code:
# "[" + std::to_string(i), assigning a literal to a string (GCC bugs 105329 and 105651, mended in
# g++ 13). It fires on ordinary string code in any file, so it is off for that compiler and build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(offroad_options INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(OFFROAD_SANITIZE)
  target_compile_options(offroad_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(offroad_options INTERFACE -fsanitize=address,undefined)
endif()

# offroad_library(NAME SOURCES ... DEPS ...)
function(offroad_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC offroad_options ${ARG_DEPS})
endfunction()

# offroad_test(NAME SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# Tests run with the source tree as working directory so fixtures resolve by relative path.
function(offroad_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE offroad_options ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE OFFROAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# offroad_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program in build/bin.
function(offroad_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE offroad_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# offroad_silence_false_positive(FILE WARNING): g++ 12 reports some warnings falsely in optimised
# builds (-Wmaybe-uninitialized on whole aggregates holding strings). The one file where rewriting
# the code does not help turns that one warning off; the call says why.
# Call it in the CMakeLists.txt that lists the file.
function(offroad_silence_false_positive file warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${file} APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endif()
endfunction()
