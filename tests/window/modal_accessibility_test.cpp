// SPDX-License-Identifier: MIT
// While the page's alert is open as the program's modal message box, the main window takes no
// command from the accessibility tree either, as a window disabled under a modal dialog does: a
// screen reader's "click" (the AT-SPI action of a menu item) opens nothing, runs nothing and puts
// no prompt in the status bar, and the toolkit reports nothing amiss. Once the alert is answered
// the same action on a menu item runs its command, which shows that the actions do reach the
// program. The real program runs under a window manager with the accessibility bridge on; this
// test is the screen reader, asking over the accessibility bus of at-spi2-core.

#include "framework/gobject_ptr.h"
#include "tests/support/program_session.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <functional>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

constexpr char kProgramName[] = "marrowbay";
constexpr char kAboutTitle[] = "About Marrowbay";
constexpr char kIdle[] = "Ready";

// The roles of the accessibility bus (AtspiRole) that the test looks for.
constexpr guint32 kRoleCheckMenuItem = 8;
constexpr guint32 kRoleLabel = 29;
constexpr guint32 kRoleMenu = 33;
constexpr guint32 kRoleMenuItem = 35;
constexpr guint32 kRolePushButton = 43;

constexpr char kAccessible[] = "org.a11y.atspi.Accessible";

// An object on the accessibility bus: the bus name of its program and its path.
struct Reference {
    std::string name;
    std::string path;
    bool operator==(const Reference&) const = default;
};

// The program as a screen reader sees it, asked over the accessibility bus with plain D-Bus
// calls, so that every answer is the program's own of that moment: its windows, menu items and
// texts, and the actions of its items.
class ScreenReader {
  public:
    ScreenReader() {
        GError* error = nullptr;
        GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (session == nullptr) {
            ADD_FAILURE() << "no session bus: " << error->message;
            g_error_free(error);
            return;
        }
        auto sessionBus = adopt(session);
        GVariant* reply = g_dbus_connection_call_sync(
            session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
            G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, Timeout(), nullptr, &error);
        if (reply == nullptr) {
            ADD_FAILURE() << "no accessibility bus: " << error->message;
            g_error_free(error);
            return;
        }
        const char* address = nullptr;
        g_variant_get(reply, "(&s)", &address);
        bus_ = adopt(g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        g_variant_unref(reply);
        if (!bus_) {
            ADD_FAILURE() << "cannot join the accessibility bus: " << error->message;
            g_error_free(error);
        }
    }

    // Waits until the program has joined the accessibility bus.
    bool FindProgram() {
        const Reference desktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
        return bus_ && WaitUntil(
                           [&] {
                               for (const Reference& application : Children(desktop)) {
                                   if (Name(application) == kProgramName) {
                                       program_ = application;
                                       return true;
                                   }
                               }
                               return false;
                           },
                           {.interval = 100ms});
    }

    // The titles of the program's windows.
    std::vector<std::string> Windows() {
        std::vector<std::string> titles;
        for (const Reference& window : Children(program_)) {
            titles.push_back(Name(window));
        }
        return titles;
    }

    // The texts of every label the program shows (the status bar's panes among them).
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        Walk(program_, [&](const Reference& object) {
            if (Role(object) == kRoleLabel) {
                labels.push_back(Name(object));
            }
        });
        return labels;
    }

    // The menu item with this text: a popup's own item on the menu bar, or an item in a popup.
    std::optional<Reference> MenuItem(const std::string& text) {
        return Object(text, {kRoleMenu, kRoleMenuItem, kRoleCheckMenuItem});
    }

    // What a screen reader announces the object as (its AtspiRole).
    guint32 RoleOf(const Reference& object) { return Role(object); }

    // The push button with this text, in any of the program's windows.
    std::optional<Reference> Button(const std::string& text) {
        return Object(text, {kRolePushButton});
    }

    // The item's first action, its "click", as a screen reader does it; false when the call
    // failed. The program's bridge answers before it acts, in the same turn of the program's
    // loop, so the next question is answered only once the action has run (or, when it opened a
    // modal window, once that window shows and runs its own loop).
    bool Click(const Reference& item) {
        GVariant* reply = Call(item, "org.a11y.atspi.Action", "DoAction", g_variant_new("(i)", 0),
                               G_VARIANT_TYPE("(b)"));
        if (reply == nullptr) {
            ADD_FAILURE() << "the action failed: " << lastError_;
            return false;
        }
        g_variant_unref(reply);
        return true;
    }

    // Why the last question went unanswered.
    const std::string& LastError() const { return lastError_; }

  private:
    static int Timeout() { return static_cast<int>(kPatience.count()); }

    GVariant* Call(const Reference& object, const char* interface, const char* method,
                   GVariant* parameters, const GVariantType* replyType) {
        if (!bus_) {
            return nullptr;
        }
        GError* error = nullptr;
        lastError_.clear();
        GVariant* reply = g_dbus_connection_call_sync(
            bus_.get(), object.name.c_str(), object.path.c_str(), interface, method, parameters,
            replyType, G_DBUS_CALL_FLAGS_NONE, Timeout(), nullptr, &error);
        if (error != nullptr) {
            lastError_ = error->message;
            g_error_free(error);
        }
        return reply;
    }

