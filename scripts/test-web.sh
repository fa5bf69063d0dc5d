#!/usr/bin/env bash
# Plays the web game (build-web/, made by scripts/build-web.sh) in Debian's headless Chromium as a
# 2400 x 1080 landscape phone with touch (scripts/web/browser-test.mjs). puppeteer-core, which
# drives the system's Chromium and never downloads a browser, is installed from npm once into
# ${OFFROAD_WEB_CACHE:-/var/cache/offroad-web}. Screenshots go to ${OFFROAD_WEB_SHOTS:-build-web/shots}.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${OFFROAD_WEB_CACHE:-/var/cache/offroad-web}
[ -f build-web/offroad.wasm ] || { echo "test-web: no build-web/offroad.wasm; run scripts/build-web.sh first" >&2; exit 1; }
scripts/setup.sh --web  # Chromium, Node.js and npm, when missing
puppeteer_version=22.15.0
driver="$cache/node-puppeteer-core-$puppeteer_version"
if [ ! -f "$driver/.installed" ]; then
  rm -rf "$driver"
  mkdir -p "$driver"
  # PUPPETEER_SKIP_DOWNLOAD: puppeteer-core never fetches a browser; said for certainty.
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent "puppeteer-core@$puppeteer_version" >&2)
  touch "$driver/.installed"
fi
# Under reap-all.py, which waits for every browser process: their time counts where the test's does.
OFFROAD_PUPPETEER_DIR=$driver exec python3 scripts/web/reap-all.py \
  node scripts/web/browser-test.mjs build-web "${OFFROAD_WEB_SHOTS:-build-web/shots}"
