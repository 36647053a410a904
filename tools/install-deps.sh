#!/usr/bin/env bash
# Installs the Debian packages of the named sections of tools/debian-packages.txt that are missing.
# Usage: tools/install-deps.sh build run test
set -euo pipefail
list="$(dirname "$0")/debian-packages.txt"
wanted=()
for section in "$@"; do
    mapfile -t pkgs < <(awk -v s="[$section]" '
        /^\[/ { on = ($0 == s); next }
        on && NF && $1 !~ /^#/ { print $1 }' "$list")
    wanted+=("${pkgs[@]}")
done
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
