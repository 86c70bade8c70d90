#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program on a virtual X server: its main window must be shown, and closing it as a
# window manager would must end the program with exit status 0. It reads no argument: a Qt
# option naming a platform that does not exist must change nothing (Qt itself would abort).
# Usage: smoke.sh KINETRA CLOSE_WINDOW
set -u
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    QT_QPA_PLATFORM=xcb "$1" -platform no-such-platform &
    pid=$!
    if ! "$2" "Kinetra 1.1" 30; then
        kill "$pid" 2>/dev/null
        exit 1
    fi
    wait "$pid"
    status=$?
    echo "kinetra ended with exit status $status"
    exit "$status"' smoke "$1" "$2"
