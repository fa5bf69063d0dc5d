# OpenSSL's libcrypto for the browser build (see cmake/Web.cmake); the browser does the TLS.
if(NOT TARGET OpenSSL::Crypto)
  add_library(OpenSSL::Crypto STATIC IMPORTED GLOBAL)
  set_target_properties(OpenSSL::Crypto PROPERTIES
    IMPORTED_LOCATION ${OFFROAD_WEB_CRYPTO}/lib/libcrypto.a
    INTERFACE_INCLUDE_DIRECTORIES ${OFFROAD_WEB_CRYPTO}/include)
endif()
set(OpenSSL_FOUND TRUE)
set(OPENSSL_FOUND TRUE)
