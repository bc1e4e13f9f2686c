# What the end-to-end scenarios share: the Wine session, the program started and ended, real input,
# screenshots against references, the exit road watched frame by frame, and game folders on disk.
# Sourced by e2e.sh, which sets `scenario` and `here`.
eval "$("$here/../../tools/wine-session.sh" env)"
wine=/usr/lib/wine/wine64
assets=$QUENDRIX_SOURCE_DIR/assets
mkdir -p "$ARTIFACTS"
# A folder name outside code page 1252 on purpose: paths travel as UTF-16 from the registry to the files.
work=$(mktemp -d /tmp/quendrix-e2e-英雄联盟.XXXXXX)
app_pid=""

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  "$wine" reg delete 'HKCU\Software\Tencent\LOL' /f >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL [$scenario]: $*" >&2; exit 1; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }
probe() { "$wine" "$PROBE_EXE" "$@" | tr -d '\r'; }

# The main window's controls, from its own form: for each, NAME_ID, NAME_BOX (the part inside the window
# as left,top,width,height) and NAME_X, NAME_Y (that part's centre). See probe.cpp for the names.
controls=$(probe controls) || fail "the probe could not read the form"
eval "$controls"
NO_FOLDER='目录获取失败，请手动选择游戏目录'
TITLE='Tavrel怀旧界面UI'

set_registry_folder() {  # through a .reg file: a trailing backslash would escape reg.exe's closing quote
  local value=${1//\\/\\\\}
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tencent\\LOL]\r\n"InstallPath"="%s"\r\n' \
    "$value" | iconv -f UTF-8 -t UTF-16 >"$work/folder.reg"
  "$wine" regedit /S "$(winpath "$work/folder.reg")" >/dev/null 2>&1
  rm -f "$work/folder.reg"
}
clear_registry() { "$wine" reg delete 'HKCU\Software\Tencent\LOL' /f >/dev/null 2>&1 || true; }

start_app() {
  (cd "$work" && exec "$wine" "$QUENDRIX_EXE") &
  app_pid=$!
  read -r win_x win_y win_w win_h topmost visible iconic caption < <(probe window 15000) ||
    fail "no window appeared"
}

wait_app_exit() {  # wait_app_exit SECONDS -> sets app_rc
  local deadline=$((SECONDS + $1))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not exit within $1 s"
    sleep 0.05
  done
  set +e; wait "$app_pid"; app_rc=$?; set -e
  app_pid=""
}

# Moves the pointer to screen point X, Y and returns once it is there. Not `mousemove --sync`: this
# xdotool waits about 15 s for a motion event that never comes when the pointer is there already.
pointer_to() {
  xdotool mousemove "$1" "$2"
  local X Y
  for _ in $(seq 1 100); do
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
    [ "$X $Y" = "$1 $2" ] && return 0
    sleep 0.02
  done
  fail "the pointer did not reach $1, $2"
}

click() {  # click X Y, in window coordinates: real pointer motion and button events
  pointer_to $((win_x + $1)) $((win_y + $2))
  xdotool click 1
}

click_on() {  # click_on NAME: a click at the centre of the control's part inside the window
  local x=${1}_X y=${1}_Y
  click "${!x}" "${!y}"
}

press_escape() {
  local wid
  wid=$(xdotool search --onlyvisible --name '^Quendrix$' | head -n 1)
  [ -n "$wid" ] || fail "no X window named Quendrix"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key Escape
}

