#!/usr/bin/env bash
# Starts Quendrix.exe under Wine. With DISPLAY set it opens on that display; without one it runs on a
# private Xvfb, saves a screenshot of the open window to build/screenshot.png and ends the program.
#
#   run.sh QUENDRIX_EXE PROBE_EXE     PROBE_EXE (the end-to-end tests' probe) tells when the window is ready
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
probe=$(realpath "$2")
build=$here/../build
if [ -n "${DISPLAY:-}" ]; then
  export QUENDRIX_WINE_DIR=$build/wine-display
  mkdir -p "$QUENDRIX_WINE_DIR"
  export WINEPREFIX=$QUENDRIX_WINE_DIR/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] || /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
  exec /usr/lib/wine/wine64 "$exe"
fi

pid=""
# On every way out, a failed step included: Quendrix ends and the private session stops.
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  "$here/wine-session.sh" stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

eval "$("$here/wine-session.sh" env)"
/usr/lib/wine/wine64 "$exe" &
pid=$!
# The folder field is filled once the opening animation and the folder lookup are over. Its id comes from
# the window's own form, as the end-to-end tests take it.
eval "$(/usr/lib/wine/wine64 "$probe" controls | tr -d '\r')"
if ! /usr/lib/wine/wine64 "$probe" wait-filled "$FOLDER_FIELD_ID" 15000 >/dev/null; then
  echo "Quendrix did not open its window" >&2
  exit 1
fi
sleep 0.2  # a few of the window's 20 ms repaints, so that the field's text is drawn
# Looked up now: the switch out of the layered window during the opening gave it a new X window.
win=$(xdotool search --onlyvisible --name '^Quendrix$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$build/screenshot.png"
echo "No DISPLAY: ran on a private Xvfb; screenshot of the window saved to build/screenshot.png"
