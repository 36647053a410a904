#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The switches that --help lists are the ones the manual page and the README describe: the three
# are written by hand, and this keeps them telling the same story.
# Usage: switches-documented.sh PROGRAM MANUAL_SOURCE README
set -uo pipefail
program=$1 manual=$2 readme=$3

# One switch per line, without its leading - or / and in lower case, sorted.
normalise() { sed -E 's/^[-/]+//' | tr '[:upper:]' '[:lower:]' | sort -u; }

help=$("$program" --help) || {
    echo "$program --help failed"
    exit 1
}
# "  -Embedding, -Automation     start without ..." -> -Embedding, -Automation
from_help=$(grep -E '^  [-/]' <<<"$help" | sed -E 's/^  //; s/   .*$//' | tr ',' '\n' |
    tr -d ' ' | normalise)
# The option lines of OPTIONS: a .B or .BR line right after .TP, quoted separators dropped.
from_manual=$(sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' "$manual" | grep -A1 '^\.TP' |
    grep -E '^\.BR? ' | sed -E 's/^\.BR? //; s/"[^"]*"//g; s/\\-/-/g' | tr ' ' '\n' |
    grep -E '^[-/]' | normalise)
# The README's command line section: the switches in backquotes at the start of each item.
tick='`'
from_readme=$(sed -n '/^## Command line/,/^## [^C]/p' "$readme" | grep -E "^- ${tick}[-/]" |
    sed -E 's/:.*$//' | grep -oE "${tick}[-/][^${tick}]*${tick}" | tr -d "$tick" | normalise)

status=0
same() {
    [ "$from_help" = "$2" ] && return
    echo "--help and the $1 differ in their switches:"
    diff <(echo "$from_help") <(echo "$2")
    status=1
}
same "manual page" "$from_manual"
same README "$from_readme"
[ $status -eq 0 ] && echo "switches:" "${from_help//$'\n'/ }"
exit $status
