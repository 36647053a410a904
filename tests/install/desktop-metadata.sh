#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed desktop entry and AppStream metainfo pass the desktop's own validators (AppStream's
# two, each at its strictest), and what they name (the program, the icon, the entry) is installed
# beside them. The entry starts the program by its full path, quoted as the prefix needs, so that
# the menu shows it whether or not the prefix's bin folder is on the session's PATH.
# Usage: desktop-metadata.sh PREFIX
set -uo pipefail
prefix=$1
id=example.marrowbay.Marrowbay
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
status=0
fail() {
    echo "$*"
    status=1
}

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
appstream-util validate --nonet "$metainfo" || fail "appstream-util rejects $metainfo"
for tag in '<project_license>MIT</project_license>' '<metadata_license>CC0-1.0</metadata_license>' \
    '<url type="bugtracker">https://www.marrowbay.example/' '<url type="help">https://www.marrowbay.example/'; do
    grep -qF "$tag" "$metainfo" || fail "the metainfo lacks $tag"
done

value() { # key: its value in the desktop entry's main group
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop"
}
# The prefix of this test holds a space: the path is quoted.
program="$prefix/bin/marrowbay"
[ "$(value Exec)" = "\"$program\"" ] || fail "Exec is \"$(value Exec)\", not \"$program\" quoted"
[ -x "$program" ] || fail "$program is not installed"
icon=$(value Icon)
[ "$icon" = "$id" ] || fail "Icon is \"$icon\", not the application id $id"
for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no icon $png"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
categories=";$(value Categories)"
for category in Game ArcadeGame; do
    [[ $categories == *";$category;"* ]] || fail "Categories lack $category: $(value Categories)"
done
[ -z "$(value MimeType)" ] || fail "the program registers no file type, yet MimeType is set"

launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || fail "the metainfo launches \"$launchable\", not $id.desktop"
exit $status
