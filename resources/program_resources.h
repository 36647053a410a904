#pragma once

#include "framework/resource_set.h"

namespace marrowbay {

// Menu 128, accelerator table 128, the string table, dialog 100, icon 128 and
// bitmap 102.
const ResourceSet& ProgramResources();

} // namespace marrowbay
