#!/usr/bin/env bash
# Builds the Debian package as `cpack -G DEB` does in the build folder and checks it:
# its control fields, that it holds exactly the listed files under /usr, and that Depends names
# the packages that hold the libraries the program links and the GStreamer plug-ins the engine
# plays the sounds with, and nothing else.
# Usage: debian-package.sh BUILD WORK FILE-LIST
set -uo pipefail
build=$1 work=$2 list=$3
rm -rf "$work"
mkdir -p "$work"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
debs=("$work"/marrowbay_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "cpack made no single marrowbay_*.deb:"
    ls "$work"
    exit 1
fi
deb=${debs[0]}
status=0
fail() {
    echo "$*"
    status=1
}

dpkg-deb -I "$deb" >"$work/control.txt" || fail "dpkg-deb cannot read $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = marrowbay ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture: $(field Architecture)"
[ -n "$(field Version)" ] || fail "no Version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Description)" ] || fail "no Description"

# Files: exactly the listed ones, under /usr.
expected=$(grep -v '^#' "$list" | sed 's|^|usr/|' | LC_ALL=C sort)
found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort)
diff -u <(echo "$expected") <(echo "$found") >"$work/files.diff" ||
    fail "the package's files are not the listed ones (- listed, + packaged):
$(tail -n +3 "$work/files.diff")"

# Depends, as bare package names.
depends=$(field Depends | tr ',|' '\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | LC_ALL=C sort -u)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
owner() { # a file under this architecture's library folder: the package that installed it
    dpkg -S "*/$multiarch/$1" 2>/dev/null | sed -n '1s/:.*//p'
}
# What the program needs: the packages of the libraries it links directly ...
mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
needed=()
for soname in $(readelf -d "$work/unpacked/usr/bin/marrowbay" |
    sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    package=$(owner "$soname")
    [ -n "$package" ] || fail "no installed package holds $soname"
    needed+=("$package")
done
# ... and those of the GStreamer elements the engine plays the sounds through: playback and type
# finding, the WAVE parser, the Microsoft ADPCM decoder, the audio sink chooser.
for plugin in libgstplayback.so libgsttypefindfunctions.so libgstwavparse.so libgstadpcmdec.so \
    libgstautodetect.so; do
    package=$(owner "gstreamer-1.0/$plugin")
    [ -n "$package" ] || fail "no installed package holds the GStreamer plug-in $plugin"
    needed+=("$package")
done
needed_sorted=$(printf '%s\n' "${needed[@]}" | LC_ALL=C sort -u)
missing=$(LC_ALL=C comm -23 <(echo "$needed_sorted") <(echo "$depends"))
extra=$(LC_ALL=C comm -13 <(echo "$needed_sorted") <(echo "$depends"))
[ -z "$missing" ] || fail "Depends lacks: $missing"
[ -z "$extra" ] || fail "Depends names packages the program does not need: $extra"
for package in libwebkit2gtk-4.1-0 libgtk-3-0 libglib2.0-0 gstreamer1.0-plugins-base \
    gstreamer1.0-plugins-good gstreamer1.0-plugins-bad; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done
if [ $status -ne 0 ]; then
    echo "--- control:"
    cat "$work/control.txt"
fi
exit $status
