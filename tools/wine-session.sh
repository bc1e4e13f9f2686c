#!/usr/bin/env bash
# Runs Windows programs under Wine on a private Xvfb display, with one prefix and one persistent
# wineserver shared by every test of a run.
#
#   wine-session.sh start [HOLDER ARGS]
#                                  make the prefix (once) and start Xvfb + wineserver; with a program
#                                  that joins the desktop and never ends, also keep Wine's desktop up
#   wine-session.sh stop           stop both
#   wine-session.sh exec PROG ARGS run PROG under wine64 on the session's display (starts it if needed)
#   wine-session.sh env            print the variables to use the session from a shell
#
# State lives in $QUENDRIX_WINE_DIR (default: build/wine of this checkout), never in $HOME.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
state=${QUENDRIX_WINE_DIR:-$here/../build/wine}
mkdir -p "$state"
state=$(cd "$state" && pwd)

export WINEPREFIX=$state/prefix
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

screen=${QUENDRIX_SCREEN:-1366x768x24}

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

start_locked() {
  if ! alive "$state/xvfb.pid"; then
    rm -f "$state/display"
    # -displayfd picks a free display number and tells us which one.
    setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -ac \
      3>"$state/display" 9>&- </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 1 100); do
      [ -s "$state/display" ] && break
      sleep 0.05
    done
    [ -s "$state/display" ] || { echo "wine-session: Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
  fi
  export DISPLAY=:$(tr -dc 0-9 <"$state/display")
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot -i 9>&- </dev/null >"$state/wineboot.log" 2>&1 || true
  fi
  # A persistent wineserver keeps later starts near one second.
  setsid "$wineserver" -p 9>&- </dev/null >/dev/null 2>&1 || true
  # The first program of a session starts Wine's services, which inherit its output and outlive it: a
  # test run by CTest would then never see its output pipe close. Start them here, detached, with a
  # program that links Wine's dialog font (Tahoma, no CJK glyphs) to a CJK font, so that message boxes
  # and the folder browser show Chinese text instead of boxes.
  if [ ! -f "$state/services" ]; then
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f 9>&- </dev/null >/dev/null 2>&1 || true
    # The skin is laid out for 微软雅黑, which no Linux machine has. Noto Sans CJK SC stands in for it: its
    # real bold face keeps Chinese glyphs one em wide, where the synthetic bold of a font without one is
    # wider and would wrap the labels.
    LC_ALL=C.UTF-8 "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '微软雅黑' \
      /d 'Noto Sans CJK SC' /f 9>&- </dev/null >/dev/null 2>&1 || true
    # Xvfb runs no window manager: with managed windows Wine waits two seconds at every hide for a
    # manager that never answers.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f 9>&- </dev/null >/dev/null 2>&1 || true
    # A program that crashes ends at once, so its test fails at once: with no debugger to start, Wine
    # does not wait in winedbg until the test's time runs out.
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
      9>&- </dev/null >/dev/null 2>&1 || true
    touch "$state/services"
  fi
}

case ${1:-} in
  start)
    shift
    ( flock 9
      start_locked
      # Wine's desktop process (explorer.exe /desktop) ends a few seconds after its last program and is
      # started again by the next one, inheriting that program's output: a test whose program started it
      # would wait for the pipe until the desktop ended, or its time ran out. A program that holds the
      # desktop for the whole session, started here detached, starts it once, with no test's output.
      if [ $# -gt 0 ] && ! alive "$state/holder.pid"; then
        setsid "$wine" "$@" 9>&- </dev/null >/dev/null 2>&1 &
        echo $! >"$state/holder.pid"
      fi
    ) 9>"$state/lock"
    ;;
  stop)
    ( flock 9
      "$wineserver" -k 2>/dev/null || true
      if alive "$state/xvfb.pid"; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
      rm -f "$state/xvfb.pid" "$state/display" "$state/services" "$state/holder.pid"
    ) 9>"$state/lock"
    ;;
  env)
    ( flock 9; start_locked ) 9>"$state/lock"
    echo "export WINEPREFIX='$WINEPREFIX' WINEARCH=win64 WINEDEBUG='$WINEDEBUG' WINEDLLOVERRIDES='$WINEDLLOVERRIDES' DISPLAY=:$(tr -dc 0-9 <"$state/display")"
    ;;
  exec)
    shift
    ( flock 9; start_locked ) 9>"$state/lock"
    export DISPLAY=:$(tr -dc 0-9 <"$state/display")
    # The first program that opens a window makes Wine start explorer.exe /desktop, which inherits the
    # program's output and outlives it; a caller reading that output (CTest) would then wait for the
    # desktop to end. So the program writes to files, passed on when it ends.
    out=$(mktemp) err=$(mktemp)
    "$wine" "$@" </dev/null >"$out" 2>"$err" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null; cat "$out"; cat "$err" >&2; rm -f "$out" "$err"; exit 143' TERM INT
    rc=0
    wait "$pid" || rc=$?
    cat "$out"
    cat "$err" >&2
    rm -f "$out" "$err"
    exit "$rc"
    ;;
  *)
    echo "usage: $0 start|stop|env|exec PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac
