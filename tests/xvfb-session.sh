#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X server inside its own D-Bus session, with fresh per-user folders,
# so tests can run side by side and never touch a real user's settings.
# MARROWBAY_SCREEN overrides the screen (default 1024x768x24).
set -u
tmp=$(mktemp -d)
mkdir -p "$tmp/config" "$tmp/cache" "$tmp/data" "$tmp/state" "$tmp/runtime"
chmod 700 "$tmp/runtime"
# -noreset: without it the server resets when its last client leaves, and a program that
# connects meanwhile (the next one a test starts) is refused the display.
Xvfb -displayfd 3 -screen 0 "${MARROWBAY_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
# shellcheck source=tests/session-server.sh
. "$(dirname "$0")/session-server.sh"
await_server Xvfb "$xvfb" "$tmp/xvfb.log" test -s "$tmp/display"
DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY
export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
export XDG_STATE_HOME="$tmp/state"
export XDG_RUNTIME_DIR="$tmp/runtime" MARROWBAY_TEST_TMP="$tmp"
export GTK_A11Y=none NO_AT_BRIDGE=1
dbus-run-session -- "$@"
