#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private headless Wayland desktop, inside its own D-Bus session with fresh
# per-user folders: wayland-session.sh sway|weston|mutter|kwin|gnome-shell|cage COMMAND...
# The command finds WAYLAND_DISPLAY set, DISPLAY unset, MARROWBAY_DESKTOP the desktop's name and
# MARROWBAY_TEST_TMP a folder of its own; per desktop also what the tests need to reach it:
#   sway    SWAYSOCK and the session's keyboard (tests/sway-session.sh starts all of it)
#   weston  a screen of 1024x768 without a panel, MARROWBAY_WESTON_SCREENSHOTS where
#           weston-screenshooter writes its pictures (the compositor's --debug protocol)
#   mutter  nested in an Xvfb of the screen's size (MARROWBAY_NESTED_DISPLAY), whose pixels and
#           XTEST keys are the desktop's own: headless mutter takes no screenshot
#   kwin    its ScreenShot2 D-Bus interface without a permission prompt, and
#           MARROWBAY_COMPOSITOR_LOG, where the window lists of its scripts are printed
#   gnome-shell  nested like mutter, with the session's bus standing in for the system bus, out
#           of the overview it starts in (as a player leaves it to start the game), and
#           without the banner that warns of a session run as root
#   cage    nested in an Xvfb (MARROWBAY_NESTED_DISPLAY) like mutter, whose XTEST keys it takes
#           (tests/sway-session.sh starts both)
# weston, mutter, GNOME Shell and KWin run as the caller (root included); sway and cage refuse
# root and run as an unprivileged user (tests/sway-session.sh).
set -u
desktop=${1:-}
shift
here=$(cd "$(dirname "$0")" && pwd)
size=1024x768
width=${size%x*}
height=${size#*x}

if [ "$desktop" = sway ] || [ "$desktop" = cage ]; then
    MARROWBAY_DESKTOP=$desktop MARROWBAY_SCREEN=$size exec "$here/../sway-session.sh" "$@"
fi
case "$desktop" in
weston | mutter | kwin | gnome-shell) ;;
*)
    echo "usage: $0 sway|weston|mutter|kwin|gnome-shell|cage COMMAND..." >&2
    exit 2
    ;;
esac

# The rest of this script runs a second time inside the session's own D-Bus bus, so that the
# compositor and the tests share it (KWin's screenshots and the accessibility bus are on it).
if [ -z "${MARROWBAY_WAYLAND_INSIDE:-}" ]; then
    tmp=$(mktemp -d)
    mkdir -p "$tmp/home" "$tmp/config" "$tmp/cache" "$tmp/data" "$tmp/runtime" "$tmp/work"
    chmod 700 "$tmp/runtime"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK -u DBUS_SESSION_BUS_ADDRESS \
        HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" \
        XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" MARROWBAY_TEST_TMP="$tmp/work" \
        MARROWBAY_WAYLAND_INSIDE="$tmp" dbus-run-session -- "$0" "$desktop" "$@"
    status=$?
    rm -rf "$tmp"
    exit "$status"
fi
tmp=$MARROWBAY_WAYLAND_INSIDE
unset MARROWBAY_WAYLAND_INSIDE
socket=wayland-marrowbay
log="$tmp/compositor.log"
# shellcheck source=tests/session-server.sh
. "$here/../session-server.sh"

extra=()
case "$desktop" in
weston)
    mkdir -p "$tmp/shots"
    # No panel and one colour behind the windows: a maximized window covers the whole screen.
    cat >"$tmp/config/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-image=none
background-type=tile
background-color=0xff103050
locking=false
EOF
    (cd "$tmp/shots" && exec weston --backend=headless-backend.so --use-pixman --debug \
        --width="$width" --height="$height" --socket="$socket" --idle-time=0 \
        --config="$tmp/config/weston.ini") >"$log" 2>&1 &
    compositor=$!
    extra=(MARROWBAY_WESTON_SCREENSHOTS="$tmp/shots")
    ;;
mutter | gnome-shell)
    display=:$((100 + RANDOM % 800))
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] || break
        display=:$((100 + RANDOM % 800))
    done
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    await_server Xvfb $! "$tmp/xvfb.log" env DISPLAY="$display" xdpyinfo >/dev/null 2>&1
    shell=(mutter)
    if [ "$desktop" = gnome-shell ]; then
        shell=(env DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" gnome-shell)
        gsettings set org.gnome.desktop.notifications show-banners false
    fi
    start_nested() {
        DISPLAY=$display MUTTER_DEBUG_DUMMY_MODE_SPECS=$size "${shell[@]}" --nested --wayland \
            --no-x11 --wayland-display="$socket" >"$log" 2>&1 &
        compositor=$!
    }
    start_nested
    extra=(MARROWBAY_NESTED_DISPLAY="$display")
    ;;
kwin)
    # The installed binary carries a file capability that keeps it from running as root; a
    # plain copy has none.
    cp /usr/bin/kwin_wayland "$tmp/kwin_wayland"
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$tmp/kwin_wayland" --virtual --width "$width" \
        --height "$height" --no-lockscreen --no-global-shortcuts --socket "$socket" >"$log" 2>&1 &
    compositor=$!
    # KWin's scripts print into its log, where the tests read the window list.
    extra=(MARROWBAY_COMPOSITOR_LOG="$log")
    ;;
esac
await_server "$desktop" "$compositor" "$log" test -S "$XDG_RUNTIME_DIR/$socket"
if [ "$desktop" = kwin ]; then
    await "KWin's screenshots" "$compositor" "$log" \
        gdbus introspect --session --dest org.kde.KWin --object-path /org/kde/KWin/ScreenShot2 \
        --only-properties >/dev/null 2>&1
fi
if [ "$desktop" = gnome-shell ]; then
    # shellcheck disable=SC2317 # called through try_for and await
    overview() { # Get, or Set VALUE
        gdbus call --session --timeout 5 --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method "org.freedesktop.DBus.Properties.$1" org.gnome.Shell OverviewActive "${@:2}" \
            2>/dev/null
    }
    # shellcheck disable=SC2317
    overview_shown() { overview Get | grep -q true; }
    # shellcheck disable=SC2317
    overview_hidden() {
        overview Set '<false>' >/dev/null
        overview Get | grep -q false
    }
    # Shown once its start-up animation has run; told to hide until it says it has. A nested
    # shell now and then never answers on its bus (seen here once in some dozens of starts): it
    # is started again, since its start is not what the lane tests.
    for attempt in 1 2 3; do
        try_for 60 "$compositor" overview_shown && break
        if [ "$attempt" -eq 3 ]; then
            echo "GNOME Shell's overview did not come:" >&2
            cat "$log" >&2
            exit 1
        fi
        echo "GNOME Shell's overview did not come; starting the shell again" >&2
        end_process "$compositor"
        rm -f "$XDG_RUNTIME_DIR/$socket" "$XDG_RUNTIME_DIR/$socket.lock"
        start_nested
        await_server "$desktop" "$compositor" "$log" test -S "$XDG_RUNTIME_DIR/$socket"
    done
    await "GNOME Shell without its overview" "$compositor" "$log" overview_hidden
fi
env -u DISPLAY WAYLAND_DISPLAY="$socket" MARROWBAY_DESKTOP="$desktop" "${extra[@]}" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- $desktop's log" >&2
    tail -n 40 "$log" >&2
fi
exit "$status"
