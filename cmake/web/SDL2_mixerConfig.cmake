# SDL2_mixer for the browser build (see cmake/Web.cmake). Linked by its path: emcc would turn
# -lSDL2_mixer into its own port, which downloads.
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED GLOBAL)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION ${OFFROAD_WEB_SDL2_MIXER}/lib/libSDL2_mixer.a
    INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_SDL2_MIXER}/include/SDL2)
endif()
set(SDL2_mixer_FOUND TRUE)
