// SPDX-License-Identifier: MIT

#pragma once

#include "framework/string_table.h"

namespace marrowbay {

// The program's string table: its own entries and the framework's texts it can show.
extern const StringTable kStringTable;

} // namespace marrowbay
