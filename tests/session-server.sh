#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the session scripts (tests/xvfb-session.sh, tests/sway-session.sh,
# tests/desktop/wayland-session.sh): the servers they start in the background, waited for, and
# ended with what else they started when they exit.

# shellcheck source=tests/end-process.sh
. "$(dirname "${BASH_SOURCE[0]}")/end-process.sh"

# The processes ended at the script's exit, the last started first, before its folder $tmp is
# removed.
session_pids=()
# shellcheck disable=SC2317 # run by the EXIT trap
end_session() {
    for pid in "${session_pids[@]}"; do
        end_process "$pid"
    done
    # shellcheck disable=SC2154 # the sourcing script's own folder
    rm -rf "$tmp"
}
trap end_session EXIT

# end_at_exit PID: the process is ended at the script's exit.
end_at_exit() {
    session_pids=("$1" "${session_pids[@]}")
}

# try_for SECONDS PID READY...: whether the command READY... succeeds within the time, while the
# process PID runs, or once more after it ended. Bounded by time, not by tries: one try (a D-Bus
# call) can itself take seconds.
try_for() {
    local deadline=$((SECONDS + $1)) pid=$2
    shift 2
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    "$@"
}

# await NAME PID LOG READY...: returns once the command READY... succeeds. When the process PID
# ends first, or READY never succeeds, says so with its LOG and exits the script. Generous: on a
# busy machine a server can take long to come up.
await() {
    local name=$1 pid=$2 log=$3
    shift 3
    try_for 120 "$pid" "$@" && return 0
    echo "$name did not start:" >&2
    cat "$log" >&2
    exit 1
}

# await_server NAME PID LOG READY...: the server (PID) is ended at exit, and awaited as above.
await_server() {
    end_at_exit "$2"
    await "$@"
}
