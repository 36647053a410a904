#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build as a user and as a packager would, and checks that exactly the listed files
# land, and only inside the prefix:
#   cmake --install BUILD --strip --prefix "ROOT/prefix with space"   (the README's way; with the
#                                        uninstaller and its list beside the launcher)
#   DESTDIR="ROOT/dest dir" cmake --install BUILD --prefix /usr
# Usage: install-files.sh BUILD ROOT FILE-LIST
set -euo pipefail
build=$1 root=$2 list=$3
rm -rf "$root"
mkdir -p "$root"
cmake --install "$build" --strip --prefix "$root/prefix with space" >"$root/install.log"
DESTDIR="$root/dest dir" cmake --install "$build" --prefix /usr >>"$root/install.log"

listed=$(grep -v '^#' "$list")
status=0
check_tree() { # folder, how it was installed, files it has beyond the list...
    local found expected
    expected=$(printf '%s\n' "$listed" "${@:3}" | LC_ALL=C sort)
    found=$(cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    if ! diff -u <(echo "$expected") <(echo "$found") >"$root/diff"; then
        echo "$2: the installed files are not the listed ones (- listed, + installed):"
        tail -n +3 "$root/diff"
        status=1
    fi
}
check_tree "$root/prefix with space" "--prefix" libexec/marrowbay/install-manifest.txt \
    libexec/marrowbay/uninstall
check_tree "$root/dest dir/usr" "DESTDIR"
outside=$(cd "$root/dest dir" && find . -mindepth 1 -maxdepth 1 ! -name usr)
if [ -n "$outside" ]; then
    echo "DESTDIR: written outside the prefix: $outside"
    status=1
fi
if [ ! -x "$root/prefix with space/bin/marrowbay" ]; then
    echo "the installed program is not executable"
    status=1
elif readelf -S "$root/prefix with space/bin/marrowbay" | grep -qE '\.(debug_info|symtab)\b'; then
    echo "the program installed with --strip still carries debug information or symbols"
    status=1
fi
exit $status
