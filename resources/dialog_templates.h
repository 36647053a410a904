// SPDX-License-Identifier: MIT

#pragma once

// The program's dialog templates.

#include "framework/dialog_template.h"
#include "resources/resource_ids.h"

#include <span>

namespace marrowbay {

std::span<const DialogTemplate> MarrowbayDialogTemplates();

} // namespace marrowbay
