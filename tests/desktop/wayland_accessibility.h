// SPDX-License-Identifier: MIT

#pragma once

// The program as the accessibility tree (AT-SPI) shows it to assistive tools: its windows with
// their titles and states, and the actions of its menu items and buttons. On desktops that offer
// no virtual keyboard this is the way in from outside; everywhere it tells which windows the
// program has open when the compositor will not list them.

#include <optional>
#include <string>
#include <vector>

namespace marrowbay::testing {

struct AccessibleWindow {
    std::string name; // the title; "" for the splash screen
    std::string role; // "frame", "dialog", "alert", "window" ...
    bool modal = false;
    bool active = false;
};

// The top-level windows of the program with this process id, in the tree's order; empty when the
// program is not (or no longer) in the tree.
std::vector<AccessibleWindow> AccessibleWindows(int pid);

// A box shown inside a window of the program, over its content, rather than as a window of its
// own.
struct AccessibleBox {
    std::string role;     // "dialog", "alert"
    bool focused = false; // one of its controls has the keyboard focus
};

// The first box with this title inside the program's window with this title; nullopt when there
// is none.
std::optional<AccessibleBox> FindAccessibleBox(int pid, const std::string& window,
                                               const std::string& title);

// Runs the first action of the first object with this role and name in that box; false when
// there is none or it refused.
bool DoAccessibleBoxAction(int pid, const std::string& window, const std::string& title,
                           const std::string& role, const std::string& name);

// Whether a window with this title is open.
bool HasAccessibleWindow(int pid, const std::string& name);

// Whether an object with this role and name is in the window with this title ("" for any), the
// page's own objects included (the tree leads into the web process).
bool HasAccessibleObject(int pid, const std::string& window, const std::string& role,
                         const std::string& name);

// Runs the first action ("click", "press") of the first object with this role and name, in the
// window with this title ("" for any); false when there is none or it refused.
bool DoAccessibleAction(int pid, const std::string& window, const std::string& role,
                        const std::string& name);

// Names of the showing push buttons of the window's title bar that GTK draws itself (close,
// minimize, maximize), found in the window with this title.
std::vector<std::string> TitleBarButtons(int pid, const std::string& window);

} // namespace marrowbay::testing
