# glm's headers (Debian's libglm-dev, copied by scripts/web/build-deps.sh) for the browser build.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED GLOBAL)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_HEADERS}/include)
endif()
set(glm_FOUND TRUE)
