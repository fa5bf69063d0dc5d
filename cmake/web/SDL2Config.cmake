# SDL2 for the browser build (see cmake/Web.cmake).
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
  set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION ${OFFROAD_WEB_SDL2}/lib/libSDL2.a
    INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_SDL2}/include/SDL2)
endif()
set(SDL2_FOUND TRUE)
