#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the session scripts: how they end what they started.

# Whether the process runs (an ended child that is not yet waited for does not).
running() {
    [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]
}

# Ends a process and its children: asked first, then made to, should it not end within ten
# seconds (a server that hangs does not answer the asking).
end_process() {
    pkill -P "$1" 2>/dev/null
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 200); do
        running "$1" || break
        sleep 0.05
    done
    pkill -KILL -P "$1" 2>/dev/null
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
