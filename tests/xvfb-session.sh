#!/usr/bin/env bash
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
cleanup() {
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
for _ in $(seq 200); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY
export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
export XDG_STATE_HOME="$tmp/state"
export XDG_RUNTIME_DIR="$tmp/runtime" MARROWBAY_TEST_TMP="$tmp"
export GTK_A11Y=none NO_AT_BRIDGE=1
dbus-run-session -- "$@"
