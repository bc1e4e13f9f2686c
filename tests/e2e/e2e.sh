#!/usr/bin/env bash
# End-to-end scenarios: Quendrix.exe under Wine on Xvfb, driven with real X input (xdotool), checked
# through what the window shows (probe.exe), the files on disk, exit codes and screenshots.
#
#   e2e.sh SCENARIO    with QUENDRIX_EXE, PROBE_EXE, QUENDRIX_SOURCE_DIR and ARTIFACTS set
set -euo pipefail

scenario=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=support.sh
. "$here/support.sh"

case $scenario in
  window)
    clear_registry
    own_program_folder
    # A game folder where the no-folder text leads when it is taken as a folder beside the program: a
    # Modify that did not refuse would write there.
    refused_game=$work/program/$NO_FOLDER/Game
    mkdir -p "$refused_game"
    cp "$assets/stock_archive_list.txt" "$refused_game/ClientZips.txt"
    pointer_away
    start_app
    [ "$win_x $win_y $win_w $win_h" = "$WINDOW_X $WINDOW_Y 387 262" ] || fail "window at $win_x $win_y ${win_w}x$win_h"
    [ "$topmost" = 1 ] || fail "not topmost"
    [ "$caption" = Quendrix ] || fail "caption '$caption'"
    probe wait-text $FOLDER_FIELD_ID "$NO_FOLDER" 10000 || fail "folder field: '$(probe text $FOLDER_FIELD_ID)'"
    sleep 0.3
    screenshot main_window.png
    check_picture main_window.png
    # The folder field is read-only for the user: keys and paste arrive and change nothing.
    probe set-clipboard 'D:\Games\LOL' || fail "could not fill the clipboard"
    click_on FOLDER_FIELD
    refused_wrong=()
    field_refuses typing a b c
    field_refuses Backspace End BackSpace
    field_refuses Delete Home Delete
    field_refuses paste ctrl+v
    [ ${#refused_wrong[@]} -eq 0 ] || fail "the folder field took input: ${refused_wrong[*]}"
    # Modify without a folder: only the notice, for three seconds.
    click_on MODIFY_BUTTON
    probe wait-text $TITLE_LABEL_ID '请先选择游戏目录' 2000 || fail "no notice: '$(probe text $TITLE_LABEL_ID)'"
    start=$(date +%s%N)
    probe wait-text $TITLE_LABEL_ID "$TITLE" 6000 || fail "title did not come back"
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$elapsed" -ge 2000 ] || fail "notice lasted only ${elapsed} ms after it was seen"
    [ "$(ls -A "$refused_game")" = ClientZips.txt ] || fail "files appeared: $(ls -A "$refused_game")"
    cmp -s "$assets/stock_archive_list.txt" "$refused_game/ClientZips.txt" || fail "the list was changed"
    press_escape
    wait_app_exit 5
    [ "$app_rc" = 0 ] || fail "Esc: exit code $app_rc"
    ;;
  install)
    start_with_game_folder
    modify_then_restore
    [ "$(ls -A "$work/game/Game" | wc -l)" = 1 ] || fail "stray files: $(ls -A "$work/game/Game")"
    click_on EXIT_BUTTON  # the closing animation, then exit 0
    wait_app_exit 10
    [ "$app_rc" = 0 ] || fail "exit button: exit code $app_rc"
    ;;
  drive-root)
    # The game at the root of a drive: the field ends in a backslash, the paths hold two in a row.
    make_game_folder
    drive=$WINEPREFIX/dosdevices/q:
    rm -f "$drive"
    ln -s "$work/game" "$drive"
    trap 'rm -f "$drive"; cleanup' EXIT
    set_registry_folder 'Q:\'
    start_app
    probe wait-text $FOLDER_FIELD_ID 'Q:\' 10000 || fail "field: '$(probe text $FOLDER_FIELD_ID)'"
    modify_then_restore
    ;;
  minimise)
    clear_registry
    start_app
    probe wait-text $FOLDER_FIELD_ID "$NO_FOLDER" 10000 || fail "start-up did not finish"
    click_on MINIMISE_BUTTON
    for _ in $(seq 1 50); do
      read -r _ _ _ _ _ _ iconic _ < <(probe window 1000)
      [ "$iconic" = 1 ] && break
      sleep 0.1
    done
    [ "$iconic" = 1 ] || fail "not minimised"
    pointer_away
    probe restore || fail "not restored"
    check_whole_window "restored"
    ;;
  minimise-during-show)
    # Minimised the way the taskbar does it, inside the opening animation; the start-up's own show at
    # its end brings the window back.
    clear_registry
    pointer_away
    probe minimise-at-show $FOLDER_FIELD_ID 15000 >"$work/at-minimise" &
    minimiser=$!
    (cd "$work" && exec "$wine" "$QUENDRIX_EXE") &
    app_pid=$!
    wait "$minimiser" || fail "the window was not minimised"
    field=$(tr -d '\r' <"$work/at-minimise")
    [ -z "$field" ] || fail "minimised only after the start-up had filled the field: '$field'"
    probe wait-text $FOLDER_FIELD_ID "$NO_FOLDER" 10000 || fail "start-up did not finish"
    read -r _ _ _ _ _ _ iconic _ < <(probe window 1000)
    [ "$iconic" = 0 ] || probe restore || fail "not restored"
    read -r win_x win_y win_w win_h _ < <(probe window 1000)
    sleep 0.3
    check_whole_window "after the start-up"
    screenshot restored_window.png
    check_picture restored_window.png main_window.png
    ;;
  escape-during-show)
    clear_registry
    (cd "$work" && exec "$wine" "$QUENDRIX_EXE") &
    app_pid=$!
    # Esc as soon as the window shows: inside the opening animation, before the field is filled.
    for _ in $(seq 1 1000); do
      wid=$(xdotool search --onlyvisible --name '^Quendrix$' 2>/dev/null | head -n 1 || true)
      [ -n "$wid" ] && break
      sleep 0.01
    done
    [ -n "$wid" ] || fail "no window"
    xdotool windowfocus "$wid" 2>/dev/null || true
    xdotool key Escape
    field=$(probe text $FOLDER_FIELD_ID || true)
    [ -z "$field" ] || fail "Esc came after the start-up had filled the field: '$field'"
    wait_app_exit 10
    [ "$app_rc" = 0 ] || fail "exit code $app_rc"
    ;;
  exit)
    # The exit button: the window fades out to nothing, is hidden, and only then does the program end.
    start_on_game_folder
    trap 'stop_exit_watch; cleanup' EXIT
    click_exit_and_see_the_fading "${MIDDLE_POINT[@]}"
    faded=("$first_faded") last_shown=$first_faded hidden=0
    while next_sight; do
      if [ "$visible" = 1 ]; then
        last_shown=$light
        if [ "$layered" = 1 ] && [ "$light" -gt 0 ] && [ "$light" -lt "$plain_light" ]; then faded+=("$light"); fi
      else
        hidden=1
      fi
    done
    [ "$(printf '%s\n' "${faded[@]}" | sort -u | wc -l)" -ge 3 ] || fail "not fading: ${faded[*]} of $plain_light"
    [ "$last_shown" = 0 ] || fail "the window went before it had faded out (last seen at $last_shown)"
    [ "$hidden" = 1 ] || fail "the window was not hidden before the program ended"
    wait_app_exit 10
    [ "$app_rc" = 0 ] || fail "exit code $app_rc"
    check_nothing_written
    ;;
  exit-twice)
    # The exit button again while the window fades: a second closing starts over from the full picture,
    # plays to its end and ends the program; the first never resumes.
    start_on_game_folder
    trap 'stop_exit_watch; cleanup' EXIT
    click_exit_and_see_the_fading "${EXIT_POINT[@]}"
    # The second click once the closing has moved past its first frame: a second closing begun right
    # after that frame would draw the very same picture and could not be told apart.
    next_sight || fail "the window went after one frame"
    [ "$visible $layered" = "1 1" ] && [ "$light" != "$first_faded" ] || fail "not fading: $light after $first_faded"
    send "mousedown 1 mouseup 1"
    shown=("$first_faded" "$light")
    while next_sight; do
      if [ "$visible" = 1 ] && [ "$layered" = 1 ]; then shown+=("$light"); fi
    done
    # The first frame of a closing, seen again after other frames: the second closing began.
    again=0 moved_on=0
    for frame_light in "${shown[@]:1}"; do
      if [ "$frame_light" != "$first_faded" ]; then
        moved_on=1
      elif [ $moved_on = 1 ]; then
        again=1
      fi
    done
    [ "$again" = 1 ] || fail "no second closing: ${shown[*]}"
    wait_app_exit 10
    [ "$app_rc" = 0 ] || fail "exit code $app_rc"
    check_nothing_written
    ;;
  escape-during-exit)
    # Esc while the window fades out closes it at once; the closing's remaining frames show nothing and
    # the program still ends with 0.
    start_on_game_folder
    trap 'stop_exit_watch; cleanup' EXIT
    click_exit_and_see_the_fading "${MIDDLE_POINT[@]}"
    # The switch to the layered window made a new X window, which press_escape gives the focus first.
    press_escape
    last_shown=$first_faded
    while next_sight; do
      if [ "$visible" = 1 ]; then last_shown=$light; fi
    done
    [ "$last_shown" -gt 0 ] || fail "Esc did not close the fading window: it faded out to the end"
    wait_app_exit 10
    [ "$app_rc" = 0 ] || fail "exit code $app_rc"
    check_nothing_written
    ;;
  exit-during-show)
    # The exit button as soon as the opening draws it: the closing plays inside the opening and the
    # program ends before the start-up fills the folder field.
    program_and_game_folder
    trap 'stop_exit_watch; cleanup' EXIT
    watch_window "${EXIT_POINT[@]}"
    start_clicker
    send "mousemove $((WINDOW_X + EXIT_POINT[0])) $((WINDOW_Y + EXIT_POINT[1]))"
    # Without the clicker's input: xdotool ends when its input closes.
    (exec {clicker}>&- && cd "$work" && exec "$wine" "$QUENDRIX_EXE") &
    app_pid=$!
    clicked=0
    while next_sight; do
      [ -z "$field" ] || fail "the start-up filled the folder field: '$field'"
      [ $clicked = 1 ] && continue
      if [ "$visible $layered" = "1 1" ] && [ "$light" -gt 0 ]; then
        send "mousedown 1 mouseup 1"
        clicked=1
      elif [ "$visible $layered" = "1 0" ]; then
        fail "the opening ended without drawing the exit button"
      fi
    done
    [ $clicked = 1 ] || fail "the window went before the opening drew the exit button"
    wait_app_exit 10
    [ "$app_rc" = 0 ] || fail "exit code $app_rc"
    check_nothing_written
    ;;
  long-folder)
    # A folder text as long as a path can be (32,767 characters): the field fills at once and Esc
    # closes the window at once. Laid out by measuring every prefix, it took about a minute.
    # Cut to 32,767 characters through UTF-32, whatever the shell's locale counts.
    folder=$({
      winpath "$work/game"
      for _ in $(seq 1 2200); do printf '\\很长的目录名称\\folder'; done
    } | iconv -f UTF-8 -t UTF-32LE | head -c $((32767 * 4)) | iconv -f UTF-32LE -t UTF-8)
    printf '%s' "$folder" >"$work/folder.txt"
    set_registry_folder "$folder"
    start_app
    # (Asking a frozen window for its text would wait until it thaws.)
    probe wait-text-of $FOLDER_FIELD_ID "$(winpath "$work/folder.txt")" 15000 || fail "the field did not fill within 15 s"
    press_escape
    wait_app_exit 5
    [ "$app_rc" = 0 ] || fail "Esc: exit code $app_rc"
    ;;
  browse)
    start_with_game_folder
    click_on BROWSE_BUTTON  # its part inside the window: the rest lies beyond the right edge
    title=$(probe dialog 10000) || fail "no folder browser"
    dialog=$(xdotool search --name "^$title\$" | head -n 1)
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    probe wait-text $FOLDER_FIELD_ID '' 10000 || fail "field after cancel: '$(probe text $FOLDER_FIELD_ID)'"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "ok [$scenario]"
