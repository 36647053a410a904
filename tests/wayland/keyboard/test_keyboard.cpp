// SPDX-License-Identifier: MIT
// The Wayland lane's keyboard: one virtual keyboard with one fixed keymap (evdev, pc105, us) for
// the whole session, as a player's keyboard is. wtype makes a new keyboard with a keymap of its
// own for every call, and GTK's key bindings (Enter on a dialog's default button) then match
// against a keymap that is no longer there; it also sends Ctrl as a modifier state only, never as
// a key press.
//
// Usage: marrowbay-test-keyboard COMMANDS REPLIES
// Reads lines from the FIFO COMMANDS; each line holds keys by their keysym names: "d" presses
// and releases d, "+Control_L" presses, "-Control_L" releases. Modifier keys change the modifier
// state as on a real keyboard. Once the compositor has taken a line, "ok" (or "error <what>") is
// appended to the file REPLIES. "ready" is appended first, once the keyboard exists.

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

void Reply(const char* path, const std::string& line) {
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

uint32_t Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

// The key that gives this keysym without modifiers in the first layout; 0 when none does.
xkb_keycode_t KeycodeOf(xkb_keymap* keymap, xkb_keysym_t keysym) {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms);
        for (int i = 0; i < count; ++i) {
            if (syms[i] == keysym) {
                return code;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s COMMANDS REPLIES\n", argv[0]);
        return 2;
    }
    const char* replies = argv[2];
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.manager == nullptr) {
        std::fprintf(stderr, "the compositor offers no virtual keyboards\n");
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        std::fprintf(stderr, "no keymap\n");
        return 1;
    }
    xkb_state* state = xkb_state_new(keymap);
    const std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    const size_t size = std::strlen(text.get()) + 1;
    const int fd = memfd_create("marrowbay-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.get(), size) != static_cast<ssize_t>(size)) {
        std::fprintf(stderr, "cannot hand over the keymap\n");
        return 1;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
    wl_display_roundtrip(display);
    close(fd);
    Reply(replies, "ready");

    // Read and write: the FIFO never reports its end when a writer goes.
    FILE* commands = std::fopen(argv[1], "r+");
    if (commands == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, commands) != nullptr) {
        std::istringstream line(buffer);
        std::string error;
        for (std::string token; line >> token;) {
            const bool press = token[0] != '-';
            const bool release = token[0] != '+';
            const std::string name = (press && release) ? token : token.substr(1);
            const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
            const xkb_keycode_t code = keysym != XKB_KEY_NoSymbol ? KeycodeOf(keymap, keysym) : 0;
            if (code == 0) {
                error = "error no key " + name;
                break;
            }
            for (const bool down : {true, false}) {
                if ((down && !press) || (!down && !release)) {
                    continue;
                }
                zwp_virtual_keyboard_v1_key(keyboard, Milliseconds(), code - 8,
                                            down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                 : WL_KEYBOARD_KEY_STATE_RELEASED);
                // The compositor takes the modifier state from the keyboard, as a real one
                // reports it after a modifier key.
                if (xkb_state_update_key(state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP) != 0) {
                    zwp_virtual_keyboard_v1_modifiers(
                        keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
                }
            }
        }
        wl_display_roundtrip(display);
        Reply(replies, error.empty() ? "ok" : error);
    }
    return 0;
}
