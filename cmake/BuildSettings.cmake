# Values fixed per build. They reach the code through the generated header
# "build_settings.h"; none of them is spelled in the sources.

set(OFFROAD_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Folder the game reads its scenes and media from")
set(OFFROAD_APP_ID "com.offroad.drive" CACHE STRING "The app's package identifier")
set(OFFROAD_STORE_HOST "play.google.com" CACHE STRING "Host of the store's app-details pages")
set(OFFROAD_SECOND_NETWORK_GAME_ID "4417051" CACHE STRING "Game id of the second ad network")

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