screenshot() { import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$ARTIFACTS/$1"; }

# The pointer away from the window: a control under it would show its mouse-over face.
pointer_away() { pointer_to 0 0; }

# What moves on its own and is not compared: the animated picture in the title bar's corner, a ring
# around the still title picture drawn over its middle. No caret shows: nothing gives the folder field
# the focus before a screenshot.
IFS=, read -r ax ay aw ah <<<"$TITLE_ANIMATION_BOX"
IFS=, read -r px py pw ph <<<"$TITLE_PICTURE_BOX"
ANIMATION_MASKS=(  # above, below, left of and right of the still picture
  "$ax,$ay,$aw,$((py - ay))" "$ax,$((py + ph)),$aw,$((ay + ah - py - ph))"
  "$ax,$py,$((px - ax)),$ph" "$((px + pw)),$py,$((ax + aw - px - pw)),$ph"
)

# check_picture SHOT [REFERENCE]: the screenshot SHOT against tests/e2e/reference/REFERENCE (by default
# of the same name). With QUENDRIX_REFRESH_REFERENCE=1 a screenshot of the reference's own name becomes
# the reference instead: look at it before committing it.
check_picture() {
  local name=${2:-$1}
  if [ "${QUENDRIX_REFRESH_REFERENCE:-}" = 1 ] && [ "$1" = "$name" ]; then
    cp "$ARTIFACTS/$1" "$here/reference/$name"
    echo "reference refreshed: $here/reference/$name"
    return
  fi
  "$here/compare_picture.sh" "$ARTIFACTS/$1" "$here/reference/$name" "$ARTIFACTS/${1%.png}.diff.png" \
    "${ANIMATION_MASKS[@]}" || fail "$1 differs from the reference $name"
}

# The window's size and its region's, both the whole window once it is shown.
check_whole_window() {
  local width height shown minimised
  read -r _ _ width height _ shown minimised _ < <(probe window 1000)
  [ "$shown $minimised" = "1 0" ] || fail "$1: visible $shown, minimised $minimised"
  [ "${width}x$height" = 387x262 ] || fail "$1: window ${width}x$height"
  [ "$(probe region)" = "387 262" ] || fail "$1: region $(probe region)"
}

# field_refuses WHAT KEYS...: the keys reach the focused folder field and leave its text as it was.
field_refuses() {
  local what=$1
  shift
  xdotool key --delay 30 "$@"
  sleep 0.2
  local now
  now=$(probe text $FOLDER_FIELD_ID)
  [ "$now" = "$NO_FOLDER" ] || refused_wrong+=("$what: '$now'")
}

# The exit road, as the probe watches it. watch_window X Y starts the watch (before or after the program);
# each next_sight reads the next change it saw into visible, layered, light (of the screen at window point
# X, Y) and field, and fails once the window is gone.
watch_window() {
  exec {sights}< <(exec "$wine" "$PROBE_EXE" watch $FOLDER_FIELD_ID "$1" "$2" 20000)
  watcher_pid=$!
}
next_sight() {
  local line
  IFS= read -r -t 30 -u "$sights" line || fail "the watch ended before the window went"
  [ "$line" != gone ] || return 1
  read -r visible layered light field <<<"$line"
  echo "seen: $line" >&2  # shown when the scenario fails
}
# Clicks and keys through one running xdotool, which acts on each line as it arrives: what is sent lands
# within the frame of an animation that the watch has just seen, not a process start later.
start_clicker() {
  exec {clicker}> >(exec xdotool -)
  clicker_pid=$!
}
send() { echo "$*" >&"$clicker"; }
stop_exit_watch() {
  if [ -n "${clicker:-}" ]; then
    exec {clicker}>&-
    # Left to finish what it was sent: killed between a press and its release, it would leave the key
    # held down in the X server, and the next program would get it.
    for _ in $(seq 1 100); do
      kill -0 "$clicker_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$clicker_pid" 2>/dev/null || true
  fi
  [ -z "${watcher_pid:-}" ] || kill "$watcher_pid" 2>/dev/null || true
}
# Where the window opens: centred on the session's screen, as the window scenario checks.
WINDOW_X=489
WINDOW_Y=253
# A point near the exit button's lower left corner: the opening draws it in its last three frames and
# the closing in its first three, one frame more each than the button's middle. Where a frame is fully
# transparent, a click falls through the window.
IFS=, read -r ex ey ew eh <<<"$EXIT_BUTTON_BOX"
EXIT_POINT=($((ex + 2)) $((ey + eh - 3)))
MIDDLE_POINT=("$WINDOW_SKIN_X" "$WINDOW_SKIN_Y")  # the window's centre: drawn in every frame that draws anything

# A copy of the program in a folder of its own, since the program works in its own folder: there it
# can be seen to write nothing. Beside it, a game folder with the stock list.
own_program_folder() {
  mkdir "$work/program"
  cp "$QUENDRIX_EXE" "$work/program/"
  QUENDRIX_EXE=$work/program/$(basename "$QUENDRIX_EXE")
}
program_only() {  # the program's folder holds the program alone
  local program
  program=$(ls -A "$work/program")
  [ "$program" = "$(basename "$QUENDRIX_EXE")" ] || fail "the program's folder holds:" $program
}
program_and_game_folder() {
  own_program_folder
  make_game_folder
  set_registry_folder "$(winpath "$work/game")"
}

# Nothing written: the program's folder holds the program alone, the game folder its list as it was.
check_nothing_written() {
  local game
  program_only
  game=$(ls -A "$work/game/Game")
  [ "$game" = ClientZips.txt ] || fail "the game folder holds:" $game
  cmp -s "$assets/stock_archive_list.txt" "$work/game/Game/ClientZips.txt" || fail "the list was changed"
}

# Starts the program beside a game folder and waits until its start-up has filled the folder field.
start_on_game_folder() {
  program_and_game_folder
  start_app
  wait_for_game_folder
}

# Watches the idle window at point X, Y and clicks the exit button; returns once the closing's first
# frame shows, with plain_light the light at that point before it and first_faded that frame's.
click_exit_and_see_the_fading() {
  watch_window "$1" "$2"
  start_clicker
  send "mousemove $((win_x + EXIT_POINT[0])) $((win_y + EXIT_POINT[1]))"
  plain_light=""
  while next_sight; do
    if [ "$layered" = 0 ]; then
      # The click once the watch has seen the idle window.
      [ -n "$plain_light" ] || send "mousedown 1 mouseup 1"
      plain_light=$light
    elif [ "$visible" = 1 ] && [ -n "$plain_light" ] && [ "$light" -gt 0 ] && [ "$light" -lt "$plain_light" ]; then
      first_faded=$light
      return 0
    fi
  done
  fail "the window went without fading"
}

make_game_folder() {  # a game folder with the stock list
  mkdir -p "$work/game/Game"
  cp "$assets/stock_archive_list.txt" "$work/game/Game/ClientZips.txt"
}

start_with_game_folder() {  # the game folder in the registry; returns once the field shows it
  make_game_folder
  set_registry_folder "$(winpath "$work/game")"
  start_app
  wait_for_game_folder
}
wait_for_game_folder() {
  probe wait-text $FOLDER_FIELD_ID "$(winpath "$work/game")" 10000 || fail "field: '$(probe text $FOLDER_FIELD_ID)'"
}

# Clicks 修改 and checks both files, then 还原 and checks them again.
modify_then_restore() {
  click_on MODIFY_BUTTON
  for _ in $(seq 1 100); do [ -f "$work/game/Game/Quendrix.Zip" ] && break; sleep 0.05; done
  cmp "$work/game/Game/Quendrix.Zip" "$assets/interface_archive.zip" || fail "archive differs"
  { cat "$assets/stock_archive_list.txt"; printf 'Quendrix.Zip'; } | cmp - "$work/game/Game/ClientZips.txt" ||
    fail "list after Modify"
  click_on RESTORE_BUTTON
  for _ in $(seq 1 100); do [ -f "$work/game/Game/Quendrix.Zip" ] || break; sleep 0.05; done
  [ ! -e "$work/game/Game/Quendrix.Zip" ] || fail "archive not removed"
  cmp "$assets/stock_archive_list.txt" "$work/game/Game/ClientZips.txt" || fail "list after Restore"
}
