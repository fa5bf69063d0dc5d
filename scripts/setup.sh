#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop app need; with --web, the ones
# the browser build and its test need instead (Debian's emscripten, Chromium, Node.js and npm, and
# dpkg-dev to unpack the libraries' source packages).
# Idempotent: prints nothing and changes nothing when every package is there.
set -euo pipefail

# Installs the given packages (none: does nothing), as root or through sudo. The front end is
# set past sudo, which would drop it from the environment.
install_packages() {
  [ $# -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing $*" >&2
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

missing=()

if [ "${1:-}" = "--web" ]; then
  # Asked by command, not by package: a Node.js from elsewhere that has npm and node is kept.
  for need in emcc:emscripten chromium:chromium node:nodejs npm:npm dpkg-source:dpkg-dev python3:python3; do
    command -v "${need%%:*}" >/dev/null || missing+=("${need#*:}")
  done
  install_packages "${missing[@]}"
  exit 0
fi

packages=(
  cmake g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core libbullet-dev
  libcurl4-openssl-dev libspng-dev nlohmann-json3-dev libsqlite3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the renderer: OpenGL ES 3 and EGL on Mesa (llvmpipe when there is no GPU), maths, glTF
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglm-dev libtinygltf-dev
  # test-only: an independent Rijndael, libFuzzer and sanitizers, a display for the window tests
  libmcrypt-dev clang libclang-rt-14-dev xvfb xdotool imagemagick python3
  # listening to a level: scripts/listen_level.py measures the recorded sound
  sox
)

for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
install_packages "${missing[@]}"
