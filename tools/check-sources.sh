#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source checks of the test suite: every C++ file as .clang-format lays it out and including
# only what its folder may (ARCHITECTURE.md), every shell script clean under shellcheck, every
# Python file compiling and clean under pyflakes, every source file with its license line, every
# script we store compiling in a JavaScript engine, and every .cpp file named in a CMakeLists
# (the lists are explicit, so a file left out would silently not be built or tested).
# Usage: tools/check-sources.sh BUILD_DIR   (a full build: its bundle lists say which files the
# program stores, its compile_commands.json which files it compiles)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
build=${1:?usage: $0 BUILD_DIR}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
    mapfile -t files < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print |
        sed 's|^\./||')
fi

cpp=() shell=() python=() scripts=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    case "$f" in
    *.cpp | *.h) cpp+=("$f") ;;
    *.js) scripts+=("$f") ;;
    *.py) python+=("$f") ;;
    pages/info/*.html) scripts+=("$f") ;;
    *)
        if head -n 1 "$f" | grep -qE '^#!.*\b(ba)?sh\b'; then
            shell+=("$f")
        elif head -n 1 "$f" | grep -qE '^#!.*\bpython3?\b'; then
            python+=("$f")
        fi
        ;;
    esac
done
scripts+=("$build"/*/*.gresource.xml)

status=0
# Every source file names its license (LICENSE) in its first lines. The pages carry none: a
# comment there would be a node of their document.
licensed=("${cpp[@]}" "${shell[@]}" "${python[@]}")
for f in "${files[@]}"; do
    case "$f" in
    *.js | *.cmake | CMakeLists.txt | */CMakeLists.txt) [ -f "$f" ] && licensed+=("$f") ;;
    esac
done
echo "license lines: ${#licensed[@]} files"
for f in "${licensed[@]}"; do
    if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT'; then
        echo "$f: no SPDX-License-Identifier line in its first three lines"
        status=1
    fi
done
echo "clang-format: ${#cpp[@]} files"
clang-format --dry-run --Werror "${cpp[@]}" || status=1
# The folders (or single headers) whose headers each folder's code may include; the others may
# include any. pages/ holds only data (the lists of stored pictures and sounds) that the store and
# the art tool both read; so does resources/program_art_files.h.
declare -A may_include=([framework]="framework" [resources]="framework resources"
    [host]="framework host pages" [pages]="pages" [bench]="bench framework"
    [art]="art pages resources/program_art_files.h"
    [data]="data framework" [fuzz]="fuzz framework host")
echo "includes: ${#cpp[@]} files"
for f in "${cpp[@]}"; do
    room=${f%%/*}
    [ -n "${may_include[$room]:-}" ] || continue
    while IFS=: read -r line included; do
        [[ " ${may_include[$room]} " == *" ${included%%/*} "* ]] && continue
        [[ " ${may_include[$room]} " == *" $included "* ]] && continue
        echo "$f:$line: $room/ may not include $included"
        status=1
    done < <(grep -n '^#include "[a-z_]*/' "$f" | sed 's|^\([0-9]*\):#include "\([^"]*\)".*|\1:\2|')
done
echo "listed in the build: ${#cpp[@]} files"
if [ -f "$build/compile_commands.json" ]; then
    compiled=$(python3 -c 'import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.realpath(os.path.join(entry["directory"], entry["file"])))' \
        "$build/compile_commands.json")
    for f in "${cpp[@]}"; do
        [[ $f == *.cpp ]] || continue
        if [[ $f == fuzz/* ]]; then
            # The fuzzers are built only in a build of their own (-DMARROWBAY_FUZZ=ON).
            name=$(basename "$f" .cpp)
            grep -Eq "^marrowbay_fuzzer\(${name}[ )]" fuzz/CMakeLists.txt && continue
        elif grep -Fxq "$(realpath "$f")" <<<"$compiled"; then
            continue
        fi
        echo "$f: named in no CMakeLists.txt, so never built"
        status=1
    done
else
    echo "$build/compile_commands.json is missing: configure $build first"
    status=1
fi
echo "shellcheck: ${#shell[@]} scripts"
shellcheck "${shell[@]}" || status=1
echo "python: ${#python[@]} files"
if [ ${#python[@]} -gt 0 ]; then
    # Compiled files go to the build folder, not beside the sources.
    PYTHONPYCACHEPREFIX="$build/pycache" python3 -m py_compile "${python[@]}" || status=1
    pyflakes3 "${python[@]}" || status=1
fi
echo "scripts: ${#scripts[@]} files"
node tools/check-scripts.js "${scripts[@]}" || status=1
[ $status -eq 0 ] && echo "source checks passed" || echo "source checks FAILED" >&2
exit $status
