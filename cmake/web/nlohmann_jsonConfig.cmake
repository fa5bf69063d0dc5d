# nlohmann-json's headers (and tinygltf's beside them) for the browser build.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_HEADERS}/include)
endif()
set(nlohmann_json_FOUND TRUE)
