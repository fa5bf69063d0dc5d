#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (open build-web/index.html through a web server,
# e.g. scripts/serve-web.sh): the same sources compiled by Debian's emscripten to WebAssembly with
# WebGL 2, against libraries built from Debian's source packages (scripts/web/build-deps.sh, cached
# outside the clone in ${OFFROAD_WEB_CACHE:-/var/cache/offroad-web}).
#   build-web/index.html, page.js, manifest.webmanifest, service-worker.js, icon.png  the page
#   build-web/offroad.js, offroad.wasm                                               the game
#   build-web/menu.data(.js)    what the title, settings and garage need, loaded before the game starts
#   build-web/levels.data(.js)  the levels' terrain, roads and props, loaded behind the title
# OFFROAD_WEB_JOBS sets the build's parallel jobs (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
jobs=${OFFROAD_WEB_JOBS:-$(nproc)}

scripts/setup.sh --web  # emscripten, Node.js, dpkg-dev (and Chromium for the test), when missing
export NODE_PATH=/usr/share/nodejs  # emcc needs acorn

# The libraries, from the cache or built now.
deps=()
while IFS='=' read -r name prefix; do
  [ -n "$name" ] && deps+=("-DOFFROAD_WEB_${name^^}=$prefix")
done < <(OFFROAD_WEB_JOBS=$jobs scripts/web/build-deps.sh)

mkdir -p "$out"
emcmake cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DOFFROAD_BUILD_TESTS=OFF -DOFFROAD_BUILD_BENCH=OFF \
  -DOFFROAD_THREADS=OFF -DOFFROAD_ASSETS_DIR=/assets "${deps[@]}" >/dev/null
cmake --build "$out/cmake" -j"$jobs" --target offroad
cp "$out/cmake/bin/offroad.js" "$out/cmake/bin/offroad.wasm" "$out/"

# The data, in two packages: what the first screens need, and the levels (fetched behind the title).
packager=(python3 /usr/share/emscripten/tools/file_packager.py)
level_files=()
menu_files=()
for entry in assets/*; do
  name=${entry#assets/}
  case $name in
    levels|terrain) level_files+=(--preload "$entry@/assets/$name") ;;
    models)
      for model in assets/models/*; do
        case ${model#assets/models/} in
          Level*) level_files+=(--preload "$model@/assets/models/${model#assets/models/}") ;;
          *) menu_files+=(--preload "$model@/assets/models/${model#assets/models/}") ;;
        esac
      done ;;
    *) menu_files+=(--preload "$entry@/assets/$name") ;;
  esac
done
(cd "$out" && "${packager[@]}" menu.data "${menu_files[@]/#assets/$root/assets}" --js-output=menu.data.js --no-node >/dev/null)
(cd "$out" && "${packager[@]}" levels.data "${level_files[@]/#assets/$root/assets}" --js-output=levels.data.js --no-node >/dev/null)

cp web/index.html web/page.js web/manifest.webmanifest web/service-worker.js "$out/"
cp assets/textures/icon.png "$out/icon.png" 2>/dev/null || convert -size 192x192 xc:'#3a7d2c' "$out/icon.png"
# The service worker's cache is named by the build's contents, so a new build replaces the old one.
stamp=$(cat "$out"/offroad.wasm "$out"/offroad.js "$out"/*.data "$out"/page.js "$out"/index.html | sha256sum | cut -c1-16)
sed -i "s/@BUILD@/$stamp/" "$out/service-worker.js"

size() { stat -c %s "$1"; }
gz() { gzip -9c "$1" | wc -c; }
echo "build-web: build-web/ ready"
for f in offroad.wasm offroad.js menu.data levels.data; do
  printf '  %-12s %9d bytes, %9d gzipped\n' "$f" "$(size "$out/$f")" "$(gz "$out/$f")"
done
