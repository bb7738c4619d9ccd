#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays one game with the keyboard alone in the real program, on a virtual screen with a window
# manager, as a player would: Game, Start; OK; an answer and Enter; Game, Exit. Each step must
# show on the screen, and the program must then end by itself.
# Usage: on_display.sh 1024x768x24 keyboard_game.sh PROGRAM
set -eu

program=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/desktop.sh"

running() { kill -0 "$game" 2>/dev/null; }
ended() { ! running; }
counters_changed() { [ "$(counters)" != "$1" ]; }

start_window_manager
start_program
open_game_settings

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
