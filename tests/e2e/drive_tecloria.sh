#!/usr/bin/env bash
# End-to-end test: starts the built program on its own X server (Xvfb, with the openbox window
# manager for focus and decorations) and uses it the way a person does, with the mouse and the
# keyboard only (xdotool), reading results off the clipboard (xclip) and the windows on the
# screen. Every step leaves a screenshot in SHOT_DIR. With the accessibility bus running, as a
# screen reader would have it, it also checks that the controls carry names and descriptions.
#
# Usage: drive_tecloria.sh PROGRAM SHOT_DIR HOME_PAGE_ADDRESS SUPPORT_ADDRESS
#
# No step waits for a fixed time: each waits for what it needs (a window, a menu, the clipboard,
# a control's name) and gives up only after TECLORIA_E2E_WAIT_SECONDS (120 unless told), so that
# a loaded machine slows the run down without failing it. With TECLORIA_E2E_LOADED=1 the run plays a machine too loaded to give the program time: the
# program is held stopped for 40 s as it starts and for 10 s before the keyboard opens its first
# menu; after that step the window is closed (the other steps are the plain run's).
set -euo pipefail

program=$1
shots=$2
home_page=$3
support=$4
here=$(cd "$(dirname "$0")" && pwd)

readonly caption="Tecloria 1.0"
readonly about_caption="aBOuT...><..."

# A melody with a line break between two tokens: the window hands it on as CR LF, which the
# conversion drops, so it converts like the one-line melody.
readonly melody_line1="8e2 8#f2 "
readonly melody_line2="4.g2 16- 8c1"
readonly melody_keys="3 8 * 4 # (5) 9 0 8 8 1 8 * * "
readonly second_melody="4c1 4d1 4e1 4.#a3 32-"
readonly second_keys="1 2 3 (6) * * # 0 8 8 8 "
# "4x9" is no note: the conversion stops there.
readonly bad_melody="8e2 8#f2 4x9 8c1"

loaded=${TECLORIA_E2E_LOADED:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/tecloria-e2e.XXXXXX")
xvfb_pid="" wm_pid="" bus_pid="" app_pid="" holder_pid=""

cleanup() {
    local pid
    # A stopped program would never get the signal to end.
    if [ -n "$holder_pid" ]; then kill "$holder_pid" 2>/dev/null || true; fi
    if [ -n "$app_pid" ]; then kill -CONT "$app_pid" 2>/dev/null || true; fi
    for pid in "$app_pid" "$bus_pid" "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

rm -rf "$shots"
mkdir -p "$shots"
shot_number=0
shot() {
    shot_number=$((shot_number + 1))
    import -window root "$(printf '%s/%02d-%s.png' "$shots" "$shot_number" "$1")"
}

fail() {
    echo "FAIL: $*" >&2
    shot "failure" 2>/dev/null || true
    if [ -n "$app_pid" ]; then
        echo "--- windows of the program ---" >&2
        local id
        for id in $(app_windows); do
            echo "$id '$(xdotool getwindowname "$id" 2>/dev/null)'" \
                "$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)" \
                "$(xwininfo -id "$id" 2>/dev/null | grep -E 'Override|Map State' | tr -s ' \n' ' ')" >&2
        done
    fi
    if [ -s "$work/app.log" ]; then
        echo "--- program output ---" >&2
        cat "$work/app.log" >&2
    fi
    exit 1
}

step() { echo "== $*"; }

# hold_program SECONDS: stops the program and lets it go on after SECONDS, as a machine too busy
# to run it would; the steps go on meanwhile.
hold_program() {
    kill -STOP "$app_pid"
    # Ended early (the run failed), the holder takes its sleep with it; and it keeps no output
    # open, which ctest would wait for.
    (
        sleep "$1" &
        sleeper=$!
        trap 'kill "$sleeper"; exit' TERM
        wait "$sleeper"
        kill -CONT "$app_pid"
    ) >/dev/null 2>&1 &
    holder_pid=$!
    echo "the program is held for $1 s"
}

# How long any wait waits at most. Every wait is for something the program does; it ends as soon
# as that is done, so only a run that fails waits this long, and a loaded machine gets all the
# time it needs.
readonly wait_seconds=${TECLORIA_E2E_WAIT_SECONDS:-120}

# poll COMMAND...: runs COMMAND every 0.1 s until it succeeds, for at most wait_seconds; gives up
# at once when the program has ended.
poll() {
    local deadline=$((SECONDS + wait_seconds))
    while true; do
        if "$@" >/dev/null 2>&1; then return 0; fi
        if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
            echo "the program has ended" >&2
            return 1
        fi
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Checks the program's controls through the accessibility bus (accessible_names.py), reading them
# again until they are as expected or wait_seconds have gone.
accessible() { /usr/bin/python3 "$here/accessible_names.py" --within "$wait_seconds" "$@"; }

# --- the X server, the window manager and the program ------------------------------------------

# A display of our own, picked by the server itself, so parallel test runs never collide.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { [ -s "$work/display" ]; }
poll display_known || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
echo "X server on $DISPLAY"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK) == *"window id"* ]]; }
poll wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"

