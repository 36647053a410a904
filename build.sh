#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One entry point for players and developers on Debian 12:
#   ./build.sh play   installs what is missing, builds and starts the game
#   ./build.sh test   installs what is missing, builds and runs the whole test suite
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

configure_and_build() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
play)
    # The game and what is installed with it: no tests, no tools, nothing the tests need.
    tools/install-deps.sh build run
    configure_and_build build -DBUILD_TESTING=OFF -DMARROWBAY_WERROR=OFF
    exec build/shell/marrowbay "${@:2}"
    ;;
test)
    # Everything, with every warning an error, in more than one configuration so that a build
    # with another optimisation level or compiler stays clean.
    tools/install-deps.sh build run test
    configure_and_build build -DBUILD_TESTING=ON -DMARROWBAY_WERROR=ON
    tools/check-sources.sh build
    # The display-free code runs again under AddressSanitizer and UBSan, the whole build at -O3.
    configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=Release -DMARROWBAY_WERROR=ON \
        -DMARROWBAY_SANITIZE=ON -DMARROWBAY_UNIT_TESTS_ONLY=ON
    (cd build/sanitize && ctest --output-on-failure -j "$jobs")
    # The fuzzers, built with clang, each run for a short while; fuzz/run runs them for longer.
    configure_and_build build/fuzz -DMARROWBAY_WERROR=ON -DMARROWBAY_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    (cd build/fuzz && ctest --output-on-failure -j "$jobs")
    (cd build && ctest --output-on-failure -j "$jobs")
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
