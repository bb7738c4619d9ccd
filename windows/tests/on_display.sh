#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual screen of its own: a fresh Xvfb that picks a free display number
# itself and tells it through a pipe once it takes connections (-displayfd), so that any number of
# these can start at once without two of them choosing the same display. Such a server keeps no
# lock file, and by default it settles for a number where only some of its sockets could be made:
# with -nopn it takes only a number that is wholly free, and one server at a time starts (under a
# lock of this machine's temporary folder), so that two never try the same number at the same
# moment. It never resets: a server resets when its last client goes, and refuses whoever
# connects meanwhile, such as a window manager started just as a first client went. The server
# goes when the command ends, and the command's exit status is this script's. Whatever the
# command starts ends with this script, however it ends: a test runner kills a script that takes
# too long, and no trap runs then.
# Usage: on_display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENT...]
set -eu

screen=$1
shift

folder=$(mktemp -d)
xvfb=""
stop() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# A watcher kills what this script started once the pipe "alive" closes, which happens when this
# script ends in any way, a kill included: only this script holds the pipe open for writing (every
# child is started without it). It is told the server's process and the command's process group
# as they start, and kills all of them at the end; what is gone by then is skipped.
mkfifo "$folder/alive"
(
    trap '' TERM INT
    ended=""
    while read -r started; do
        ended="$ended $started"
    done
    for started in $ended; do
        kill -s KILL -- "$started" 2>/dev/null || true
    done
) <"$folder/alive" >/dev/null 2>&1 &
exec 8>"$folder/alive"

# A cookie of its own, so that no client of another's reaches this server, and none of these
# reaches another's; the server takes any cookie of its file, the clients the one for its number.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$folder/Xauthority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

mkfifo "$folder/display"
exec 9>"${TMPDIR:-/tmp}/zorbel-xvfb-start.lock"
flock 9
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "$screen" -nolisten tcp -nopn -noreset 3>"$folder/display" 9>&- \
    8>&- 2>"$folder/server.log" &
xvfb=$!
echo "$xvfb" >&8
# The server writes its number once it is ready, or ends without writing it.
display=$(head -n 1 "$folder/display" || true)
flock -u 9
exec 9>&-
if [ -z "$display" ]; then
    cat "$folder/server.log" >&2
    echo "FAIL: Xvfb did not start" >&2
    exit 1
fi

xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"

# A fresh server has no window manager yet: one that has is another's, reached on this number.
if DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "FAIL: display :$display is another server's as well as this one's" >&2
    exit 1
fi

# The command leads a process group of its own, so that all it starts can be ended with it.
status=0
DISPLAY=":$display" setsid "$@" 8>&- &
command=$!
echo "-$command" >&8
wait "$command" || status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$xvfb" 2>/dev/null; then
    echo "The X server of :$display ended during the command:" >&2
    cat "$folder/server.log" >&2
fi
exit "$status"
