// SPDX-License-Identifier: MIT

#include "shell/splash_input.h"
#include "shell/splash_placement.h"

#include <gtest/gtest.h>
#include <memory>

namespace marrowbay {
namespace {

constexpr int kWidth = 530;
constexpr int kHeight = 330;

TEST(SplashPlacement, CentredAndKeptInsideTheWindow) {
    const struct {
        const char* what;
        WindowRect area;
        int width, height;
        PixelPoint expected;
    } cases[] = {
        {"1024x768 window", {0, 0, 1024, 768}, kWidth, kHeight, {247, 219}},
        {"caption bar above the content", {0, 30, 1024, 768}, kWidth, kHeight, {247, 234}},
        {"area off the window's corner (a shadow)", {26, 23, 626, 423}, kWidth, kHeight, {61, 58}},
        {"odd sums truncate", {0, 0, 1023, 767}, 531, 331, {246, 218}},
        {"negative sums truncate toward zero", {-1281, -769, 0, 0}, kWidth, kHeight, {-905, -549}},
        {"area exactly the picture", {10, 20, 540, 350}, kWidth, kHeight, {10, 20}},
        {"area smaller than the picture", {10, 20, 410, 320}, kWidth, kHeight, {10, 20}},
        {"narrow only", {0, 0, 500, 768}, kWidth, kHeight, {0, 219}},
        {"low only", {0, 0, 1024, 300}, kWidth, kHeight, {247, 0}},
        {"empty area (not laid out yet)", {0, 0, 0, 0}, kWidth, kHeight, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentredOrigin(c.width, c.height, c.area), c.expected) << c.what;
    }
}

// GDK allocates events itself, so they must go back through gdk_event_free, not delete.
struct EventFree {
    void operator()(GdkEvent* event) const { gdk_event_free(event); }
};
using EventPtr = std::unique_ptr<GdkEvent, EventFree>;

// gdk_event_new zeroes the event, so fields not set here, such as the window, stay null or 0.
EventPtr KeyEvent(GdkEventType type, guint keyval, guint state) {
    EventPtr event(gdk_event_new(type));
    event->key.keyval = keyval;
    event->key.state = static_cast<GdkModifierType>(state);
    return event;
}

EventPtr ButtonEvent(GdkEventType type, guint button, guint state = 0) {
    EventPtr event(gdk_event_new(type));
    event->button.button = button;
    event->button.state = static_cast<GdkModifierType>(state);
    return event;
}

// Modifier keys pressed alone count too, as do keys pressed with Alt or Control held.
TEST(SplashInput, EveryKeyPressCountsNoRelease) {
    const struct {
        guint keyval;
        guint state;
    } keys[] = {
        {GDK_KEY_a, 0},         {GDK_KEY_d, 0},
        {GDK_KEY_Left, 0},      {GDK_KEY_Return, 0},
        {GDK_KEY_Escape, 0},    {GDK_KEY_F10, 0},
        {GDK_KEY_Alt_L, 0},     {GDK_KEY_x, GDK_MOD1_MASK},
        {GDK_KEY_Control_L, 0}, {GDK_KEY_n, GDK_CONTROL_MASK},
        {GDK_KEY_Shift_R, 0},   {GDK_KEY_Caps_Lock, 0},
        {GDK_KEY_Super_L, 0},
    };
    for (const auto& k : keys) {
        EXPECT_TRUE(IsSplashDismissingInput(*KeyEvent(GDK_KEY_PRESS, k.keyval, k.state)))
            << gdk_keyval_name(k.keyval);
        EXPECT_FALSE(IsSplashDismissingInput(*KeyEvent(GDK_KEY_RELEASE, k.keyval, k.state)))
            << gdk_keyval_name(k.keyval);
    }
}

// A double click sends an ordinary GDK_BUTTON_PRESS for each press as well, so refusing the
// 2BUTTON and 3BUTTON types loses no click.
TEST(SplashInput, LeftMiddleAndRightButtonPressesOnly) {
    const struct {
        GdkEventType type;
        guint button;
        // Modifiers or another button already held must not change the answer.
        guint state;
        bool counts;
    } cases[] = {
        {GDK_BUTTON_PRESS, 1, 0, true},
        {GDK_BUTTON_PRESS, 2, 0, true},
        {GDK_BUTTON_PRESS, 3, 0, true},
        {GDK_BUTTON_PRESS, 1, GDK_CONTROL_MASK | GDK_SHIFT_MASK, true},
        {GDK_BUTTON_PRESS, 3, GDK_BUTTON1_MASK, true},
        {GDK_BUTTON_PRESS, 8, 0, false},
        {GDK_BUTTON_PRESS, 9, 0, false},
        {GDK_BUTTON_PRESS, 0, 0, false},
        {GDK_2BUTTON_PRESS, 1, 0, false},
        {GDK_3BUTTON_PRESS, 1, 0, false},
        {GDK_BUTTON_RELEASE, 1, 0, false},
        {GDK_BUTTON_RELEASE, 2, 0, false},
        {GDK_BUTTON_RELEASE, 3, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSplashDismissingInput(*ButtonEvent(c.type, c.button, c.state)), c.counts)
            << "type " << c.type << " button " << c.button;
    }
}

TEST(SplashInput, MotionWheelAndOtherEventsLeaveIt) {
    const GdkEventType others[] = {
        GDK_MOTION_NOTIFY, GDK_SCROLL,       GDK_ENTER_NOTIFY, GDK_LEAVE_NOTIFY,
        GDK_FOCUS_CHANGE,  GDK_EXPOSE,       GDK_CONFIGURE,    GDK_MAP,
        GDK_DELETE,        GDK_PROXIMITY_IN, GDK_TOUCH_BEGIN,  GDK_TOUCHPAD_SWIPE,
    };
    for (GdkEventType type : others) {
        EventPtr event(gdk_event_new(type));
        EXPECT_FALSE(IsSplashDismissingInput(*event)) << "type " << type;
    }
    // A zeroed scroll event means GDK_SCROLL_UP, so the loop covered that direction and this
    // covers down.
    EventPtr wheel(gdk_event_new(GDK_SCROLL));
    wheel->scroll.direction = GDK_SCROLL_DOWN;
    EXPECT_FALSE(IsSplashDismissingInput(*wheel));
}

} // namespace
} // namespace marrowbay
