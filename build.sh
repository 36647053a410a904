#!/usr/bin/env bash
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
    tools/install-deps.sh build run
    configure_and_build build
    exec build/shell/marrowbay "${@:2}"
    ;;
test)
    tools/install-deps.sh build run test
    configure_and_build build
    tools/check-sources.sh build
    # The display-free code runs again under AddressSanitizer and UBSan.
    configure_and_build build/sanitize -DMARROWBAY_SANITIZE=ON -DMARROWBAY_UNIT_TESTS_ONLY=ON
    (cd build/sanitize && ctest --output-on-failure -j "$jobs")
    # The fuzzers, built with clang, each run for a short while; fuzz/run runs them for longer.
    configure_and_build build/fuzz -DMARROWBAY_FUZZ=ON -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++
    (cd build/fuzz && ctest --output-on-failure -j "$jobs")
    (cd build && ctest --output-on-failure -j "$jobs")
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
