#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a whole 60-second game in the real program on a virtual screen, as a player would, into
# the Hall of Fame: Game, Start; OK; a few answers; the countdown runs out; a name typed into the
# prompt. Then "fame.dat" must hold the new entry and the Hall of Fame window must be shown.
# Prints how long the game lasted by the wall clock, from OK to the name prompt.
# Usage: on_display.sh 1024x768x24 timed_game.sh PROGRAM FAME_FILE
# FAME_FILE is the test tool fame_file, which prints the fame.dat expected.
set -eu

program=$(realpath "$1")
fame_file=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/desktop.sh"

now() { date +%s.%N; }

start_window_manager
start_program
# Game, Start, then OK with the defaults: 60 seconds, Addition, 0 to 9.
open_game_settings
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
counters_changed() { [ "$(counters)" != "$1" ]; }
within counters_changed "$before" || fail "the answers were not judged"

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

# The entry at rank 1 of the 60-second table and every other place free, byte for byte as the
# game writes the file.
score=$(head -n 1 fame.dat | sed -n 's/^"Tester","Addition","\([0-9][0-9]*\)"\r$/\1/p')
[ -n "$score" ] || fail "the first line of fame.dat is not the entry: $(head -n 1 fame.dat)"
"$fame_file" "60/1=\"Tester\",\"Addition\",\"$score\"" >expected.dat ||
    fail "fame_file could not make the file expected"
cmp fame.dat expected.dat || fail "fame.dat does not hold the entry and every other place free"
echo "Tester entered the Hall of Fame with a score of $score."
