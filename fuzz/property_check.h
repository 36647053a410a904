// SPDX-License-Identifier: MIT

#pragma once

// CHECK(property) for the fuzzers: a property that does not hold is said in words, then the
// process aborts, which libFuzzer keeps as a finding with the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace marrowbay::fuzz {

[[noreturn]] inline void PropertyFailed(const char* property, int line) {
    std::fprintf(stderr, "property does not hold (line %d): %s\n", line, property);
    std::abort();
}

} // namespace marrowbay::fuzz

#define CHECK(property)                                                                            \
    ((property) ? void() : ::marrowbay::fuzz::PropertyFailed(#property, __LINE__))
