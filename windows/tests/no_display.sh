#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program where no display can be opened: none named, and one named that no server
# answers. Each time it must end by itself with status 1 and say that it needs a graphical
# desktop, not abort with the toolkit's advice to reinstall it.
# Usage: no_display.sh PROGRAM
set -eu

program=$(realpath "$1")
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"

# A display number that no server holds: the lowest with neither a socket nor a lock file.
unused=90
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
    unused=$((unused + 1))
done

for display in "" ":$unused"; do
    status=0
    if [ -z "$display" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>errors.txt || status=$?
    else
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>errors.txt ||
            status=$?
    fi
    where=${display:-no display named}
    if [ "$status" -ne 1 ]; then
        cat errors.txt >&2
        echo "FAIL: with $where the program ended with status $status, not 1" >&2
        exit 1
    fi
    if ! grep -qx 'Zorbel 2 needs a graphical desktop, and no display could be opened.' errors.txt; then
        cat errors.txt >&2
        echo "FAIL: with $where the program did not say that it needs a graphical desktop" >&2
        exit 1
    fi
    if grep -qi 'reinstall' errors.txt; then
        cat errors.txt >&2
        echo "FAIL: with $where the program still advises to reinstall it" >&2
        exit 1
    fi
done
echo "Without a display the program says it needs a graphical desktop and ends with status 1."
