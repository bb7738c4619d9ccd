#!/bin/sh
# Plays one game with the keyboard alone in the real program, on a virtual screen with a window
# manager, as a player would: Game, Start; OK; an answer and Enter; Game, Exit. Each step must
# show on the screen, and the program must then end by itself.
# Usage: xvfb-run -a keyboard_game.sh PROGRAM
set -eu

program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
workdir=$(mktemp -d)
cleanup() {
    [ -z "${game:-}" ] || kill "$game" 2>/dev/null || true
    [ -z "${wm:-}" ] || kill "$wm" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT
cd "$workdir"
export XDG_RUNTIME_DIR="$workdir"
# In the sanitized build: the X keyboard library hands strndup names that end at the length given
# rather than at a zero byte, which is allowed, but which the strict string check reports; and the
# desktop's libraries keep some memory to the end.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    export LSAN_OPTIONS="suppressions=$here/system-leaks.supp:print_suppressions=0"
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Tries a condition every tenth of a second, for ten seconds at most.
within() {
    tries=100
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window "$1")" ]; }
gone() { ! shown "$1"; }
focused() { [ -n "$(window "$1")" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(window "$1")" ]; }
manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
running() { kill -0 "$game" 2>/dev/null; }
ended() { ! running; }
# The counters of the main window (correct, wrong, total, percent, score) as a checksum of their
# pixels; the client area starts under the menu bar, which takes what the window has above 316.
counters() {
    main=$(window 'Zorbel 2')
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window "$main" -crop "170x154+256+$((HEIGHT - 316 + 8))" png:- | md5sum
}
counters_changed() { [ "$(counters)" != "$1" ]; }

openbox >/dev/null 2>&1 &
wm=$!
within manager_ready || fail "the window manager did not start"

"$program" &
game=$!
within focused 'Zorbel 2' || fail "the main window did not come up with the focus"

# Alt+G opens Game with Start highlighted; S is the access key of both Start and Sound Settings,
# so the first S moves on to Sound Settings and the second comes back to Start.
xdotool key --delay 150 alt+g s s Return
within focused 'Game Settings' || fail "Game, Start did not open the game settings window"

# No button is the default: Shift+Tab goes from the first option round to OK, Space presses it.
xdotool key --delay 150 shift+Tab space
within gone 'Game Settings' || fail "OK did not start the game"
within focused 'Zorbel 2' || fail "the main window did not get the focus back"

before=$(counters)
xdotool type --delay 100 7
xdotool key Return
within counters_changed "$before" || fail "Enter in the answer box did not judge the answer"

xdotool key --delay 150 alt+g x
within ended || fail "Game, Exit did not end the program"
wait "$game" || fail "the program ended with status $?"
game=
echo "The game was played with the keyboard and ended by itself."
