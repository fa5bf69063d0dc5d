# SQLite for the browser build (see cmake/Web.cmake).
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
  set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION ${OFFROAD_WEB_SQLITE3}/lib/libsqlite3.a
    INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_SQLITE3}/include)
endif()
set(SQLite3_FOUND TRUE)
