#!/usr/bin/env bash
# Starts Quendrix.exe under Wine. With DISPLAY set it opens on that display; without one it runs on a
# private Xvfb, saves a screenshot of the open window to build/screenshot.png and ends the program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
build=$here/../build
if [ -n "${DISPLAY:-}" ]; then
  export QUENDRIX_WINE_DIR=$build/wine-display
  mkdir -p "$QUENDRIX_WINE_DIR"
  export WINEPREFIX=$QUENDRIX_WINE_DIR/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] || /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
  exec /usr/lib/wine/wine64 "$exe"
fi
eval "$("$here/wine-session.sh" env)"
/usr/lib/wine/wine64 "$exe" &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --name '^Quendrix$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "Quendrix did not open a window" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
sleep 1.5  # the opening animation and the folder lookup
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Quendrix$' | head -n 1)")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$build/screenshot.png"
echo "No DISPLAY: ran on a private Xvfb; screenshot of the window saved to build/screenshot.png"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
"$here/wine-session.sh" stop
