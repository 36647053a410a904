#!/usr/bin/env bash
# The installed desktop entry and AppStream metainfo pass the desktop's own validators, and what
# they name (the program, the icon, the entry) is installed beside them.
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
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

value() { # key: its value in the desktop entry's main group
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop"
}
exec_program=$(value Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_program" ] || fail "Exec names $exec_program, which is not in $prefix/bin"
icon=$(value Icon)
[ "$icon" = "$id" ] || fail "Icon is \"$icon\", not the application id $id"
for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no icon $png"
done
categories=";$(value Categories)"
for category in Game ArcadeGame; do
    [[ $categories == *";$category;"* ]] || fail "Categories lack $category: $(value Categories)"
done
[ -z "$(value MimeType)" ] || fail "the program registers no file type, yet MimeType is set"

launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || fail "the metainfo launches \"$launchable\", not $id.desktop"
exit $status
