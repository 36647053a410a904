#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed program, started from its prefix (whose path holds a space) on the test's X
# server: its window comes up titled "Marrowbay", and the Level I page comes from its own file:
# the engine loads res://<this program>/130, and the page's "Click to View" link, found with the
# mouse, leads to res://<this program>/Index.html. Run through tests/xvfb-session.sh.
# The page hook (a GTK module of the tests that changes nothing of the program) holds the game
# still: on a slow run the dog would otherwise lose its lives, and the game-over alert, modal,
# would keep the pointer from the page.
# Run by root where the sandbox can run, it starts the web process's sandbox through the launcher
# installed with it (in the prefix's libexec folder), not through its own, slower file.
# Usage: program-runs.sh PROGRAM PAGE_HOOK
set -uo pipefail
program=$(realpath "$1")
hook=$2
if [ ! -f "$hook" ]; then
    echo "no page hook at $hook"
    exit 1
fi
patience=180 # seconds; reaching it means it never happens (a loaded machine is slow)
out="$MARROWBAY_TEST_TMP/program.out"

GTK_MODULES="$hook" MARROWBAY_TRACE=1 G_MESSAGES_DEBUG=Marrowbay "$program" >"$out" 2>"$MARROWBAY_TEST_TMP/program.err" &
pid=$!
finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$1" -ne 0 ]; then
        echo "--- what the program traced:"
        cat "$out"
    fi
    exit "$1"
}

# The address in a trace line, decoded (the host percent-encodes the program's path).
decoded() {
    local text=${1//%/\\x}
    printf '%b' "$text"
}
# Waits for a trace line "<kind> res://..." and prints its decoded address without "res://".
wait_for_address() { # kind
    local line
    for _ in $(seq $((patience * 10))); do
        line=$(grep -m 1 "^$1 res://" "$out")
        if [ -n "$line" ]; then
            decoded "${line#"$1 res://"}"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# xdotool gives up when a window goes away while it looks (the splash closing); then it looks
# again.
window=""
deadline=$((SECONDS + patience))
while [ -z "$window" ] && [ $SECONDS -lt $deadline ]; do
    window=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Marrowbay$' \
        2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.1
done
if [ -z "$window" ]; then
    echo "no visible window titled \"Marrowbay\" came up"
    finish 1
fi
owner=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
if [ "$owner" != "$pid" ]; then
    echo "the window titled \"Marrowbay\" belongs to process \"$owner\", not to the program ($pid)"
    finish 1
fi

page=$(wait_for_address loading) || {
    echo "the engine never started loading a res address"
    finish 1
}
if [ "$page" != "$program/130" ]; then
    echo "the first page loaded is res://$page, not the Level I page of $program"
    finish 1
fi

# The identity's debug line comes before anything else the program does.
if [ "$(id -u)" -eq 0 ] && grep -q "^sandbox on" "$out" &&
    ! grep -q "keeps root's identity" "$out"; then
    launcher="$(dirname "$(dirname "$program")")/libexec/marrowbay/marrowbay-web-launcher"
    if ! grep -qF "runs as nobody, started through $launcher" "$out"; then
        echo "the web process's sandbox was not started through $launcher"
        finish 1
    fi
fi

# The link stands at the right end of the third line of the page. Sweep the pointer down along
# the window's right part until the status bar shows the link's address: then the page is laid
# out, and its bare name resolved against this program's file. A busy engine handles only the last
# of the pointer's moves that came meanwhile, so each sweep goes slower than the one before.
link=""
pause=30 # milliseconds at each step of a sweep
deadline=$((SECONDS + patience))
while [ -z "$link" ] && [ $SECONDS -lt $deadline ]; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    for y in $(seq $((Y + 20)) 4 $((Y + 300))); do
        xdotool mousemove $((X + WIDTH - 40)) "$y"
        sleep "$(printf '0.%03d' "$pause")"
    done
    pause=$((pause * 2 > 960 ? 960 : pause * 2))
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20))
    link=$(grep -m 1 '^status res://' "$out")
done
if [ -z "$link" ]; then
    echo "no link of the page showed its address in the status bar"
    finish 1
fi
link=$(decoded "${link#status res://}")
if [ "$link" != "$program/Index.html" ]; then
    echo "the page's link leads to res://$link, not to Index.html of $program"
    finish 1
fi
finish 0
