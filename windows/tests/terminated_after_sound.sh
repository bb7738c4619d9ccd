#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM ends the real program after it has played a sound, as a desktop's logout ends it: the
# audio library, once started, must leave the signal to the system. SDL's disk driver plays the
# sound into a file, whose bytes tell that the audio has started.
# Usage: on_display.sh 1024x768x24 terminated_after_sound.sh PROGRAM
set -eu

program=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/desktop.sh"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$workdir/device.raw"
# This would ask SDL for what the program must ask of it itself.
unset SDL_NO_SIGNAL_HANDLERS
sounds="$(dirname "$program")/sounds"
printf 'On\r\n%s/correct.wav\r\n%s/incorrect.wav\r\n%s/bad.wav\r\n%s/ok.wav\r\n%s/perfect.wav\r\n' \
    "$sounds" "$sounds" "$sounds" "$sounds" "$sounds" >soundset.dat

running() { kill -0 "$game" 2>/dev/null; }
ended() { ! running; }
sounded() { [ -s "$SDL_DISKAUDIOFILE" ]; }

start_window_manager
start_program
open_game_settings
xdotool key --delay 150 shift+Tab space
within gone 'Game Settings' || fail "OK did not start the game"
within focused 'Zorbel 2' || fail "the main window did not get the focus back"
xdotool type --delay 100 7
xdotool key Return
within sounded || fail "the answer played no sound"

kill -TERM "$game"
if ! within ended; then
    # The clean-up's SIGTERM would not end it either.
    kill -KILL "$game"
    fail "the program went on after SIGTERM"
fi
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 143 ] || fail "the program ended with status $status, not by SIGTERM"
echo "SIGTERM ended the program after its first sound."
