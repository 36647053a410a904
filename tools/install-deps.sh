#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named sections of tools/debian-packages.txt that are missing.
# A package listed with "no-recommends" after its name comes without the packages it recommends
# (KWin's would bring a whole Plasma desktop).
# Usage: tools/install-deps.sh build run test
set -euo pipefail
list="$(dirname "$0")/debian-packages.txt"
wanted=()
for section in "$@"; do
    mapfile -t pkgs < <(awk -v s="[$section]" '
        /^\[/ { on = ($0 == s); next }
        on && NF && $1 !~ /^#/ { print $1 ($2 == "no-recommends" ? " lean" : "") }' "$list")
    wanted+=("${pkgs[@]}")
done
missing=()
lean=()
for entry in "${wanted[@]}"; do
    p=${entry%% *}
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
    if [ "$entry" != "$p" ]; then
        lean+=("$p")
    else
        missing+=("$p")
    fi
done
[ $((${#missing[@]} + ${#lean[@]})) -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]} ${lean[*]}"
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
if [ ${#lean[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${lean[@]}"
fi
