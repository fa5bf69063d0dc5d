# SDL2_ttf and FreeType (with zlib) for the browser build (see cmake/Web.cmake).
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf STATIC IMPORTED GLOBAL)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES
    IMPORTED_LOCATION ${OFFROAD_WEB_SDL2_TTF}/lib/libSDL2_ttf.a
    INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_SDL2_TTF}/include/SDL2
    INTERFACE_LINK_LIBRARIES "${OFFROAD_WEB_FREETYPE}/lib/libfreetype.a;${OFFROAD_WEB_ZLIB}/lib/libz.a")
endif()
set(SDL2_ttf_FOUND TRUE)
