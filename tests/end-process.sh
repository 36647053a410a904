#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the session scripts: how they end what they started.

# Whether the process runs (an ended child that is not yet waited for does not).
running() {
    [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]
}

# Whether the process ends within ten seconds.
ends_soon() {
    for _ in $(seq 200); do
        running "$1" || return 0
        sleep 0.05
    done
    return 1
}

# Ends a process and its children: asked first, then made to, should it not end within ten
# seconds (a server that hangs does not answer the asking).
end_process() {
    pkill -P "$1" 2>/dev/null
    kill "$1" 2>/dev/null || return 0
    if ! ends_soon "$1"; then
        pkill -KILL -P "$1" 2>/dev/null
        kill -KILL "$1" 2>/dev/null
    fi
    wait "$1" 2>/dev/null
}