# A session bus of our own, and on it the accessibility bus switched on, as a screen reader does
# when it starts; the program joins it at start.
dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$work/bus" >"$work/dbus.log" 2>&1 &
bus_pid=$!
bus_known() { [ -s "$work/bus" ]; }
poll bus_known || fail "the session bus did not start: $(cat "$work/dbus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "the accessibility bus did not start"

# The program as a desktop starts it: on the X server, no platform or scale overrides; the
# desktop's language is not Spanish, and the toolkit's own texts are Spanish all the same. It runs
# in a session of its own: held stopped in this script's process group, it would be sent a hang-up
# by the kernel as soon as that group were left without a parent in the session (a test runner
# that starts its tests in sessions of their own leaves it so), and any helper command ended.
setsid env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
    LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!
[ -z "$loaded" ] || hold_program 40

# --- looking at the screen -------------------------------------------------------------------

# Visible top-level windows of the program, one id a line.
app_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true; }

# Visible windows of the program whose title is exactly $1.
windows_titled() {
    local id
    for id in $(app_windows); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
    done
    return 0
}
count_titled() { windows_titled "$1" | grep -c . || true; }
titled_count_is() { [ "$(count_titled "$1")" -eq "$2" ]; }

# Open menus (dropdowns and submenus) of the program: its visible pop-up windows, which the
# window manager does not manage (override-redirect).
open_menus() {
    local id
    for id in $(app_windows); do
        [[ $(xwininfo -id "$id" 2>/dev/null) == *"Override Redirect State: yes"* ]] && echo "$id"
    done
    return 0
}
a_menu_is_open() { [ -n "$(open_menus)" ]; }
no_menu_is_open() { [ -z "$(open_menus)" ]; }

# geometry ID: sets gx gy gw gh to the window's position on the screen and its size. xwininfo
# reports the client area itself, inside the window manager's frame.
geometry() {
    read -r gx gy gw gh < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}')
}

# Input as a person gives it. The short pauses only space the events out as a hand does; what a
# step needs from the program is waited for with poll.
click_at() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.15
    xdotool click 1
    sleep 0.3
}

keys() {
    xdotool key --clearmodifiers --delay 80 "$@"
    sleep 0.3
}

type_text() {
    xdotool type --clearmodifiers --delay 40 -- "$1"
    sleep 0.2
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard; echo x)" = "$1x" ]; }

# Waits until the clipboard holds exactly $1.
expect_clipboard() {
    if ! poll clipboard_is "$1"; then
        fail "$2: the clipboard holds '$(clipboard)', expected '$1'"
    fi
}

