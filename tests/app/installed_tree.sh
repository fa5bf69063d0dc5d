#!/bin/sh
# The installed game runs from wherever its tree is, with the source tree out of reach:
# installs the build into a fresh prefix, moves the prefix, mounts an empty folder over the
# source tree (and the build folder in it) in a private mount namespace, and runs a second of
# the menu there; the log file must hold the run. Exit 77 (skipped) where unprivileged mount namespaces are not allowed.
set -eu
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
"$work/moved/bin/offroad" --version
unshare -rm true 2>/dev/null || { echo "no private mount namespace here: skipped"; exit 77; }
unshare -rm sh -c '
  mount -t tmpfs none "$1" || exit 77
  cd /
  "$2/moved/bin/offroad" --headless --scene Menu --seconds 1 --data-dir "$2/data"
' sh "$source" "$work"
grep -q "info: offroad .* headless, scene Menu" "$work/data/offroad.log"
