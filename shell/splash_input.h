// SPDX-License-Identifier: MIT

#pragma once

// Which input ends the splash screen: any key press (modifiers, Alt combinations and F10
// included) and a press of the left, middle or right mouse button, wherever in the program it
// happens. Releases, pointer motion, wheel turns and everything else leave it. Needs no display.

#include <gdk/gdk.h>

namespace marrowbay {

bool IsSplashDismissingInput(GdkEventType type, guint button);

bool IsSplashDismissingInput(const GdkEvent& event);

} // namespace marrowbay
