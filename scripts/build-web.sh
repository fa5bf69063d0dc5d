#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (open build-web/index.html through a web server,
# e.g. scripts/serve-web.sh): the same sources compiled by Debian's emscripten to WebAssembly with
# WebGL 2, against libraries built from Debian's source packages (scripts/web/build-deps.sh, cached
# outside the clone in ${OFFROAD_WEB_CACHE:-/var/cache/offroad-web}).
#   build-web/index.html, page.js, manifest.webmanifest, service-worker.js, icon.png  the page
#   build-web/packages.js       the levels' own packages and their files
#   build-web/offroad.js, offroad.wasm                                               the game
#   build-web/menu.data(.js)     what the title, settings and garage need, loaded before the game starts
#   build-web/levels.data(.js)   what every level needs (the level files), fetched behind the title
#   build-web/Level07.data(.js)  one level's own terrain, road and props, fetched when it is chosen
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

# The data in packages: what the first screens need (loaded before the game starts), what every
# level needs (the level files, fetched behind the title), and each level's own terrain, road and
# props, named by the level's prefix (Level07.data), fetched when that level is chosen.
packager=(python3 /usr/share/emscripten/tools/file_packager.py)
rm -f "$out"/*.data "$out"/*.data.js
menu_files=()
level_files=()
declare -A own_files=()
for entry in assets/*; do
  name=${entry#assets/}
  case $name in
    levels) level_files+=(--preload "$root/$entry@/assets/$name") ;;
    terrain|models)
      for file in "$entry"/*; do
        base=${file##*/}
        if [[ $base =~ ^(Level[0-9][0-9])[_.] ]]; then
          own_files[${BASH_REMATCH[1]}]+=" --preload $root/$file@/assets/$name/$base"
        elif [ "$name" = terrain ]; then
          level_files+=(--preload "$root/$file@/assets/$name/$base")
        else
          menu_files+=(--preload "$root/$file@/assets/$name/$base")
        fi
      done ;;
    *) menu_files+=(--preload "$root/$entry@/assets/$name") ;;
  esac
done
pack() {  # NAME FILES...: NAME.data and its loader NAME.data.js
  local name=$1
  shift
  (cd "$out" && "${packager[@]}" "$name.data" "$@" --js-output="$name.data.js" --no-node >/dev/null)
}
pack menu "${menu_files[@]}"
pack levels "${level_files[@]}"
# The levels' own packages, and the list of their files for the page (a level's data names the
# files of every level: the scene's load takes those still to come as there).
{
  echo "// Written by scripts/build-web.sh: each package fetched when the game asks for it, and its files."
  echo "window.offroadPackageFiles = {"
  for level in $(printf '%s\n' "${!own_files[@]}" | sort); do
    # shellcheck disable=SC2086  # the list is words of paths without spaces (the assets' names)
    pack "$level" ${own_files[$level]}
    printf '  "%s": [' "$level"
    for word in ${own_files[$level]}; do
      [ "$word" = --preload ] || printf '"%s", ' "${word#*@/assets/}"
    done
    echo "],"
  done
  echo "};"
} > "$out/packages.js"

cp web/index.html web/page.js web/manifest.webmanifest web/service-worker.js "$out/"
cp assets/textures/icon.png "$out/icon.png" 2>/dev/null || convert -size 192x192 xc:'#3a7d2c' "$out/icon.png"
# The service worker's cache is named by the build's contents, so a new build replaces the old one.
stamp=$(cat "$out"/offroad.wasm "$out"/offroad.js "$out"/*.data "$out"/packages.js "$out"/page.js "$out"/index.html | sha256sum | cut -c1-16)
sed -i "s/@BUILD@/$stamp/" "$out/service-worker.js"

size() { stat -c %s "$1"; }
gz() { gzip -9c "$1" | wc -c; }
echo "build-web: build-web/ ready"
for f in offroad.wasm offroad.js menu.data levels.data Level01.data; do
  printf '  %-12s %9d bytes, %9d gzipped\n' "$f" "$(size "$out/$f")" "$(gz "$out/$f")"
done
own=$(cat "$out"/Level[0-9][0-9].data | wc -c)
printf '  %-12s %9d bytes, %9d gzipped (%d levels)\n' "LevelNN.data" "$own" "$(cat "$out"/Level[0-9][0-9].data | gzip -9c | wc -c)" \
  "$(ls "$out"/Level[0-9][0-9].data | wc -l)"