    std::vector<Reference> Children(const Reference& object) {
        std::vector<Reference> children;
        GVariant* reply =
            Call(object, kAccessible, "GetChildren", nullptr, G_VARIANT_TYPE("(a(so))"));
        if (reply == nullptr) {
            return children;
        }
        GVariantIter* list = nullptr;
        g_variant_get(reply, "(a(so))", &list);
        const char* name = nullptr;
        const char* path = nullptr;
        while (g_variant_iter_next(list, "(&s&o)", &name, &path)) {
            children.push_back({name, path});
        }
        g_variant_iter_free(list);
        g_variant_unref(reply);
        return children;
    }

    std::string Name(const Reference& object) {
        GVariant* reply = Call(object, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", kAccessible, "Name"), G_VARIANT_TYPE("(v)"));
        if (reply == nullptr) {
            return {};
        }
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        std::string name = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
                               ? g_variant_get_string(value, nullptr)
                               : "";
        g_variant_unref(value);
        g_variant_unref(reply);
        return name;
    }

    guint32 Role(const Reference& object) {
        GVariant* reply = Call(object, kAccessible, "GetRole", nullptr, G_VARIANT_TYPE("(u)"));
        guint32 role = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &role);
            g_variant_unref(reply);
        }
        return role;
    }

    std::optional<Reference> Object(const std::string& text, std::initializer_list<guint32> roles) {
        std::optional<Reference> found;
        Walk(program_, [&](const Reference& object) {
            if (found) {
                return;
            }
            const guint32 role = Role(object);
            if (std::find(roles.begin(), roles.end(), role) != roles.end() &&
                Name(object) == text) {
                found = object;
            }
        });
        return found;
    }

    // The program's objects in its own process: the page lives in the web process, whose tree is
    // not walked (its script is held while the alert is open).
    void Walk(const Reference& object, const std::function<void(const Reference&)>& visit) {
        visit(object);
        for (const Reference& child : Children(object)) {
            if (child.name == program_.name && !(child == object)) {
                Walk(child, visit);
            }
        }
    }

    GObjectPtr<GDBusConnection> bus_;
    Reference program_;
    std::string lastError_;
};

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::string Joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) {
        text += (text.empty() ? "\"" : ", \"") + item + "\"";
    }
    return text;
}

