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
