# Values fixed per build. They reach the code through the generated header
# "build_settings.h"; none of them is spelled in the sources.

set(OFFROAD_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Folder the game reads its scenes and media from")
set(OFFROAD_APP_ID "com.offroad.drive" CACHE STRING "The app's package identifier")
set(OFFROAD_STORE_HOST "play.google.com" CACHE STRING "Host of the store's app-details pages")
set(OFFROAD_SECOND_NETWORK_GAME_ID "4417051" CACHE STRING "Game id of the second ad network")
# A browser build without -pthread has no threads: background work then runs on the main thread.
option(OFFROAD_THREADS "Run background work (scene parsing, the ad SDK's worker) on threads of its own" ON)
if(OFFROAD_THREADS)
  set(OFFROAD_THREADS_VALUE true)
else()
  set(OFFROAD_THREADS_VALUE false)
endif()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)

# The pass phrase of the encoded ad unit ids and of the house-ad feed: 31 printable
# ASCII characters, read from a file so that release builds take the studio's own.
# It reaches the code only through a generated source in the build folder, stored
# XOR-masked so that it does not stand in the binary as a plain string.
set(OFFROAD_PASS_FILE "${CMAKE_SOURCE_DIR}/config/dev-pass-phrase.txt" CACHE FILEPATH
  "File holding the pass phrase of ad unit ids and the house-ad feed (31 printable ASCII characters)")
get_filename_component(OFFROAD_PASS_FILE_PATH "${OFFROAD_PASS_FILE}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
if(NOT EXISTS "${OFFROAD_PASS_FILE_PATH}" OR IS_DIRECTORY "${OFFROAD_PASS_FILE_PATH}")
  message(FATAL_ERROR "OFFROAD_PASS_FILE: no pass-phrase file at '${OFFROAD_PASS_FILE_PATH}'")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${OFFROAD_PASS_FILE_PATH}")
file(READ "${OFFROAD_PASS_FILE_PATH}" _offroad_pass_hex HEX)
# One trailing line break (LF or CR LF) is allowed and is not part of the phrase.
string(REGEX REPLACE "(0d)?0a$" "" _offroad_pass_hex "${_offroad_pass_hex}")
string(LENGTH "${_offroad_pass_hex}" _offroad_pass_hex_length)
math(EXPR _offroad_pass_length "${_offroad_pass_hex_length} / 2")
if(NOT _offroad_pass_length EQUAL 31)
  message(FATAL_ERROR "OFFROAD_PASS_FILE: the pass phrase in '${OFFROAD_PASS_FILE_PATH}' has ${_offroad_pass_length} bytes; it must be exactly 31 printable ASCII characters (one trailing line break allowed)")
endif()
string(SHA256 _offroad_pass_mask "offroad pass phrase mask ${_offroad_pass_hex}")
set(_offroad_pass_masked "")
set(_offroad_pass_mask_bytes "")
foreach(_i RANGE 0 30)
  math(EXPR _offset "${_i} * 2")
  string(SUBSTRING "${_offroad_pass_hex}" ${_offset} 2 _byte)
  string(SUBSTRING "${_offroad_pass_mask}" ${_offset} 2 _mask)
  math(EXPR _value "0x${_byte}")
  if(_value LESS 32 OR _value GREATER 126)
    message(FATAL_ERROR "OFFROAD_PASS_FILE: character ${_i} of the pass phrase in '${OFFROAD_PASS_FILE_PATH}' is not printable ASCII (byte 0x${_byte})")
  endif()
  math(EXPR _value "0x${_byte} ^ 0x${_mask}" OUTPUT_FORMAT HEXADECIMAL)
  string(APPEND _offroad_pass_masked "${_value}, ")
  string(APPEND _offroad_pass_mask_bytes "0x${_mask}, ")
endforeach()
set(OFFROAD_PASS_PHRASE_SOURCE ${CMAKE_BINARY_DIR}/generated/pass_phrase_data.cpp)
file(CONFIGURE OUTPUT ${OFFROAD_PASS_PHRASE_SOURCE} @ONLY CONTENT
"// Generated at configure time from OFFROAD_PASS_FILE; do not edit, never commit.
#include \"platform/crypto/PassPhraseData.h\"

namespace engine::pass_phrase_data {
const unsigned char kMasked[kLength] = {@_offroad_pass_masked@};
const unsigned char kMask[kLength] = {@_offroad_pass_mask_bytes@};
}  // namespace engine::pass_phrase_data
")
unset(_offroad_pass_hex)
unset(_offroad_pass_masked)
unset(_offroad_pass_mask_bytes)
unset(_offroad_pass_mask)
unset(_byte)
unset(_mask)
unset(_value)
