# The browser build: emcc compiles the game to WebAssembly against libraries built from Debian's
# source packages by scripts/web/build-deps.sh. scripts/build-web.sh passes their install folders
# as OFFROAD_WEB_<NAME> (ZLIB, SPNG, SDL2, FREETYPE, SDL2_TTF, SDL2_MIXER, BULLET, SQLITE3, CRYPTO,
# HEADERS). The project's find_package and pkg_check_modules calls stay as they are: the files in
# cmake/web answer them with imported targets of those folders' libraries.
foreach(name ZLIB SPNG SDL2 FREETYPE SDL2_TTF SDL2_MIXER BULLET SQLITE3 CRYPTO HEADERS)
  if(NOT OFFROAD_WEB_${name})
    message(FATAL_ERROR "OFFROAD_WEB_${name} is not set: configure the browser build with scripts/build-web.sh")
  endif()
endforeach()

list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/web)
foreach(package SDL2 SDL2_ttf SDL2_mixer glm nlohmann_json)
  set(${package}_DIR ${CMAKE_SOURCE_DIR}/cmake/web CACHE PATH "" FORCE)
endforeach()

# The standard <coroutine> for emscripten's libc++ (see the header).
target_include_directories(offroad_options SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include)
target_compile_options(offroad_options INTERFACE -Wno-deprecated-experimental-coroutine)

# C++ exceptions are caught in the game (JSON parsing), so they must work, not abort.
target_compile_options(offroad_options INTERFACE -fexceptions)
target_link_options(offroad_options INTERFACE -fexceptions)

# Most of emcc's time on this game goes to reading the same standard and JSON headers in every
# source (the code generation is the smaller part), so the browser build reads them once: one
# precompiled header, made by offroad_web_headers and taken by every other C++ target (they all
# compile with the same flags). The code compiled is the same; the desktop builds still check
# that each source includes what it uses.
set(OFFROAD_WEB_PRECOMPILED
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <filesystem> <functional> <map> <memory>
  <mutex> <optional> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)
function(offroad_web_precompile_headers)
  file(WRITE ${CMAKE_BINARY_DIR}/generated/web_headers.cpp "// The precompiled headers' own source.\n")
  add_library(offroad_web_headers OBJECT ${CMAKE_BINARY_DIR}/generated/web_headers.cpp)
  target_link_libraries(offroad_web_headers PRIVATE offroad_options nlohmann_json::nlohmann_json)
  target_precompile_headers(offroad_web_headers PRIVATE ${OFFROAD_WEB_PRECOMPILED})
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT target STREQUAL offroad_web_headers AND (type STREQUAL STATIC_LIBRARY OR type STREQUAL EXECUTABLE))
        target_precompile_headers(${target} REUSE_FROM offroad_web_headers)
      endif()
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL offroad_web_precompile_headers)
