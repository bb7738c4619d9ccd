#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# on_display.sh killed while its command runs, as a test runner kills a test that takes too long:
# the virtual screen and all that the command started must end with it.
# Usage: on_display_killed.sh
set -eu

here=$(dirname "$(realpath "$0")")
workdir=$(mktemp -d)
runner=""
cleanup() {
    [ -z "$runner" ] || kill -s KILL "$runner" 2>/dev/null || true
    for pid in $(cat "$workdir/pids" 2>/dev/null); do
        kill -s KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$workdir"
}
trap cleanup EXIT

# The command leaves a sleep behind it and tells its own number, the sleep's and the screen's.
cat >"$workdir/command.sh" <<'COMMAND'
#!/bin/sh
sleep 600 &
echo "$$ $! $(pgrep -f -n "^Xvfb .*$XAUTHORITY")" >"$1.new"
mv "$1.new" "$1"
exec sleep 600
COMMAND
chmod +x "$workdir/command.sh"

"$here/on_display.sh" 640x480x24 "$workdir/command.sh" "$workdir/pids" &
runner=$!
tries=600
until [ -s "$workdir/pids" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] && kill -0 "$runner" 2>/dev/null || {
        echo "FAIL: the command did not start on a virtual screen" >&2
        exit 1
    }
    sleep 0.05
done
kill -s KILL "$runner"
wait "$runner" 2>/dev/null || true
runner=""

# Ended: gone, or a zombie that no one has reaped yet.
ended() { state=$(ps -o stat= -p "$1" 2>/dev/null || true); [ -z "$state" ] || [ "${state#Z}" != "$state" ]; }
for pid in $(cat "$workdir/pids"); do
    tries=600
    until ended "$pid"; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
            echo "FAIL: $(ps -o args= -p "$pid") outlived the killed on_display.sh" >&2
            exit 1
        fi
        sleep 0.05
    done
done
echo "PASS: the screen and the command's children ended with on_display.sh"
