#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package the Debian way (dpkg-buildpackage -us -uc -b on debian/) from two
# copies of the sources at paths of different lengths, and checks it: the two packages are the
# same byte for byte; lintian finds no error or warning (its informational and pedantic notes are
# printed); the build gave no compiler warning with dpkg-buildflags' hardened flags; the control
# fields; exactly the listed files, the program in /usr/games, the menu entry naming it there; and
# Depends names the packages that hold the libraries the program links and the GStreamer plug-ins
# the engine plays the sounds with, and nothing else.
# Usage: debian-package.sh SOURCE WORK FILE-LIST
set -uo pipefail
source=$1 work=$2 list=$3
rm -rf "$work"
mkdir -p "$work"
status=0
fail() {
    echo "$*"
    status=1
}
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing (tools/install-deps.sh test installs it)"
        exit 1
    }
done

# The sources as a packager gets them: what git tracks, or the tree without build folders.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files --cached --others --exclude-standard) >"$work/sources.txt"
else
    (cd "$source" && find . -path ./.git -prune -o -path './build*' -prune -o -type f -print |
        sed 's|^\./||') >"$work/sources.txt"
fi
# No space in either path: dpkg-buildflags maps the source path away (-ffile-prefix-map) only
# from a path without one.
trees=("$work/a/marrowbay" "$work/a-longer-path/marrowbay")
jobs=$(($(nproc 2>/dev/null || echo 2) / 2 + 1))
pids=()
for tree in "${trees[@]}"; do
    mkdir -p "$tree"
    (cd "$source" && tar -cf - -T "$work/sources.txt") | tar -xf - -C "$tree"
    (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b \
        >"$tree/../build.log" 2>&1) &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "dpkg-buildpackage failed in ${trees[$i]}:"
        tail -n 40 "${trees[$i]}/../build.log"
        exit 1
    fi
done
version=$(dpkg-parsechangelog -l "${trees[0]}/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
debs=()
for tree in "${trees[@]}"; do
    debs+=("$(dirname "$tree")/marrowbay_${version}_${arch}.deb")
done
deb=${debs[0]}
[ -f "$deb" ] || {
    echo "no $deb was built:"
    ls "$(dirname "$deb")"
    exit 1
}
cmp -s "${debs[0]}" "${debs[1]}" ||
    fail "the packages built from \"${trees[0]}\" and \"${trees[1]}\" differ"

warnings=$(grep -hE '(warning|error):' "$work"/*/build.log | grep -v '^CMake ' | sort -u)
[ -z "$warnings" ] || fail "the build warned:
$warnings"

lintian -I --pedantic "$deb" >"$work/lintian.txt" 2>&1
grep -vi '^running with root privileges' "$work/lintian.txt" | sed 's/^/lintian: /'
if grep -qE '^[EW]: ' "$work/lintian.txt"; then
    fail "lintian reports errors or warnings"
fi
if grep -q 'hardening-no' "$work/lintian.txt"; then
    fail "the program lacks some of the hardening"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = marrowbay ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *'<'*'@marrowbay.example>' ]] || fail "Maintainer: $(field Maintainer)"

# Files: exactly the listed ones under /usr, the program in /usr/games, with the copyright and the
# changelog.
expected=$( (grep -v '^#' "$list" | sed 's|^bin/|games/|; s|^|usr/|'
    echo usr/share/doc/marrowbay/changelog.gz
    echo usr/share/doc/marrowbay/copyright) | LC_ALL=C sort)
found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort)
diff -u <(echo "$expected") <(echo "$found") >"$work/files.diff" ||
    fail "the package's files are not the listed ones (- listed, + packaged):
$(tail -n +3 "$work/files.diff")"
mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
exec_line=$(grep '^Exec=' "$work/unpacked/usr/share/applications/example.marrowbay.Marrowbay.desktop")
[ "$exec_line" = "Exec=/usr/games/marrowbay" ] || fail "the menu entry's $exec_line"

# Depends, as bare package names.
depends=$(field Depends | tr ',|' '\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | LC_ALL=C sort -u)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
owner() { # a file under this architecture's library folder: the package that installed it
    dpkg -S "*/$multiarch/$1" 2>/dev/null | sed -n '1s/:.*//p'
}
# What the program needs: the packages of the libraries it links directly ...
needed=()
for soname in $(readelf -d "$work/unpacked/usr/games/marrowbay" |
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
if [ $status -ne 0 ]; then
    echo "--- control:"
    dpkg-deb -I "$deb"
fi
exit $status
