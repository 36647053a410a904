#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The uninstaller that `cmake --install` puts into a prefix removes exactly what that install
# added, the folders it made included, and nothing else: into a prefix (its path with a space)
# that already holds files and some of the same folders, install, uninstall, and the tree is as
# before, file for file and folder for folder. Installed twice it is the same; a file changed
# after the install is kept (and named), and so is the folder it is in; so is a file that dpkg
# says a package owns (a stand-in dpkg-query says so of one file).
# Usage: uninstall.sh BUILD WORK
set -uo pipefail
build=$1 work=$2
rm -rf "$work"
prefix="$work/prefix with space"
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps" \
    "$prefix/share/man"
echo other >"$prefix/bin/other-program"
echo other >"$prefix/share/applications/other.desktop"
echo other >"$prefix/share/icons/hicolor/48x48/apps/other.png"
status=0
fail() {
    echo "$*"
    status=1
}
tree() { # every path under the prefix with its kind and, for a file, its bytes' sum
    (cd "$prefix" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort | while read -r kind path; do
        if [ "$kind" = f ]; then
            echo "$kind $path $(sha256sum <"$path" | cut -d' ' -f1)"
        else
            echo "$kind $path"
        fi
    done)
}
install_into_prefix() {
    cmake --install "$build" --prefix "$prefix" >>"$work/install.log" 2>&1 ||
        fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
}
uninstaller="$prefix/libexec/marrowbay/uninstall"
before=$(tree)

for times in 1 2; do
    for _ in $(seq $times); do
        install_into_prefix
    done
    [ -x "$uninstaller" ] || fail "the install put no uninstaller at $uninstaller"
    [ -f "$prefix/bin/marrowbay" ] || fail "the install put no program into $prefix/bin"
    "$uninstaller" >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed: $(cat "$work/uninstall.log")"
    diff -u <(echo "$before") <(tree) >"$work/tree.diff" ||
        fail "installed $times times and uninstalled, the prefix is not as before (- before, + after):
$(tail -n +3 "$work/tree.diff")"
done

# Uninstalls with PATH as given and checks that FILE was kept, with the uninstaller's word for
# why, and that all else is as before once FILE and its folder are gone.
expect_kept() { # file, the uninstaller's reason, PATH
    PATH="$3" "$uninstaller" >"$work/uninstall.log" 2>&1 ||
        fail "the uninstaller failed: $(cat "$work/uninstall.log")"
    grep -qF "kept $1: $2" "$work/uninstall.log" ||
        fail "the uninstaller did not say \"kept $1: $2\": $(cat "$work/uninstall.log")"
    [ -f "$1" ] || fail "the uninstaller removed $1 ($2)"
    rm -f "$1"
    rmdir "$(dirname "$1")"
    diff -u <(echo "$before") <(tree) >"$work/tree.diff" ||
        fail "besides $1, the uninstaller left or removed (- before, + after):
$(tail -n +3 "$work/tree.diff")"
}

# A file changed since the install stays, with its folder; the rest goes.
install_into_prefix
metainfo="$prefix/share/metainfo/example.marrowbay.Marrowbay.metainfo.xml"
echo "edited by hand" >>"$metainfo"
expect_kept "$metainfo" "it was changed after it was installed" "$PATH"

# A file of an installed package stays though its bytes are the installed ones.
install_into_prefix
page="$prefix/share/man/man6/marrowbay.6.gz"
mkdir -p "$work/dpkg"
cat >"$work/dpkg/dpkg-query" <<STANDIN
#!/bin/sh
[ "\$1" = -S ] && [ "\$2" = "$page" ] && echo "marrowbay: \$2" && exit 0
exit 1
STANDIN
chmod +x "$work/dpkg/dpkg-query"
expect_kept "$page" "it belongs to the package marrowbay" "$work/dpkg:$PATH"
exit $status
