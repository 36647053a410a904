#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed manual page formats without a warning and gives man's index its one-line summary.
# Usage: manual.sh PREFIX
set -uo pipefail
page="$1/share/man/man6/marrowbay.6.gz"
status=0
[ -f "$page" ] || {
    echo "no manual page $page"
    exit 1
}
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "formatting $page warns:"
    echo "$warnings"
    status=1
fi
whatis=$(lexgrog "$page") || {
    echo "lexgrog finds no NAME line for the index: $whatis"
    status=1
}
text=$(MANWIDTH=100 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES; do
    grep -q "^$section\$" <<<"$text" || {
        echo "the manual page has no section $section"
        status=1
    }
done
exit $status
