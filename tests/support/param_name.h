// SPDX-License-Identifier: MIT

#pragma once

// The name of each case of a parameterised test: its row's own `name`, so that a failing case
// says which row it was. Header only.

#include <string>

namespace marrowbay::testing {

// The last argument of INSTANTIATE_TEST_SUITE_P: `::testing::ValuesIn(kCases), ParamName{}`.
struct ParamName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

} // namespace marrowbay::testing
