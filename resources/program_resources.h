// SPDX-License-Identifier: MIT

#pragma once

#include "framework/resource_set.h"

namespace marrowbay {

// Menu, accelerator table and icon IDR_MAINFRAME, the string table, dialog IDD_ABOUTBOX and
// bitmap IDB_SPLASH (resources/resource_ids.h).
const ResourceSet& ProgramResources();

} // namespace marrowbay
