// SPDX-License-Identifier: MIT

#include "tests/desktop/wayland_accessibility.h"

#include "framework/gobject_ptr.h"

#include <atspi/atspi.h>
#include <functional>

namespace marrowbay::testing {

namespace {

using Accessible = GObjectPtr<AtspiAccessible>;

// A page holds thousands of objects; nothing looked for here lies deeper or further.
constexpr int kMaxDepth = 40;
constexpr int kMaxObjects = 20000;
// A busy program answers within this; a page held up by its own alert never does, and each
// question to it would otherwise wait libatspi's 25 s.
constexpr int kReplyMilliseconds = 10'000;
// An action that opens a modal box is answered only once the box closes: the caller sees what
// it did on the screen instead.
constexpr int kActionMilliseconds = 3'000;

void Init() {
    static const bool initialised = [] {
        atspi_init();
        atspi_set_timeout(kReplyMilliseconds, -1);
        return true;
    }();
    (void)initialised;
}

std::string Text(gchar* text) {
    GCharPtr owned(text);
    return owned ? owned.get() : "";
}

std::string NameOf(AtspiAccessible* object) {
    return Text(atspi_accessible_get_name(object, nullptr));
}

std::string RoleOf(AtspiAccessible* object) {
    return Text(atspi_accessible_get_role_name(object, nullptr));
}

bool HasState(AtspiAccessible* object, AtspiStateType state) {
    GObjectPtr<AtspiStateSet> states = adopt(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), state);
}

std::vector<Accessible> Children(AtspiAccessible* object) {
    std::vector<Accessible> children;
    const int count = atspi_accessible_get_child_count(object, nullptr);
    for (int i = 0; i < count; ++i) {
        Accessible child = adopt(atspi_accessible_get_child_at_index(object, i, nullptr));
        if (child) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

// The program's application object, read afresh: windows come and go between calls.
Accessible Application(int pid) {
    Init();
    Accessible desktop = adopt(atspi_get_desktop(0));
    if (!desktop) {
        return {};
    }
    atspi_accessible_clear_cache(desktop.get());
    for (Accessible& app : Children(desktop.get())) {
        GError* error = nullptr;
        const guint owner = atspi_accessible_get_process_id(app.get(), &error);
        if (error != nullptr) {
            g_error_free(error);
            continue;
        }
        if (static_cast<int>(owner) == pid) {
            atspi_accessible_clear_cache(app.get());
            return std::move(app);
        }
    }
    return {};
}

// The web page's own objects, which only the web process answers for.
bool IsPage(const std::string& role) {
    return role == "document web" || role == "internal frame";
}

// What a visit of one object says about the walk.
enum class Visit { Found, Descend, Skip };

// Calls visit on every object below root, depth first, until it answers Found; that object.
Accessible Find(AtspiAccessible* root, const std::function<Visit(AtspiAccessible*)>& visit) {
    int seen = 0;
    std::function<Accessible(AtspiAccessible*, int)> walk = [&](AtspiAccessible* node,
                                                                int depth) -> Accessible {
        if (++seen > kMaxObjects || depth > kMaxDepth) {
            return {};
        }
        for (Accessible& child : Children(node)) {
            const Visit answer = visit(child.get());
            if (answer == Visit::Found) {
                return std::move(child);
            }
            if (answer == Visit::Skip) {
                continue;
            }
            if (Accessible found = walk(child.get(), depth + 1)) {
                return found;
            }
        }
        return {};
    };
    return walk(root, 0);
}

// The program's windows with this title (any title when anyName), its boxes before its main
// window: a box is searched quickly, and the main window holds the page, which cannot answer
// while its alert is open.
std::vector<Accessible> Windows(AtspiAccessible* app, const std::string& name, bool anyName) {
    std::vector<Accessible> boxes;
    std::vector<Accessible> frames;
    for (Accessible& window : Children(app)) {
        if (anyName || NameOf(window.get()) == name) {
            (RoleOf(window.get()) == "frame" ? frames : boxes).push_back(std::move(window));
        }
    }
    for (Accessible& frame : frames) {
        boxes.push_back(std::move(frame));
    }
    return boxes;
}

} // namespace

std::vector<AccessibleWindow> AccessibleWindows(int pid) {
    std::vector<AccessibleWindow> windows;
    Accessible app = Application(pid);
    if (!app) {
        return windows;
    }
    for (Accessible& window : Children(app.get())) {
        windows.push_back({NameOf(window.get()), RoleOf(window.get()),
                           HasState(window.get(), ATSPI_STATE_MODAL),
                           HasState(window.get(), ATSPI_STATE_ACTIVE)});
    }
    return windows;
}

bool HasAccessibleWindow(int pid, const std::string& name) {
    for (const AccessibleWindow& window : AccessibleWindows(pid)) {
        if (window.name == name) {
            return true;
        }
    }
    return false;
}

namespace {

// The first object with this role and name in the program's window with this title ("" for any).
Accessible FindObject(int pid, const std::string& window, const std::string& role,
                      const std::string& name) {
    Accessible app = Application(pid);
    if (!app) {
        return {};
    }
    for (Accessible& top : Windows(app.get(), window, window.empty())) {
        Accessible target = Find(top.get(), [&](AtspiAccessible* object) {
            // "menu item" finds the View popup's one "check menu item" as well.
            return NameOf(object) == name && RoleOf(object).ends_with(role) ? Visit::Found
                                                                            : Visit::Descend;
        });
        if (target) {
            return target;
        }
    }
    return {};
}

} // namespace

bool HasAccessibleObject(int pid, const std::string& window, const std::string& role,
                         const std::string& name) {
    return static_cast<bool>(FindObject(pid, window, role, name));
}

namespace {

// The first box with this title inside the program's window with this title, its page passed
// by: it cannot answer while its alert is open.
Accessible FindBox(int pid, const std::string& window, const std::string& title) {
    Accessible app = Application(pid);
    if (!app) {
        return {};
    }
    for (Accessible& top : Windows(app.get(), window, false)) {
        Accessible box = Find(top.get(), [&](AtspiAccessible* object) {
            const std::string role = RoleOf(object);
            if (IsPage(role)) {
                return Visit::Skip;
            }
            return (role == "dialog" || role == "alert") && NameOf(object) == title
                       ? Visit::Found
                       : Visit::Descend;
        });
        if (box) {
            return box;
        }
    }
    return {};
}

// Runs the first action of the object; false when it has none or refused.
bool DoFirstAction(AtspiAccessible* target) {
    GObjectPtr<AtspiAction> action = adopt(atspi_accessible_get_action_iface(target));
    if (!action || atspi_action_get_n_actions(action.get(), nullptr) < 1) {
        return false;
    }
    GError* error = nullptr;
    atspi_set_timeout(kActionMilliseconds, -1);
    bool done = atspi_action_do_action(action.get(), 0, &error);
    atspi_set_timeout(kReplyMilliseconds, -1);
    if (error != nullptr) {
        // No answer in time: the action runs and holds its answer back (see above).
        done = error->domain == g_quark_from_static_string("atspi_error");
        g_error_free(error);
    }
    return done;
}

} // namespace

bool DoAccessibleAction(int pid, const std::string& window, const std::string& role,
                        const std::string& name) {
    Accessible target = FindObject(pid, window, role, name);
    return target && DoFirstAction(target.get());
}

std::optional<AccessibleBox> FindAccessibleBox(int pid, const std::string& window,
                                               const std::string& title) {
    Accessible box = FindBox(pid, window, title);
    if (!box) {
        return std::nullopt;
    }
    const bool focused = static_cast<bool>(Find(box.get(), [](AtspiAccessible* object) {
        return HasState(object, ATSPI_STATE_FOCUSED) ? Visit::Found : Visit::Descend;
    }));
    return AccessibleBox{RoleOf(box.get()), focused};
}

bool DoAccessibleBoxAction(int pid, const std::string& window, const std::string& title,
                           const std::string& role, const std::string& name) {
    Accessible box = FindBox(pid, window, title);
    if (!box) {
        return false;
    }
    Accessible target = Find(box.get(), [&](AtspiAccessible* object) {
        return NameOf(object) == name && RoleOf(object) == role ? Visit::Found : Visit::Descend;
    });
    return target && DoFirstAction(target.get());
}

std::vector<std::string> TitleBarButtons(int pid, const std::string& window) {
    std::vector<std::string> found;
    Accessible app = Application(pid);
    if (!app) {
        return found;
    }
    for (Accessible& top : Windows(app.get(), window, false)) {
        Find(top.get(), [&](AtspiAccessible* object) {
            const std::string role = RoleOf(object);
            if (IsPage(role)) {
                return Visit::Skip; // the page's own buttons are the game's, not the caption's
            }
            const std::string name = NameOf(object);
            if (role == "push button" && HasState(object, ATSPI_STATE_SHOWING) &&
                (name == "Close" || name == "Minimize" || name == "Maximize" || name == "Restore" ||
                 name == "Application menu")) {
                found.push_back(name);
            }
            return Visit::Descend;
        });
    }
    return found;
}

} // namespace marrowbay::testing
