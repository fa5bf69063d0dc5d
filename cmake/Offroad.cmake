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
  # With the sanitizers' checks inlined and optimisation on (CI builds -O1), g++ 12 reports
  # out-of-bounds sizes on paths that cannot run (a vector shrunk by a length checked just before).
  # The plain builds keep these warnings as errors; the sanitizer build finds such faults at run time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(offroad_options INTERFACE -Wno-array-bounds -Wno-stringop-overflow
                           -Wno-stringop-overread -Wno-maybe-uninitialized -Wno-restrict)
  endif()
endif()

# offroad_library(NAME SOURCES ... DEPS ...)
function(offroad_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC offroad_options ${ARG_DEPS})
endfunction()

# Test labels, so that a developer or CI runs a part of the suite (ctest -L unit):
#   unit    fast, in-process or short program runs: the whole set takes seconds
#   slow    loads the real levels or checks every generated file (seconds to minutes each)
#   window  runs the game in a real window on a private Xvfb display
# Each label has a target that builds every program carrying it (cmake --build build --target tests-unit).
set(OFFROAD_TEST_LABELS unit slow window)
foreach(label IN LISTS OFFROAD_TEST_LABELS)
  if(NOT TARGET tests-${label})
    add_custom_target(tests-${label})
  endif()
endforeach()

# At the end of the configure step, build/test-programs/LABEL.txt lists the programs of each label,
# one path a line, for running each program whole in one process (.ci/run does).
function(offroad_write_test_program_lists)
  foreach(label IN LISTS OFFROAD_TEST_LABELS)
    get_property(programs GLOBAL PROPERTY OFFROAD_TEST_PROGRAMS_${label})
    set(content "")
    foreach(program IN LISTS programs)
      string(APPEND content "$<TARGET_FILE:${program}>\n")
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-programs/${label}.txt CONTENT "${content}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL offroad_write_test_program_lists)

# offroad_label_test(TEST LABEL [PROGRAM]): labels a test added with add_test (a script or tool run).
function(offroad_label_test test label)
  if(NOT label IN_LIST OFFROAD_TEST_LABELS)
    message(FATAL_ERROR "test ${test}: label '${label}' is not one of ${OFFROAD_TEST_LABELS}")
  endif()
  set_tests_properties(${test} PROPERTIES LABELS ${label})
  if(ARGC GREATER 2)
    add_dependencies(tests-${label} ${ARGV2})
  endif()
endfunction()

# offroad_test(NAME SOURCES ... DEPS ... [LABEL unit|slow|window]): a GoogleTest program registered
# with CTest, each of its tests labelled LABEL (unit when none is given).
# Tests run with the source tree as working directory so fixtures resolve by relative path.
function(offroad_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_LABEL IN_LIST OFFROAD_TEST_LABELS)
    message(FATAL_ERROR "offroad_test(${name}): LABEL '${ARG_LABEL}' is not one of ${OFFROAD_TEST_LABELS}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE offroad_options ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE OFFROAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${ARG_LABEL})
  add_dependencies(tests-${ARG_LABEL} ${name})
  set_property(GLOBAL APPEND PROPERTY OFFROAD_TEST_PROGRAMS_${ARG_LABEL} ${name})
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
