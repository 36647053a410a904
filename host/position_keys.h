// SPDX-License-Identifier: MIT

#pragma once

// The game's keys by where they are on the keyboard as well as by their letter. The pages move
// the dog on the letters w, a, s and d; on a layout that puts other letters there (AZERTY,
// Dvorak, Cyrillic), and with Caps Lock on, the keys at those places give the page the game's
// letter of their place. Display-free: key values are GDK's, keycodes XKB's (the kernel's evdev
// code plus 8), which GDK hands over as the hardware keycode on X11 and Wayland alike.

#include <optional>

namespace marrowbay {

// The key value the page is to see for a key press in place of its own, or nullopt to leave it.
// A game letter stays as it is wherever it is; a key at the W, A, S or D place of a US keyboard
// gives that place's lower-case letter unless the layout's own is one of the game's. Only a key
// pressed without Shift, Ctrl, Alt or Super is changed (Caps Lock and Num Lock do not count):
// a Shift+W the player typed stays upper-case, which moves nothing.
std::optional<unsigned> GameLetterOfPosition(unsigned keyval, unsigned keycode, bool plain);

} // namespace marrowbay
