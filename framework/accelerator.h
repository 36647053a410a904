// SPDX-License-Identifier: MIT

#pragma once

// Accelerator tables: a virtual key with an exact set of modifiers stands for a command.
// Display-free; keys are the system-neutral virtual key codes the tables are written in.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace marrowbay {

// Virtual keys: letters and digits are their upper-case ASCII codes.
enum : std::uint16_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F6 = 0x75,
    VK_F24 = 0x87,
};

enum Modifier : std::uint8_t { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4 };

struct KeyStroke {
    std::uint16_t key = 0; // virtual key; 0 for a key no table can name
    std::uint8_t modifiers = MOD_NONE;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

struct Accelerator {
    KeyStroke stroke;
    unsigned command;
};

struct AcceleratorTable {
    unsigned id;
    std::span<const Accelerator> entries;
};

// The command of the first entry whose key and modifiers both equal the stroke's exactly:
// Ctrl+Shift+N is not Ctrl+N.
std::optional<unsigned> MatchAccelerator(std::span<const Accelerator> table, KeyStroke stroke);

// The same for a key press given as the GDK key values of its key: first the one the active
// layout group gives, then the key's values in the other groups. As GTK's own accelerators do, a
// key matches by any group's letter when the active group's does not, so that Ctrl+N works with a
// Russian layout active beside a Latin one; the modifiers still have to match exactly.
std::optional<unsigned> MatchAccelerator(std::span<const Accelerator> table,
                                         std::span<const unsigned> keyvals, std::uint8_t modifiers);

// The virtual key of a GDK key value (either case of a letter gives the same key); 0 for keys
// that have none.
std::uint16_t VirtualKeyFromKeyval(unsigned keyval);

// The GDK key value shown for a virtual key in a menu's shortcut text; 0 when there is none.
unsigned KeyvalFromVirtualKey(std::uint16_t key);

// The stroke written as a menu item's shortcut text ("Ctrl+N", "Shift+F6"); nullopt when the text
// names no key.
std::optional<KeyStroke> ParseShortcutText(std::string_view text);

} // namespace marrowbay
