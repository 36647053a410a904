// SPDX-License-Identifier: MIT

#include "framework/accelerator.h"

// Only the key value constants are used here, no GDK functions.
#include <algorithm>
#include <array>
#include <gdk/gdkkeysyms.h>
#include <utility>

namespace marrowbay {

namespace {

// Keys whose virtual key is not a letter, digit or function key.
constexpr std::array<std::pair<unsigned, std::uint16_t>, 20> kNamedKeys{{
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    // The keypad's keys with Num Lock off are the same keys to a table.
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_KP_Space, VK_SPACE},
}};

// MOD_NONE marks an unknown name here, which makes ParseShortcutText refuse the text. The names
// must match in case.
std::uint8_t ModifierNamed(std::string_view name) {
    if (name == "Ctrl") {
        return MOD_CONTROL;
    }
    if (name == "Shift") {
        return MOD_SHIFT;
    }
    if (name == "Alt") {
        return MOD_ALT;
    }
    return MOD_NONE;
}

std::uint16_t KeyNamed(std::string_view name) {
    // Single characters are settled first, so "F" alone is the letter and not a function key
    // without a number. Lower-case letters are refused.
    if (name.size() == 1) {
        const char c = name[0];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return static_cast<std::uint16_t>(c);
        }
        return 0;
    }
    if (name.size() <= 3 && name[0] == 'F') {
        unsigned number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return 0;
            }
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
        // "F6" gives 0x70 + 6 - 1 = 0x75, which is VK_F6; "F0" and "F25" are refused.
        if (number >= 1 && number <= 24) {
            return static_cast<std::uint16_t>(VK_F1 + number - 1);
        }
        return 0;
    }
    constexpr std::array<std::pair<std::string_view, std::uint16_t>, 6> kNames{{
        {"Ins", VK_INSERT},
        {"Del", VK_DELETE},
        {"Bksp", VK_BACK},
        {"Backspace", VK_BACK},
        {"Esc", VK_ESCAPE},
        {"Enter", VK_RETURN},
    }};
    const auto it =
        std::ranges::find(kNames, name, &std::pair<std::string_view, std::uint16_t>::first);
    return it == kNames.end() ? 0 : it->second;
}

} // namespace

std::optional<unsigned> MatchAccelerator(std::span<const Accelerator> table, KeyStroke stroke) {
    // Without this test, an unnamed key would match a table entry whose key was left at 0.
    if (stroke.key == 0) {
        return std::nullopt;
    }
    const auto it = std::ranges::find(table, stroke, &Accelerator::stroke);
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->command;
}

std::optional<unsigned> MatchAccelerator(std::span<const Accelerator> table,
                                         std::span<const unsigned> keyvals,
                                         std::uint8_t modifiers) {
    for (const unsigned keyval : keyvals) {
        if (auto command = MatchAccelerator(table, {VirtualKeyFromKeyval(keyval), modifiers})) {
            return command;
        }
    }
    return std::nullopt;
}

std::uint16_t VirtualKeyFromKeyval(unsigned keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
        return static_cast<std::uint16_t>('A' + (keyval - GDK_KEY_a));
    }
    if ((keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) ||
        (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)) {
        return static_cast<std::uint16_t>(keyval); // Latin-1 key values are their characters
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
        return static_cast<std::uint16_t>(VK_F1 + (keyval - GDK_KEY_F1));
    }
    const auto it =
        std::ranges::find(kNamedKeys, keyval, &std::pair<unsigned, std::uint16_t>::first);
    return it == kNamedKeys.end() ? 0 : it->second;
}

unsigned KeyvalFromVirtualKey(std::uint16_t key) {
    if (key >= 'A' && key <= 'Z') {
        // Gives the lower-case key value, so a letter does not come back as it went in: GDK_KEY_N
        // becomes 'N' and then GDK_KEY_n.
        return GDK_KEY_a + (key - 'A');
    }
    if (key >= '0' && key <= '9') {
        return key;
    }
    if (key >= VK_F1 && key <= VK_F24) {
        return GDK_KEY_F1 + (key - VK_F1);
    }
    // Several key values share a virtual key and the first in the table wins: VK_RETURN gives
    // GDK_KEY_Return, not GDK_KEY_KP_Enter. The main keys must therefore stay ahead of their
    // keypad variants.
    const auto it = std::ranges::find(kNamedKeys, key, &std::pair<unsigned, std::uint16_t>::second);
    return it == kNamedKeys.end() ? 0 : it->first;
}

std::optional<KeyStroke> ParseShortcutText(std::string_view text) {
    KeyStroke stroke;
    // Each round takes one modifier off the front: "Ctrl+Shift+N" leaves "Shift+N", then "N". A
    // plus at the very end is not a separator, so "Ctrl+" reaches KeyNamed whole and is refused
    // there.
    for (auto plus = text.find('+'); plus != std::string_view::npos && plus + 1 < text.size();
         plus = text.find('+')) {
        const std::uint8_t modifier = ModifierNamed(text.substr(0, plus));
        if (modifier == MOD_NONE) {
            return std::nullopt;
        }
        // Combined as bits, so the order of the modifiers does not matter and a repeated one
        // changes nothing.
        stroke.modifiers |= modifier;
        text.remove_prefix(plus + 1);
    }
    stroke.key = KeyNamed(text);
    if (stroke.key == 0) {
        return std::nullopt;
    }
    return stroke;
}

} // namespace marrowbay
