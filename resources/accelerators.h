// SPDX-License-Identifier: MIT

#pragma once

#include "framework/accelerator.h"

namespace marrowbay {

// Accelerator table IDR_MAINFRAME, the main frame's keys.
extern const AcceleratorTable kMainAccelerators;

} // namespace marrowbay
