#pragma once

// The program's dialog templates.

#include "framework/dialog_template.h"

#include <span>

namespace marrowbay {

inline constexpr unsigned IDD_ABOUTBOX = 100;

std::span<const DialogTemplate> MarrowbayDialogTemplates();

// The template with that id; nullptr when there is none.
const DialogTemplate* FindDialogTemplate(unsigned id);

} // namespace marrowbay
