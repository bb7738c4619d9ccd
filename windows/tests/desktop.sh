# SPDX-License-Identifier: GPL-3.0-or-later
# The virtual desktop the real program is played on, for the shell scripts that drive it: a
# scratch folder to run in, a window manager, and waiting for windows by their exact titles.
# Source it after setting `program`; it leaves the shell in the scratch folder and cleans up on
# exit. A script may set `name` for its messages.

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
    export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/system-leaks.supp"
    LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
fi

fail() {
    echo "${name:-FAIL}: $*" >&2
    exit 1
}
# Tries a condition every twentieth of a second, for SECONDS_AT_MOST seconds (30 by default: a
# sanitized program on a busy machine can take that long to show a window).
within() {
    tries=$((${SECONDS_AT_MOST:-30} * 20))
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}
# The visible window of exactly this title; window searches ignore case, and the name prompt
# "Hall Of Fame" must not pass for the window "Hall of Fame".
window() {
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 0
}
shown() { [ -n "$(window "$1")" ]; }
gone() { ! shown "$1"; }
focused() { [ -n "$(window "$1")" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(window "$1")" ]; }
# Openbox runs its start-up command once it has started and handles what comes next. Its check
# window on the root window comes earlier, in the middle of its start: the map request of a window
# shown then is read there along with the replies it waits for, and it is left unhandled until
# some other event reaches openbox, so that the window stays unmapped for good.
manager_ready() { [ -e "$workdir/openbox-running" ]; }
# Where the windows and the focus are, for a message.
desktop_state() {
    echo "windows shown: $(xdotool search --onlyvisible --name . 2>/dev/null | tr '\n' ' ')," \
        "the focus on $(xdotool getwindowfocus 2>&1)," \
        "$(xprop -root _NET_CLIENT_LIST _NET_ACTIVE_WINDOW 2>&1 | tr '\n' ',')"
}

# A window manager, so that the focus comes back to the main window when another one closes.
start_window_manager() {
    openbox --startup "touch '$workdir/openbox-running'" >"$workdir/openbox.txt" 2>&1 &
    wm=$!
    within manager_ready || {
        why=$(cat "$workdir/openbox.txt")
        kill -0 "$wm" 2>/dev/null && fail "the window manager did not start on $DISPLAY: $why"
        wait "$wm" || fail "the window manager ended with status $? on $DISPLAY: $why"
        fail "the window manager ended with status 0 on $DISPLAY: $why"
    }
}
# Starts the program on a screen scaled by the factor given (1 by default) and waits for its window.
start_program() {
    QT_SCALE_FACTOR=${1:-1} "$program" &
    game=$!
    within focused 'Zorbel 2' || fail "the main window did not come up with the focus: $(desktop_state)"
}
# Game, Start: Alt+G opens Game with Start highlighted; S is the access key of both Start and
# Sound Settings, so the first S moves on to Sound Settings and the second comes back to Start.
open_game_settings() {
    xdotool key --delay 150 alt+g s s Return
    within focused 'Game Settings' || fail "Game, Start did not open the game settings window"
}
# The counters of the main window (correct, wrong, total, percent, score) as a checksum of their
# pixels; the client area starts under the menu bar, which takes what the window has above 316.
counters() {
    main=$(window 'Zorbel 2')
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window "$main" -crop "170x154+256+$((HEIGHT - 316 + 8))" png:- | md5sum
}
