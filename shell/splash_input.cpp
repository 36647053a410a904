// SPDX-License-Identifier: MIT

#include "shell/splash_input.h"

namespace marrowbay {

bool IsSplashDismissingInput(GdkEventType type, guint button) {
    switch (type) {
    case GDK_KEY_PRESS:
        return true;
    case GDK_BUTTON_PRESS:
        // Buttons 1 to 3; the side buttons (8, 9 and up) do not count. The double and triple
        // press events only follow a single press, which already counted.
        return button >= 1 && button <= 3;
    default:
        return false;
    }
}

bool IsSplashDismissingInput(const GdkEvent& event) {
    return IsSplashDismissingInput(event.type,
                                   event.type == GDK_BUTTON_PRESS ? event.button.button : 0);
}

} // namespace marrowbay
