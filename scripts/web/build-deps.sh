#!/usr/bin/env bash
# Builds the libraries the web game links (zlib, libspng, SDL2, FreeType, SDL2_ttf, SDL2_mixer,
# Bullet, SQLite, OpenSSL's libcrypto) for WebAssembly with Debian's emscripten, from Debian's own
# source packages: the versions of the -dev packages this machine builds the desktop game with.
#
# Each library goes into its own folder of the cache, named by the library, its Debian version and
# the recipe's revision below, so a machine builds each once and later builds (and CI's) reuse it:
#   ${OFFROAD_WEB_CACHE:-/var/cache/offroad-web}/<lib>-<version>-r<revision>/{include,lib}
# A folder is complete only when its ".built" file exists; a broken build is started again.
# Prints "NAME=PREFIX" lines for build-web.sh to read, nothing else on stdout.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${OFFROAD_WEB_CACHE:-/var/cache/offroad-web}
jobs=${OFFROAD_WEB_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs  # emcc needs acorn
mkdir -p "$cache"

log() { echo "build-deps: $*" >&2; }

# The Debian source version of an installed -dev package: the one the desktop game builds with.
source_version() { dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null; }

# Debian's source lists, from the machine's own package lists, in a temporary folder that apt is
# pointed at for these calls only (the machine's sources and lists stay as they are).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
apt_ready=0
apt_options=(-q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts"
             -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
prepare_apt() {
  [ "$apt_ready" = 1 ] && return
  command -v dpkg-source >/dev/null || { log "dpkg-source is missing (apt-get install dpkg-dev)"; exit 1; }
  mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$work/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >> "$work/parts/one-line.list"
  done
  apt-get "${apt_options[@]}" update >/dev/null
  apt_ready=1
}

# unpack SOURCE VERSION [FALLBACK]: Debian's source of SOURCE into $work/src/SOURCE; prints the folder.
# FALLBACK is the version to take when VERSION's source is not served ("newest": the newest served).
unpack() {
  local name=$1 version=$2 fallback=${3:-}
  prepare_apt
  local dl="$work/download/$name"
  mkdir -p "$dl"
  if ! (cd "$dl" && apt-get "${apt_options[@]}" source --download-only "$name=$version" >&2); then
    # A security update's source is not always served beside its binaries.
    [ -n "$fallback" ] || { log "no source of $name $version"; exit 1; }
    log "no source of $name $version; taking $fallback"
    local wanted="$name=$fallback"
    [ "$fallback" = newest ] && wanted=$name
    (cd "$dl" && apt-get "${apt_options[@]}" source --download-only "$wanted" >&2)
  fi
  rm -rf "$work/src/$name"
  mkdir -p "$work/src"
  dpkg-source --no-check -x "$dl"/*.dsc "$work/src/$name" >/dev/null
  echo "$work/src/$name"
}

# prefix NAME VERSION REVISION: the cache folder of one build of a library.
prefix_of() { echo "$cache/$1-${2//[:~+]/_}-r$3"; }

# built NAME PREFIX: true (and prints the line for build-web.sh) when the library is in the cache.
built() {
  if [ -f "$2/.built" ]; then echo "$1=$2"; return 0; fi
  rm -rf "$2"
  log "building $1 into $2"
  return 1
}
done_building() { touch "$2/.built"; echo "$1=$2"; }

cmake_build() {  # SRC BUILD [cmake args...]: configure and build with emscripten's CMake wrapper
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" >&2
}

# --- zlib ---
v=$(source_version zlib1g-dev); zlib=$(prefix_of zlib "$v" 1)
if ! built zlib "$zlib"; then
  src=$(unpack zlib "$v" 1:1.2.13.dfsg-1)
  (cd "$src" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$zlib" >&2 && emmake make -j"$jobs" libz.a >&2 &&
   mkdir -p "$zlib/lib" "$zlib/include" && cp libz.a "$zlib/lib/" && cp zlib.h zconf.h "$zlib/include/")
  done_building zlib "$zlib"
fi

# --- libspng (its configure step breaks without the shared target, so only the static one is built) ---
v=$(source_version libspng-dev); spng=$(prefix_of libspng "$v" 1)
if ! built spng "$spng"; then
  src=$(unpack libspng "$v")
  cmake_build "$src" "$src/b" -DSPNG_SHARED=ON -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF \
    -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$zlib/include"
  emmake make -C "$src/b" -j"$jobs" spng_static >&2
  mkdir -p "$spng/lib" "$spng/include"
  cp "$src/b/libspng_static.a" "$spng/lib/libspng.a"
  cp "$src/spng/spng.h" "$spng/include/"
  done_building spng "$spng"
fi

# --- SDL2 ---
v=$(source_version libsdl2-dev); sdl2=$(prefix_of sdl2 "$v" 1)
if ! built sdl2 "$sdl2"; then
  src=$(unpack libsdl2 "$v")
  cmake_build "$src" "$src/b" -DCMAKE_INSTALL_PREFIX="$sdl2" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF
  emmake make -C "$src/b" -j"$jobs" install >&2
  done_building sdl2 "$sdl2"
fi

# --- FreeType (with our zlib: with zlib off, ftgzip.c still defines zlib's own symbols) ---
v=$(source_version libfreetype-dev); freetype=$(prefix_of freetype "$v" 1)
if ! built freetype "$freetype"; then
  src=$(unpack freetype "$v")
  cmake_build "$src" "$src/b" -DCMAKE_INSTALL_PREFIX="$freetype" -DFT_REQUIRE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$zlib/include"
  emmake make -C "$src/b" -j"$jobs" install >&2
  done_building freetype "$freetype"
fi

# --- SDL2_ttf ---
v=$(source_version libsdl2-ttf-dev); ttf=$(prefix_of sdl2-ttf "$v" 1)
if ! built sdl2_ttf "$ttf"; then
  src=$(unpack libsdl2-ttf "$v")
  cmake_build "$src" "$src/b" -DCMAKE_INSTALL_PREFIX="$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$sdl2/lib/cmake/SDL2" -Dfreetype_DIR="$freetype/lib/cmake/freetype" \
    -DCMAKE_FIND_ROOT_PATH="$sdl2;$freetype;$zlib" \
    -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$zlib/include"
  emmake make -C "$src/b" -j"$jobs" install >&2
  done_building sdl2_ttf "$ttf"
fi

# --- SDL2_mixer (the game's sounds are WAV, which needs no codec library) ---
v=$(source_version libsdl2-mixer-dev); mixer=$(prefix_of sdl2-mixer "$v" 1)
if ! built sdl2_mixer "$mixer"; then
  src=$(unpack libsdl2-mixer "$v")
  cmake_build "$src" "$src/b" -DCMAKE_INSTALL_PREFIX="$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2_DIR="$sdl2/lib/cmake/SDL2" -DCMAKE_FIND_ROOT_PATH="$sdl2"
  emmake make -C "$src/b" -j"$jobs" install >&2
  done_building sdl2_mixer "$mixer"
fi

# --- Bullet: only the three libraries the game links; headers copied with their tree ---
v=$(source_version libbullet-dev); bullet=$(prefix_of bullet "$v" 1)
if ! built bullet "$bullet"; then
  src=$(unpack bullet "$v")
  cmake_build "$src" "$src/b" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  emmake make -C "$src/b" -j"$jobs" BulletDynamics BulletCollision LinearMath >&2
  mkdir -p "$bullet/lib" "$bullet/include/bullet"
  find "$src/b/src" -name 'lib*.a' -exec cp {} "$bullet/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$bullet/include/bullet/" \;)
  done_building bullet "$bullet"
fi

# --- SQLite: single-threaded, no write-ahead log (the browser's file system has no shared memory) ---
v=$(source_version libsqlite3-dev); sqlite=$(prefix_of sqlite3 "$v" 1)
if ! built sqlite3 "$sqlite"; then
  src=$(unpack sqlite3 "$v")
  (cd "$src" && CFLAGS="-O2 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION" emconfigure ./configure \
     --host=wasm32-unknown-emscripten --disable-shared --enable-static --disable-tcl --disable-readline \
     --disable-threadsafe --disable-load-extension BUILD_CC=gcc >&2 &&
   emmake make -j"$jobs" CROSS_BUILDING=yes libsqlite3.la >&2)
  mkdir -p "$sqlite/lib" "$sqlite/include"
  cp "$src/.libs/libsqlite3.a" "$sqlite/lib/"
  cp "$src/sqlite3.h" "$sqlite/include/"
  done_building sqlite3 "$sqlite"
fi

# --- OpenSSL's libcrypto (CROSS_COMPILE= keeps make from calling "ememcc"). The game asks it only
# for PBKDF2 with HMAC-SHA1, random bytes and a wipe (the browser does the TLS), so the protocols,
# the deprecated interfaces and the ciphers and digests nothing here uses are left out: a third of
# the build's time. ---
v=$(source_version libssl-dev); crypto=$(prefix_of libcrypto "$v" 2)
if ! built crypto "$crypto"; then
  src=$(unpack openssl "$v" newest)
  (cd "$src" && emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests \
     no-afalgeng no-ui-console no-secure-memory no-deprecated no-legacy no-module no-autoload-config no-err \
     no-ssl no-tls no-dtls no-sock no-srtp no-ocsp no-ct no-cms no-ts no-srp no-comp no-rfc3779 no-psk no-gost \
     no-cmp no-ssl-trace no-async no-multiblock no-des no-idea no-rc2 no-rc4 no-rc5 no-md4 no-mdc2 no-whirlpool \
     no-cast no-camellia no-seed no-bf no-aria no-sm2 no-sm3 no-sm4 no-chacha no-poly1305 no-siphash no-blake2 \
     no-cmac no-ocb no-siv no-scrypt no-ec no-dh no-dsa >&2 &&
   emmake make -j"$jobs" CROSS_COMPILE= build_generated libcrypto.a >&2)
  mkdir -p "$crypto/lib" "$crypto/include"
  cp "$src/libcrypto.a" "$crypto/lib/"
  cp -r "$src/include/openssl" "$crypto/include/"
  done_building crypto "$crypto"
fi

# --- header-only libraries: Debian's own headers, as the desktop build uses them ---
v="$(source_version libglm-dev)_$(source_version nlohmann-json3-dev)_$(source_version libtinygltf-dev)"
headers=$(prefix_of headers "$v" 1)
if ! built headers "$headers"; then
  mkdir -p "$headers/include"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/tiny_gltf.h "$headers/include/"
  done_building headers "$headers"
fi
