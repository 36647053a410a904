#pragma once

#include "framework/accelerator.h"

namespace marrowbay {

// Accelerator table 128, the main frame's keys.
extern const AcceleratorTable kMainAccelerators;

} // namespace marrowbay
