# pkg_check_modules for the browser build (see cmake/Web.cmake): the modules the project asks for,
# as imported targets. WebGL 2 (GL ES 3) and EGL come with emscripten itself.
set(PKG_CONFIG_FOUND TRUE)
set(PkgConfig_FOUND TRUE)
function(pkg_check_modules prefix)
  set(modules ${ARGN})
  list(REMOVE_ITEM modules REQUIRED IMPORTED_TARGET GLOBAL QUIET)
  if(NOT TARGET PkgConfig::${prefix})
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
  endif()
  foreach(module IN LISTS modules)
    if(module STREQUAL "spng")
      set_target_properties(PkgConfig::${prefix} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_SPNG}/include
        INTERFACE_LINK_LIBRARIES "${OFFROAD_WEB_SPNG}/lib/libspng.a;${OFFROAD_WEB_ZLIB}/lib/libz.a")
    elseif(NOT module MATCHES "^(glesv2|egl)$")
      message(FATAL_ERROR "the browser build has no library for pkg-config module '${module}'")
    endif()
  endforeach()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()
