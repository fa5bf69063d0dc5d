# Much of a full build's time goes to reading the same standard and JSON headers in every source.
# With OFFROAD_PRECOMPILE_HEADERS they are read once: one precompiled header, made by offroad_headers
# and taken by every other C++ target (they all compile with the same flags); the code compiled is
# the same. It is on for the browser build (emcc spent most of its time there) and for CI's sanitizer
# build. The default build leaves it off, so that it still checks that each source includes what it
# uses, and so does the Release build: g++ 12 at -O3 reports false -Warray-bounds and
# -Wstringop-overflow inside libstdc++'s string code when it comes from a precompiled header.
find_package(nlohmann_json CONFIG REQUIRED)
set(OFFROAD_PRECOMPILED
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <filesystem> <functional> <map> <memory>
  <mutex> <optional> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)
function(offroad_precompile_headers)
  file(WRITE ${CMAKE_BINARY_DIR}/generated/precompiled_headers.cpp "// The precompiled headers' own source.\n")
  add_library(offroad_headers OBJECT ${CMAKE_BINARY_DIR}/generated/precompiled_headers.cpp)
  target_link_libraries(offroad_headers PRIVATE offroad_options nlohmann_json::nlohmann_json)
  target_precompile_headers(offroad_headers PRIVATE ${OFFROAD_PRECOMPILED})
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT target STREQUAL offroad_headers AND (type STREQUAL STATIC_LIBRARY OR type STREQUAL EXECUTABLE))
        target_precompile_headers(${target} REUSE_FROM offroad_headers)
      endif()
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL offroad_precompile_headers)
