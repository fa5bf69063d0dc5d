#!/usr/bin/env bash
# Fetches Debian's source package of libspng (the version the game links against) and unpacks it
# into DIR, for the fuzz build to compile with the fuzzer's instrumentation:
#   fuzz/fetch-libspng.sh build-fuzz/libspng
#   CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DOFFROAD_SPNG_SOURCE="$PWD/build-fuzz/libspng"
# The source lists are made from the machine's own package lists, in a temporary folder that apt
# is pointed at for these calls only: the machine's sources and package lists stay as they are.
set -euo pipefail
dest=${1:?usage: fuzz/fetch-libspng.sh DIR}
if [ -f "$dest/spng/spng.c" ]; then exit 0; fi
command -v dpkg-source >/dev/null || { echo "fetch-libspng: dpkg-source is missing (apt-get install dpkg-dev)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$work/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >> "$work/parts/one-line.list"
done
apt_options=(-q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts"
             -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
apt-get "${apt_options[@]}" update >/dev/null
version=$(dpkg-query -W -f='${source:Version}' libspng-dev 2>/dev/null || true)
(cd "$work/download" && apt-get "${apt_options[@]}" source --download-only "libspng${version:+=$version}")
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
dpkg-source --no-check -x "$work"/download/libspng_*.dsc "$dest" >/dev/null
echo "libspng source in $dest"
