#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private headless sway (a Wayland compositor, without Xwayland) inside its
# own D-Bus session, with fresh per-user folders, so tests can run side by side and never touch a
# real user's settings. The compositor refuses to run as root, so when started as root the
# compositor and the command both run as the unprivileged user "nobody" (MARROWBAY_SWAY_USER).
# The command finds WAYLAND_DISPLAY and SWAYSOCK set, DISPLAY unset, and MARROWBAY_TEST_TMP a
# folder of its own. MARROWBAY_SCREEN overrides sway's output size (default 1024x768).
# MARROWBAY_DESKTOP=cage runs the kiosk compositor cage instead, built on the same library: it
# shows its programs one at a time, each filling its screen, and lists no windows, so its session
# keeps the accessibility bus, where the tests find them. SWAYSOCK is empty there. cage runs
# nested, its one output a window that covers a private Xvfb, whose name the command finds in
# MARROWBAY_NESTED_DISPLAY: that screen shows what cage presents, and XTEST keys typed into it
# reach cage's keyboard, as a player's do. Headless, grim would show old frames half redrawn:
# cage scans the program's own buffer out whenever it covers the output, and renders only the
# damaged areas into its own buffers when it cannot (a screenshot makes it so for one frame),
# buffers that still hold what was drawn before the last scan-out.
set -u
user=${MARROWBAY_SWAY_USER:-nobody}
tmp=$(mktemp -d)
mkdir -p "$tmp/home" "$tmp/config" "$tmp/cache" "$tmp/data" "$tmp/state" "$tmp/runtime" "$tmp/work"
chmod 700 "$tmp/runtime"
size=${MARROWBAY_SCREEN:-1024x768}
size=${size%x*x*}
compositor=sway
[ "${MARROWBAY_DESKTOP:-}" = cage ] && compositor=cage
# exec runs once the compositor is up: its Wayland and IPC sockets exist and take clients.
cat >"$tmp/sway.conf" <<EOF
xwayland disable
output * resolution $size position 0 0
exec sh -c 'printf "%s %s\\n" "\$WAYLAND_DISPLAY" "\$SWAYSOCK" > "$tmp/ready.part" && mv "$tmp/ready.part" "$tmp/ready"'
EOF
# cage runs its one program once it is up, and ends with it: this one says so and stays.
cat >"$tmp/cage-ready.sh" <<EOF
printf "%s\\n" "\$WAYLAND_DISPLAY" > "$tmp/ready.part" && mv "$tmp/ready.part" "$tmp/ready"
exec sleep 2147483647
EOF
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R "$user:" "$tmp"
    as_user=(setpriv --reuid="$user" --regid="$(id -gn "$user")" --init-groups)
fi
# The clients (the test, the program, the keyboard) run as that user too, unless it cannot reach
# the build (a clone in a private folder): then they stay root, which the compositor's sockets in
# the user's own runtime folder do not keep out. Only the compositor must not be root.
as_client=("${as_user[@]}")
for needed in "$1" "${MARROWBAY_PROGRAM:-$1}" "${MARROWBAY_TEST_KEYBOARD:-$1}"; do
    if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -x "$needed"; then
        as_client=()
    fi
done
session_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK
    HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"
    XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state"
    MARROWBAY_TEST_TMP="$tmp/work")
start=(sway --config "$tmp/sway.conf")
# shellcheck source=tests/session-server.sh
. "$(dirname "$0")/session-server.sh"
backend=(WLR_BACKENDS=headless)
nested_env=()
if [ "$compositor" = cage ]; then
    start=(cage -- sh "$tmp/cage-ready.sh")
    # wlroots opens its X11 output at 1024x768 and nothing resizes it: cage's screen has that
    # size, whatever MARROWBAY_SCREEN says.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$tmp/display" 2>"$tmp/xvfb.log" &
    await_server Xvfb $! "$tmp/xvfb.log" test -s "$tmp/display"
    display=":$(head -n 1 "$tmp/display")"
    backend=(WLR_BACKENDS=x11 DISPLAY="$display")
    nested_env=(MARROWBAY_NESTED_DISPLAY="$display")
else
    session_env+=(GTK_A11Y=none NO_AT_BRIDGE=1)
fi
"${as_user[@]}" "${session_env[@]}" "${backend[@]}" WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${start[@]}" >"$tmp/sway.log" 2>&1 &
sway=$!
await_server "$compositor" "$sway" "$tmp/sway.log" test -s "$tmp/ready"
read -r wayland_display swaysock <"$tmp/ready"
# No input device exists, so every wtype would plug in the seat's only keyboard and unplug it
# again when done: the seat's keyboard comes and goes, and a key pressed while the program is still
# taking up the new keyboard is lost. A player has one keyboard all along, with one keymap; so has
# the session: MARROWBAY_TEST_KEYBOARD (tests/wayland/keyboard) types the lines written to the
# FIFO $MARROWBAY_KEYBOARD_IN and answers each in $MARROWBAY_KEYBOARD_OUT. Without it, a wtype
# sleeping for weeks keeps a keyboard plugged in.
# cage offers no virtual keyboard: its keys come through its X server.
keyboard_env=()
if [ "$compositor" = cage ]; then
    :
elif [ -n "${MARROWBAY_TEST_KEYBOARD:-}" ]; then
    mkfifo -m 600 "$tmp/keyboard.in"
    : >"$tmp/keyboard.out"
    chown "$user:" "$tmp/keyboard.in" "$tmp/keyboard.out" 2>/dev/null
    "${as_client[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$wayland_display" \
        "$MARROWBAY_TEST_KEYBOARD" "$tmp/keyboard.in" "$tmp/keyboard.out" >"$tmp/keyboard.log" 2>&1 &
    await_server "the test keyboard" $! "$tmp/keyboard.log" grep -q '^ready$' "$tmp/keyboard.out"
    keyboard_env=(MARROWBAY_KEYBOARD_IN="$tmp/keyboard.in" MARROWBAY_KEYBOARD_OUT="$tmp/keyboard.out")
else
    "${as_client[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$wayland_display" \
        wtype -s 2000000000 >"$tmp/keyboard.log" 2>&1 &
    end_at_exit $!
fi
"${as_client[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$wayland_display" SWAYSOCK="$swaysock" \
    "${keyboard_env[@]}" "${nested_env[@]}" dbus-run-session -- "$@"
status=$?
if [ "$compositor" = cage ]; then
    # Told to end, cage aborts on an assertion as it shuts down; it ends by itself with its one
    # program.
    pkill -P "$sway" && ends_soon "$sway"
fi
if [ "$status" -ne 0 ] && [ -n "${MARROWBAY_SWAY_LOG:-}" ]; then
    cp "$tmp/sway.log" "$MARROWBAY_SWAY_LOG" 2>/dev/null
fi
exit "$status"
