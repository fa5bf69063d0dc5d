#!/usr/bin/env bash
# Serves the web game (build-web/, from scripts/build-web.sh) and opens it in the desktop's browser.
#   scripts/serve-web.sh            on http://127.0.0.1:8080/ (this machine only)
#   scripts/serve-web.sh --lan      on every address of this machine, for a phone on the same network
# PORT sets the port. A browser allows the service worker (offline play) and, on some phones, the
# motion sensors only on https or on 127.0.0.1: over http://<this machine's address> the game plays
# but does not install for offline use.
set -euo pipefail
cd "$(dirname "$0")/../build-web" 2>/dev/null || { echo "serve-web: no build-web/; run scripts/build-web.sh first" >&2; exit 1; }
port=${PORT:-8080}
bind=127.0.0.1
if [ "${1:-}" = "--lan" ]; then
  bind=0.0.0.0
  for address in $(hostname -I 2>/dev/null); do echo "serve-web: on the phone, open http://$address:$port/"; done
fi
echo "serve-web: http://127.0.0.1:$port/ (Ctrl+C stops it)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
  (sleep 1; xdg-open "http://127.0.0.1:$port/" >/dev/null 2>&1 || true) &
fi
exec python3 -m http.server "$port" --bind "$bind"
