// SPDX-License-Identifier: MIT

#pragma once

// How the program names one stored picture or sound: its key in the store and its file in the
// bundle of pages. Data only, so that the store's catalogue and the art tool that writes the files
// may both read the lists made of it.

#include <string_view>

namespace marrowbay {

struct StoredName {
    std::string_view key;  // as the catalogue keeps it, in upper case (any case finds it)
    std::string_view file; // below pages/

    friend constexpr bool operator==(const StoredName&, const StoredName&) = default;
};

} // namespace marrowbay
