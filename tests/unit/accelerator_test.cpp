// SPDX-License-Identifier: MIT

#include "framework/accelerator.h"
#include "framework/command_ids.h"
#include "resources/accelerators.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace marrowbay {
namespace {

// The name is printed when the case fails, since all cases go through one EXPECT line. An empty
// command means that the stroke must match no entry.
struct MatchCase {
    const char* name;
    KeyStroke stroke;
    std::optional<unsigned> command;
};

TEST(AcceleratorTable, MatchesKeysWithExactlyTheirModifiers) {
    // Some commands have two strokes, such as Ctrl+Z and Alt+Backspace for undo. The last row uses
    // key 0, which VirtualKeyFromKeyval gives for a key it does not know: even with Ctrl held it
    // must not hit an entry.
    const MatchCase cases[] = {
        {"Ctrl+N", {'N', MOD_CONTROL}, ID_FILE_NEW},
        {"Ctrl+O", {'O', MOD_CONTROL}, ID_FILE_OPEN},
        {"Ctrl+S", {'S', MOD_CONTROL}, ID_FILE_SAVE},
        {"Ctrl+Z", {'Z', MOD_CONTROL}, ID_EDIT_UNDO},
        {"Ctrl+X", {'X', MOD_CONTROL}, ID_EDIT_CUT},
        {"Ctrl+C", {'C', MOD_CONTROL}, ID_EDIT_COPY},
        {"Ctrl+V", {'V', MOD_CONTROL}, ID_EDIT_PASTE},
        {"Alt+Backspace", {VK_BACK, MOD_ALT}, ID_EDIT_UNDO},
        {"Shift+Delete", {VK_DELETE, MOD_SHIFT}, ID_EDIT_CUT},
        {"Ctrl+Insert", {VK_INSERT, MOD_CONTROL}, ID_EDIT_COPY},
        {"Shift+Insert", {VK_INSERT, MOD_SHIFT}, ID_EDIT_PASTE},
        {"F6", {VK_F6, MOD_NONE}, ID_NEXT_PANE},
        {"Shift+F6", {VK_F6, MOD_SHIFT}, ID_PREV_PANE},
        // A modifier more or less is another key.
        {"Ctrl+Shift+N", {'N', MOD_CONTROL | MOD_SHIFT}, std::nullopt},
        {"Ctrl+Alt+N", {'N', MOD_CONTROL | MOD_ALT}, std::nullopt},
        {"N", {'N', MOD_NONE}, std::nullopt},
        {"Alt+N", {'N', MOD_ALT}, std::nullopt},
        {"Ctrl+F6", {VK_F6, MOD_CONTROL}, std::nullopt},
        {"Insert", {VK_INSERT, MOD_NONE}, std::nullopt},
        {"Ctrl+Shift+Insert", {VK_INSERT, MOD_CONTROL | MOD_SHIFT}, std::nullopt},
        {"Backspace", {VK_BACK, MOD_NONE}, std::nullopt},
        // The game's own keys pass.
        {"w", {'W', MOD_NONE}, std::nullopt},
        {"a", {'A', MOD_NONE}, std::nullopt},
        {"s", {'S', MOD_NONE}, std::nullopt},
        {"d", {'D', MOD_NONE}, std::nullopt},
        {"Shift+S", {'S', MOD_SHIFT}, std::nullopt},
        {"a key no table names", {0, MOD_CONTROL}, std::nullopt},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(MatchAccelerator(kMainAccelerators.entries, c.stroke), c.command) << c.name;
    }
}

struct GroupCase {
    const char* name;
    std::vector<unsigned> keyvals; // the active group's first
    std::uint8_t modifiers;
    std::optional<unsigned> command;
};

TEST(AcceleratorTable, MatchesAKeyByTheLetterOfAnyLayoutGroup) {
    const GroupCase cases[] = {
        {"Ctrl+N, Russian active beside US",
         {GDK_KEY_Cyrillic_te, GDK_KEY_n},
         MOD_CONTROL,
         ID_FILE_NEW},
        {"Ctrl+N with Caps Lock, Russian active",
         {GDK_KEY_Cyrillic_TE, GDK_KEY_n},
         MOD_CONTROL,
         ID_FILE_NEW},
        {"Ctrl+Shift+N, Russian active",
         {GDK_KEY_Cyrillic_TE, GDK_KEY_n},
         MOD_CONTROL | MOD_SHIFT,
         std::nullopt},
        {"N alone, Russian active", {GDK_KEY_Cyrillic_te, GDK_KEY_n}, MOD_NONE, std::nullopt},
        {"Ctrl and a Russian letter with no Latin group",
         {GDK_KEY_Cyrillic_te},
         MOD_CONTROL,
         std::nullopt},
        // The active group's letter goes first: a key that is O there and S elsewhere is Ctrl+O.
        {"active group first", {GDK_KEY_o, GDK_KEY_s}, MOD_CONTROL, ID_FILE_OPEN},
        {"Ctrl+S through the second group",
         {GDK_KEY_Cyrillic_yeru, GDK_KEY_s},
         MOD_CONTROL,
         ID_FILE_SAVE},
        {"no key values", {}, MOD_CONTROL, std::nullopt},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(MatchAccelerator(kMainAccelerators.entries, c.keyvals, c.modifiers), c.command)
            << c.name;
    }
}

TEST(AcceleratorTable, EveryEntryCanBeTypedAndShown) {
    // The GTK side turns key values into virtual keys and back for the menu's shortcut text.
    for (const Accelerator& entry : kMainAccelerators.entries) {
        // The round trip starts from the virtual key because the other way is not unique:
        // GDK_KEY_Insert and GDK_KEY_KP_Insert both give VK_INSERT. Zero means no key value, and
        // then the way back has nothing to show.
        const unsigned keyval = KeyvalFromVirtualKey(entry.stroke.key);
        ASSERT_NE(keyval, 0u) << entry.command;
        EXPECT_EQ(VirtualKeyFromKeyval(keyval), entry.stroke.key) << entry.command;
    }
}

TEST(VirtualKeys, FromGdkKeyValues) {
    // Zero is expected for modifiers pressed alone, for an accented letter and for F25, one past
    // the last function key with a virtual key.
    const std::pair<unsigned, std::uint16_t> cases[] = {
        {GDK_KEY_n, 'N'},
        {GDK_KEY_N, 'N'}, // Shift gives the capital; the key is the same
        {GDK_KEY_7, '7'},
        {GDK_KEY_F1, VK_F1},
        {GDK_KEY_F6, VK_F6},
        {GDK_KEY_F24, VK_F24},
        {GDK_KEY_Insert, VK_INSERT},
        {GDK_KEY_KP_Insert, VK_INSERT},
        {GDK_KEY_Delete, VK_DELETE},
        {GDK_KEY_KP_Delete, VK_DELETE},
        {GDK_KEY_BackSpace, VK_BACK},
        {GDK_KEY_ISO_Left_Tab, VK_TAB},
        {GDK_KEY_Control_L, 0},
        {GDK_KEY_Shift_R, 0},
        {GDK_KEY_Caps_Lock, 0},
        {GDK_KEY_eacute, 0},
        {GDK_KEY_F25, 0},
    };
    for (const auto& [keyval, key] : cases) {
        EXPECT_EQ(VirtualKeyFromKeyval(keyval), key) << keyval;
    }
}

TEST(ShortcutText, ParsesModifiersAndKey) {
    struct Case {
        const char* text;
        std::optional<KeyStroke> stroke;
    };
    // The refused texts cover a missing key, an unknown modifier, and F0 and F25, the numbers just
    // outside F1 to F24.
    const Case cases[] = {
        {"Ctrl+N", KeyStroke{'N', MOD_CONTROL}},
        {"Shift+F6", KeyStroke{VK_F6, MOD_SHIFT}},
        {"F6", KeyStroke{VK_F6, MOD_NONE}},
        {"Ctrl+Shift+Ins", KeyStroke{VK_INSERT, MOD_CONTROL | MOD_SHIFT}},
        {"Alt+Bksp", KeyStroke{VK_BACK, MOD_ALT}},
        {"Shift+Del", KeyStroke{VK_DELETE, MOD_SHIFT}},
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"+", std::nullopt},
        {"Hyper+N", std::nullopt},
        {"Ctrl+F25", std::nullopt},
        {"Ctrl+F0", std::nullopt},
        {"Ctrl+n", std::nullopt}, // shortcut texts name keys by their capitals
    };
    for (const Case& c : cases) {
        // The quotes make the empty text visible in a failure message.
        EXPECT_EQ(ParseShortcutText(c.text), c.stroke) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace marrowbay
