#!/bin/sh
# Plays a whole 60-second game in the real program on a virtual screen, as a player would, into
# the Hall of Fame: Game, Start; OK; a few answers; the countdown runs out; a name typed into the
# prompt. Then "fame.dat" must hold the new entry and the Hall of Fame window must be shown.
# Prints how long the game lasted by the wall clock, from OK to the name prompt.
# Usage: xvfb-run -a timed_game.sh PROGRAM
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
# In the sanitized build, the same allowances for the desktop's libraries as the keyboard game's.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    export LSAN_OPTIONS="suppressions=$here/system-leaks.supp:print_suppressions=0"
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Tries a condition every twentieth of a second, for SECONDS seconds at most (10 by default).
within() {
    tries=$((${SECONDS_AT_MOST:-10} * 20))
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
manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
now() { date +%s.%N; }
# The counters of the main window as a checksum of their pixels, as in the keyboard game.
counters() {
    main=$(window 'Zorbel 2')
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window "$main" -crop "170x154+256+$((HEIGHT - 316 + 8))" png:- | md5sum
}

openbox >/dev/null 2>&1 &
wm=$!
within manager_ready || fail "the window manager did not start"

"$program" &
game=$!
within focused 'Zorbel 2' || fail "the main window did not come up with the focus"

# Game, Start (S is also Sound Settings' access key, hence twice), then OK with the defaults:
# 60 seconds, Addition, 0 to 9.
xdotool key --delay 150 alt+g s s Return
within focused 'Game Settings' || fail "Game, Start did not open the game settings window"
xdotool key --delay 150 shift+Tab
started=$(now)
xdotool key space
within gone 'Game Settings' || fail "OK did not start the game"
within focused 'Zorbel 2' || fail "the main window did not get the focus back"

before=$(counters)
for answer in 9 7 12 5 10; do
    xdotool type --delay 50 "$answer"
    xdotool key Return
done
[ "$(counters)" != "$before" ] || fail "the answers were not judged"

SECONDS_AT_MOST=90 within focused 'Hall Of Fame' || fail "no name prompt at the end of the game"
ended=$(now)
length=$(echo "$started $ended" | awk '{ printf "%.2f", $2 - $1 }')
echo "The 60-second game lasted $length seconds from OK to the name prompt."
# 600 ticks of 100 ms cannot pass in less than a minute, less what measuring here takes.
echo "$length" | awk '{ exit !($1 >= 59.9) }' || fail "the game ended early, after $length seconds"
shown 'Hall of Fame' && fail "the Hall of Fame window came before the name was asked for"

xdotool key ctrl+a
xdotool type --delay 50 'Tester'
xdotool key Return
within gone 'Hall Of Fame' || fail "the name prompt did not close"
within shown 'Hall of Fame' || fail "the Hall of Fame window did not come up after the entry"

# The entry at rank 1 of the 60-second table and 29 free places, each line ended by CR LF.
score=$(head -n 1 fame.dat | sed -n 's/^"Tester","Addition","\([0-9][0-9]*\)"\r$/\1/p')
[ -n "$score" ] || fail "the first line of fame.dat is not the entry: $(head -n 1 fame.dat)"
{
    printf '"Tester","Addition","%s"\r\n' "$score"
    for _ in $(seq 29); do printf '"None","None","None"\r\n'; done
} >expected.dat
cmp fame.dat expected.dat || fail "fame.dat does not hold the entry and 29 free places"
echo "Tester entered the Hall of Fame with a score of $score."