# Finds the two text boxes (the white fields) on a vertical line through the middle of the
# window's client area, while both are empty. Sets gx gy gw gh to the window's geometry, text1_y
# and text2_y (screen coordinates) and box_x; fails, with the white runs it found in white_runs,
# while the window is not yet placed and painted.
find_text_boxes() {
    local runs
    geometry "$main"
    import -window "$main" "$work/main.png" || return 1
    runs=$(convert "$work/main.png" -crop "1x${gh}+$((gw / 2))+0" +repage -depth 8 txt:- | awk '
        NR > 1 {
            split($1, p, ","); y = p[2] + 0
            white = ($0 ~ /#FFFFFF/)
            if (white && start < 0) start = y
            if (!white && start >= 0) { if (y - start >= 30) print start, y - 1; start = -1 }
        }
        BEGIN { start = -1 }')
    white_runs=$runs
    [ "$(echo "$runs" | grep -c .)" -eq 2 ] || return 1
    local top bottom
    read -r top bottom < <(echo "$runs" | sed -n 1p)
    text1_y=$((gy + (top + bottom) / 2))
    read -r top bottom < <(echo "$runs" | sed -n 2p)
    text2_y=$((gy + (top + bottom) / 2))
    box_x=$((gx + gw / 2))
}

# menu_title_x N: the screen x of the middle of the N-th menu title (1 = "&Archivo"), read off the
# menu bar: the titles are runs of dark pixels in the top rows of the client area, apart by gaps
# wider than a letter's.
menu_title_x() {
    local n=$1 titles
    import -window "$main" "$work/menubar.png"
    titles=$(convert "$work/menubar.png" -crop "${gw}x16+0+2" +repage -colorspace gray \
        -threshold 50% -negate -scale "${gw}x1!" -depth 8 txt:- | awk '
        NR > 1 {
            split($1, p, ","); x = p[1] + 0
            ink = ($0 !~ /gray\(0\)/)
            if (ink) { if (start < 0 || x - last > 6) { if (start >= 0) print start, last; start = x }
                       last = x }
        }
        BEGIN { start = -1 } END { if (start >= 0) print start, last }')
    local line
    line=$(echo "$titles" | sed -n "${n}p")
    [ -n "$line" ] || fail "menu title $n not found in the menu bar (titles at: $titles)"
    local first last
    read -r first last <<<"$line"
    echo $((gx + (first + last) / 2))
}
menubar_y() { echo $((gy + 10)); }

# open_menu_by_mouse N: clicks the N-th menu title and waits for its menu; sets menu to its id and
# mx my mw mh to its geometry.
open_menu_by_mouse() {
    local x
    x=$(menu_title_x "$1")
    click_at "$x" "$(menubar_y)"
    poll a_menu_is_open || fail "menu $1 did not open on a click on its title"
    menu=$(open_menus | head -n 1)
    geometry "$menu"
    mx=$gx my=$gy mw=$gw mh=$gh
    geometry "$main"
}

# copy_box Y: clicks into the text box at height Y, selects all of it (Ctrl+A) and chooses
# "C&opiar" from the "&Edición" menu with Alt+E, O.
copy_box() {
    click_at "$box_x" "$1"
    keys ctrl+a
    keys alt+e
    poll a_menu_is_open || fail "Alt+E did not open the Edición menu"
    keys o
    poll no_menu_is_open || fail "the Edición menu stayed open after O"
}

# replace_melody TEXT...: clicks into the melody box, selects everything and types the lines,
# a Return between two.
replace_melody() {
    click_at "$box_x" "$text1_y"
    keys ctrl+a BackSpace
    local first=1 line
    for line in "$@"; do
        [ $first -eq 1 ] || keys Return
        first=0
        type_text "$line"
    done
}

# --- the steps -------------------------------------------------------------------------------

step "the program starts with its main window"
main_is_up() { titled_count_is "$caption" 1; }
poll main_is_up || fail "no window titled '$caption' appeared"
main=$(windows_titled "$caption")
poll no_menu_is_open || true
poll find_text_boxes || fail "expected two text boxes in the window, found white runs: $white_runs"
echo "main window $main at ${gx},${gy}, ${gw} x ${gh}"
shot start

step "the main window's controls carry Spanish accessible names and descriptions"
accessible "$app_pid" "text=Melodía" \
    "text=Secuencia de botones" "list=Lista de notas" "label=Nota" ||
    fail "the main window's accessible names"

step "type a melody with a line break into the melody box"
replace_melody "$melody_line1" "$melody_line2"
shot melody-typed

step "Herramientas > Convertir with the mouse"
open_menu_by_mouse 3
shot tools-menu-open
# "&Convertir" is the menu's first item.
click_at $((mx + mw / 2)) $((my + 12))
poll no_menu_is_open || fail "the Herramientas menu stayed open after the click on Convertir"
titled_count_is "$caption" 1 || fail "a message appeared on converting a good melody"
shot converted-by-mouse

step "copy the output box with Edición > Copiar"
copy_box "$text2_y"
expect_clipboard "$melody_keys" "copy of the converted melody"
shot output-copied

step "a second melody, converted with Alt+H, C"
replace_melody "$second_melody"
[ -z "$loaded" ] || hold_program 10
keys alt+h
poll a_menu_is_open || fail "Alt+H did not open the Herramientas menu"
shot tools-menu-by-keys
keys c
poll no_menu_is_open || fail "the Herramientas menu stayed open after C"
titled_count_is "$caption" 1 || fail "a message appeared on converting a good melody"
shot converted-by-keys
copy_box "$text2_y"
expect_clipboard "$second_keys" "copy of the melody converted by keys"

if [ -n "$loaded" ]; then
    step "Alt+F4 closes the window, which ends the program"
    keys alt+F4
    loaded_app_ended() { ! kill -0 "$app_pid"; }
    poll loaded_app_ended || fail "the program still runs after Alt+F4"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    echo "the steps passed on a loaded machine; screenshots in $shots"
    exit 0
fi

step "a bad melody brings up the message, and the output box is empty afterwards"
replace_melody "$bad_melody"
keys alt+h
poll a_menu_is_open || fail "Alt+H did not open the Herramientas menu"
keys c
message_is_up() { titled_count_is "$caption" 2; }
poll message_is_up || fail "no message box titled '$caption' appeared for '$bad_melody'"
shot message-shown
accessible --expected-only "$app_pid" "push button=Aceptar" ||
    fail "the message box's button is not the Spanish Aceptar"
keys Return
poll main_is_up || fail "the message box did not close on Enter"
shot message-dismissed
copy_box "$text2_y"
expect_clipboard "" "copy of the output box after the message"

step "Archivo > Cargar predeterminada > the first tune"
open_menu_by_mouse 1
keys c
submenu_is_open() { [ "$(open_menus | grep -c .)" -ge 2 ]; }
poll submenu_is_open || fail "C did not open the Cargar predeterminada submenu"
shot demo-submenu
keys Return
poll no_menu_is_open || fail "the menus stayed open after choosing the first tune"
copy_box "$text1_y"
clipboard_holds_melody() { [[ $(clipboard) =~ ^[0-9a-g.#\ -]+$ ]]; }
poll clipboard_holds_melody ||
    fail "the melody box does not hold a melody after loading a demo: '$(clipboard)'"
echo "demo melody: $(clipboard)"
keys alt+h
poll a_menu_is_open || fail "Alt+H did not open the Herramientas menu"
keys c
poll no_menu_is_open || fail "the Herramientas menu stayed open after C"
copy_box "$text2_y"
clipboard_holds_keys() { [[ $(clipboard) =~ ^([0-9*#]\ |\([0-9]\)\ )+$ ]]; }
poll clipboard_holds_keys || fail "the demo melody gave no keys: '$(clipboard)'"
echo "its keys: $(clipboard)"
# The keys are there, so the conversion is over: a message would be up by now.
titled_count_is "$caption" 1 || fail "converting the demo melody brought up a message"
shot demo-converted

step "Herramientas > Guía paso a paso... with Alt+H, G: the guide follows the keys, Escape closes it"
guide_caption="Guía de teclas"
keys alt+h
poll a_menu_is_open || fail "Alt+H did not open the Herramientas menu"
keys g
guide_is_up() { titled_count_is "$guide_caption" 1; }
poll guide_is_up || fail "no window titled '$guide_caption' appeared"
# The demo tune starts with 4#f2: the keys 4, * and #.
accessible "$app_pid" "*~Teclado: pulse la 4 (fa)" \
    "label=Nota 1 de 31: 4#f2" "push button=Tecla siguiente" ||
    fail "the guide's accessible names"
shot guide
keys Right
accessible --expected-only "$app_pid" \
    "*~Teclado: pulse la * (octava)" || fail "the guide's keypad after Right"
shot guide-next-key
keys Escape
guide_is_gone() { titled_count_is "$guide_caption" 0; }
poll guide_is_gone || fail "Escape did not close the guide"
titled_count_is "$caption" 1 || fail "the main window is gone after the guide"

step "Ayuda > Acerca de..., closed with Escape"
open_menu_by_mouse 4
shot help-menu-open
# "&Acerca de..." is the menu's last item.
click_at $((mx + mw / 2)) $((my + mh - 10))
about_is_up() { titled_count_is "$about_caption" 1; }
poll about_is_up || fail "no window titled '$about_caption' appeared"
accessible "$app_pid" "dialog~Acerca de" \
    "link~$home_page" "link~$support" "push button~Aceptar" "!*~Línea" ||
    fail "the about box's accessible names"
shot about-box
keys Escape
about_is_gone() { titled_count_is "$about_caption" 0; }
poll about_is_gone || fail "Escape did not close the about box"
titled_count_is "$caption" 1 || fail "the main window is gone after the about box"
shot about-closed

step "Alt+A, S (Archivo > Salir) ends the program"
# "&Archivo" and "&Ayuda" share the access key A: the toolkit opens one, then the other on the
# next press. Archivo's menu is the one at the window's left edge.
file_menu_is_open() {
    local id
    id=$(open_menus | head -n 1)
    [ -n "$id" ] || return 1
    geometry "$id"
    local x=$gx
    geometry "$main"
    [ "$x" -lt $((gx + gw / 3)) ]
}
keys alt+a
poll a_menu_is_open || fail "Alt+A did not open a menu"
if ! file_menu_is_open; then
    keys alt+a
    poll file_menu_is_open || fail "Alt+A did not open the Archivo menu"
fi
shot file-menu-open
keys s
app_ended() { ! kill -0 "$app_pid"; }
poll app_ended || fail "the program still runs after Salir"
status=0
wait "$app_pid" || status=$?
app_pid=""
shot ended
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "all steps passed; screenshots in $shots"