// The program's messages of the toolkit's criticals and failed casts.
std::vector<std::string> Criticals(const std::string& errors) {
    std::vector<std::string> found;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        if (line.find("CRITICAL") != std::string::npos ||
            line.find("invalid cast") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

struct HeldItem {
    const char* text;
    // What the status bar would say while it is highlighted; nullptr for a popup's own item,
    // whose highlight empties the message pane.
    const char* prompt;
};

// A command that opens a modal window of its own, one that starts the game anew, one that hides
// the status bar, and the menu bar's item that opens the Help popup.
constexpr HeldItem kHeldItems[] = {
    {"About Marrowbay...", "Display program information, version number and copyright"},
    {"Start New Game", "Create a new document"},
    {"Status Bar", "Show or hide the status bar"},
    {"Help", nullptr},
};

// The program's windows as the reader lists them, with no box open.
const std::vector<std::string> kMainWindowAlone{"Marrowbay"};

// The reader finds the program, which shows its main window alone.
void FindMainWindowAlone(ScreenReader& reader) {
    ASSERT_TRUE(reader.FindProgram()) << "the program never joined the accessibility bus";
    ASSERT_TRUE(WaitUntil([&] { return reader.Windows() == kMainWindowAlone; }))
        << Joined(reader.Windows());
}

TEST(ModalAccessibility, AMenuItemsActionWhileTheAlertIsOpenDoesNothing) {
    ProgramSession game({.environment = {{"NO_AT_BRIDGE", "0"}}});
    ASSERT_TRUE(game.ReachLevelOne());

    ScreenReader reader;
    ASSERT_NO_FATAL_FAILURE(FindMainWindowAlone(reader));
    const std::vector<std::string> withAlert{"Marrowbay", "Marrowbay"};
    ASSERT_TRUE(WaitUntil([&] { return Contains(reader.Labels(), kIdle); }))
        << "the status bar never said " << kIdle << ": " << Joined(reader.Labels());

    // Tab to the page's Instructions button and press it: its alert opens over the main window.
    ASSERT_TRUE(game.Send({"Tab", "Tab", "Return"}));
    ASSERT_TRUE(WaitUntil([&] { return reader.Windows() == withAlert; }))
        << "no alert box: " << Joined(reader.Windows());

    for (const HeldItem& held : kHeldItems) {
        SCOPED_TRACE(held.text);
        const auto item = reader.MenuItem(held.text);
        ASSERT_TRUE(item) << "no menu item " << held.text;
        ASSERT_TRUE(reader.Click(*item));
        // Whatever the action did is done before the next question is answered.
        EXPECT_EQ(reader.Windows(), withAlert) << reader.LastError();
        const std::vector<std::string> labels = reader.Labels();
        EXPECT_TRUE(Contains(labels, kIdle)) << Joined(labels);
        if (held.prompt != nullptr) {
            EXPECT_FALSE(Contains(labels, held.prompt)) << Joined(labels);
        }
    }
    EXPECT_FALSE(Contains(AllWindowTitles(), kAboutTitle));
    const std::vector<std::string> criticals = Criticals(game.Errors());
    EXPECT_TRUE(criticals.empty()) << Joined(criticals);

    // Enter answers the alert; the page goes on where it was, no new game started meanwhile.
    const int ticks = game.Latest().Number("ticks");
    ASSERT_TRUE(game.Send({"Return"}));
    ASSERT_TRUE(WaitUntil([&] { return reader.Windows() == kMainWindowAlone; }))
        << Joined(reader.Windows());
    bool loaded = false;
    ASSERT_TRUE(game.WaitFor(
        [&](const PageReport& s) {
            loaded = loaded || s.event == "load";
            return s.Number("ticks") > ticks + 3;
        },
        "the page's timer again"));
    EXPECT_FALSE(loaded);

    // The same action now starts a new game.
    const auto newGame = reader.MenuItem("Start New Game");
    ASSERT_TRUE(newGame);
    ASSERT_TRUE(reader.Click(*newGame));
    EXPECT_TRUE(game.WaitFor([](const PageReport& s) { return s.event == "load"; }, "a new game"));
    const std::vector<std::string> later = Criticals(game.Errors());
    EXPECT_TRUE(later.empty()) << Joined(later);
}

// A screen reader's way through a command that opens a modal window: the action on Help > About
// is answered, the about box opens, the program keeps answering the reader while it is open (so
// the reader can read the box), and the action of its OK button closes it. None of it makes the
// toolkit complain.
TEST(ModalAccessibility, TheAboutBoxOpensAndClosesByItsActions) {
    ProgramSession game({.environment = {{"NO_AT_BRIDGE", "0"}}});
    ASSERT_TRUE(game.ReachLevelOne());

    ScreenReader reader;
    ASSERT_NO_FATAL_FAILURE(FindMainWindowAlone(reader));
    const std::vector<std::string> withAbout{"Marrowbay", kAboutTitle};

    const auto about = reader.MenuItem("About Marrowbay...");
    ASSERT_TRUE(about) << "no menu item About Marrowbay...";
    ASSERT_TRUE(reader.Click(*about));
    ASSERT_TRUE(WaitUntil([&] { return reader.Windows() == withAbout; }))
        << "no about box: " << Joined(reader.Windows());
    EXPECT_TRUE(WaitUntil([] { return Contains(AllWindowTitles(), kAboutTitle); }));
    const auto ok = reader.Button("OK");
    ASSERT_TRUE(ok) << "no OK button in the about box";
    ASSERT_TRUE(reader.Click(*ok));
    EXPECT_TRUE(WaitUntil([&] { return reader.Windows() == kMainWindowAlone; }))
        << "the about box stays open: " << Joined(reader.Windows());
    EXPECT_TRUE(WaitUntil([] { return !Contains(AllWindowTitles(), kAboutTitle); }));

    // Chosen again: a window closed through the tree leaves the command usable.
    ASSERT_TRUE(reader.Click(*about));
    ASSERT_TRUE(WaitUntil([&] { return reader.Windows() == withAbout; }))
        << "no about box the second time: " << Joined(reader.Windows());
    ASSERT_TRUE(game.Send({"Return"}));
    EXPECT_TRUE(WaitUntil([&] { return reader.Windows() == kMainWindowAlone; }))
        << Joined(reader.Windows());
    const std::vector<std::string> criticals = Criticals(game.Errors());
    EXPECT_TRUE(criticals.empty()) << Joined(criticals);
}

// Menu items are announced as what they are: plain items that run a command, and the one item
// with a check mark, View > Status Bar, as a check item; before any popup has opened, as a
// reader finds them by walking the tree.
TEST(ModalAccessibility, MenuItemsArePlainAndTheStatusBarItemIsTheCheckItem) {
    ProgramSession game({.environment = {{"NO_AT_BRIDGE", "0"}}});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor([](const PageReport& s) { return s.event == "load"; }, "Level I"));

    ScreenReader reader;
    ASSERT_TRUE(reader.FindProgram()) << "the program never joined the accessibility bus";
    const struct {
        const char* text;
        guint32 role;
    } kItems[] = {
        {"Start New Game", kRoleMenuItem},  {"Exit", kRoleMenuItem},
        {"Status Bar", kRoleCheckMenuItem}, {"About Marrowbay...", kRoleMenuItem},
        {"Marrowbay", kRoleMenuItem},
    };
    for (const auto& item : kItems) {
        const auto found = reader.MenuItem(item.text);
        ASSERT_TRUE(found) << "no menu item " << item.text;
        EXPECT_EQ(reader.RoleOf(*found), item.role) << item.text;
    }
}

} // namespace
} // namespace marrowbay::testing
