// SPDX-License-Identifier: MIT

#pragma once

// What a test can see and do on the Wayland desktop that tests/desktop/wayland-session.sh started
// (MARROWBAY_DESKTOP): the whole screen's picture through the compositor's own means, and keys
// where the desktop takes keys from a program. Plus the pixel comparisons the desktop lane judges
// by.

#include "framework/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <optional>
#include <string>
#include <vector>

namespace marrowbay::testing {

enum class Compositor { Sway, Weston, Mutter, Kwin, GnomeShell, Cage };

class WaylandDesktop {
  public:
    // The desktop of this session; nullopt outside one.
    static std::optional<WaylandDesktop> FromEnvironment();

    const std::string& Name() const { return name_; }
    Compositor Kind() const { return kind_; }

    // The whole screen as the player sees it; null when the compositor gave no picture.
    GObjectPtr<GdkPixbuf> Screenshot() const;

    // Whether keys can be typed here: sway has the session's virtual keyboard, the nested mutter,
    // GNOME Shell and cage take their host X server's keys; weston and KWin offer a program no
    // keyboard.
    bool CanType() const { return kind_ == Compositor::Sway || Nested(); }
    // Whether the compositor is nested in an X server: mutter, bare or as GNOME Shell, and cage.
    bool Nested() const {
        return kind_ == Compositor::Mutter || kind_ == Compositor::GnomeShell ||
               kind_ == Compositor::Cage;
    }
    // Types keys into the focused window, in order, by their X keysym names, a chord as
    // "ctrl+n"; true once the desktop has taken them.
    bool Type(const std::vector<std::string>& keys) const;
    // Whether the pointer can be moved and clicked here: in the nested compositors, through
    // their host X server, whose screen is theirs.
    bool CanClick() const { return Nested(); }
    // Moves the pointer to this place of the screen and clicks its first button there; true once
    // the desktop has taken it.
    bool Click(int x, int y) const;

  private:
    WaylandDesktop(std::string name, Compositor kind) : name_(std::move(name)), kind_(kind) {}

    std::string name_;
    Compositor kind_;
};

// A window as KWin sees it (its scripting API), with what its caption offers.
struct KwinWindow {
    std::string caption;
    // No caption of KWin's: none asked for, or none drawn round the client (it draws its own).
    bool noBorder = false;
    bool closeable = false;
    bool minimizable = false;
    bool maximizable = false;
    int x = 0, y = 0, width = 0, height = 0; // its frame, KWin's caption included
    int clientY = 0;                         // where the window's own surface begins
};
// Asks KWin to close the window with this caption, as its own close does; false when it has no
// such window.
bool KwinCloseWindow(const std::string& caption);
// KWin's windows, in its stacking order (bottom first) where its scripts are told it; empty when
// it gave no list.
std::vector<KwinWindow> KwinWindows();

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const GdkPixbuf* picture, int x, int y);

// How much of the picture the screen shows with its top left corner at x, y: the share (0..1) of
// sampled pixels that match, of those where the picture or the screen differs from the empty
// desktop (a black picture on a black desktop shows nothing; where the picture is as dark as that
// desktop, a light box on it is not the picture, though its face matches the picture's white
// text).
double ShareShownAt(const GdkPixbuf* screen, const GdkPixbuf* picture, int x, int y,
                    const GdkPixbuf* empty);

struct Place {
    int x = 0;
    int y = 0;
};
// Where the screen shows the picture whole (at least 97% of it), searched near the middle of the
// screen first and then everywhere; nullopt when it shows nowhere.
std::optional<Place> FindPicture(const GdkPixbuf* screen, const GdkPixbuf* picture,
                                 const GdkPixbuf* empty);

// Where the screen shows the largest part of the picture, at least this share of it (a picture
// partly covered by another window); nullopt when it shows nowhere.
std::optional<Place> FindPartOfPicture(const GdkPixbuf* screen, const GdkPixbuf* picture,
                                       double least, const GdkPixbuf* empty);

// The share (0..1) of the pixels of the screen's outermost rows and columns that are the same as
// on the empty desktop; its top row is this one (below a panel).
double EdgeShareOfDesktop(const GdkPixbuf* screen, const GdkPixbuf* empty, int top = 0);

// The smallest rectangle holding every pixel that differs from the empty desktop; nullopt when
// none does.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<Area> AreaOnDesktop(const GdkPixbuf* screen, const GdkPixbuf* empty);

// How many rows at the area's top hold nothing at their left end: a title bar the window draws
// itself, if any, and the menu bar's top margin, down to the menu bar's first title.
int RowsAboveMenuBar(const GdkPixbuf* screen, Area area);

// The share (0..1) of the area's pixels that are the same on both screens.
double ShareSameIn(const GdkPixbuf* a, const GdkPixbuf* b, Area area);
// How many pixels outside the area differ between the screens.
long DifferentOutside(const GdkPixbuf* a, const GdkPixbuf* b, Area area);

// How many pixels differ between the screens.
long Different(const GdkPixbuf* a, const GdkPixbuf* b);

// The light grey and white pixels of the screen below its top tenth and above its bottom
// twentieth (below a maximized window's title and menu bars, above its status bar): the face of
// any box over the game, whose page is yellow.
long BoxFacePixels(const GdkPixbuf* screen);
// The smallest rectangle holding every pixel of a box's face on the screen that was not one on
// the screen before: where a box opened; nullopt when none did.
std::optional<Area> NewBoxFace(const GdkPixbuf* screen, const GdkPixbuf* before);
// The box that opened, as the rectangle of the rows and columns that are mostly new face: the
// box's own edges, its title bar included, without the sprites that moved meanwhile.
std::optional<Area> NewBoxOutline(const GdkPixbuf* screen, const GdkPixbuf* before);
// The desktop keeps this many rows at the screen's top for its bar (GNOME Shell's): faces of
// boxes are looked for below it.
void KeepBelowTopBar(int rows);
// Of the pixels of the area that the picture at this place would cover, how many there are and
// how many of them show it.
struct Overlap {
    long pixels = 0;
    long showing = 0;
};
Overlap PictureShownIn(const GdkPixbuf* screen, const GdkPixbuf* picture, Place place, Area area);

// Saves the picture as MARROWBAY_SCREENSHOT_DIR/<name>.png when that folder is set.
void KeepScreenshot(const GdkPixbuf* screen, const std::string& name);

} // namespace marrowbay::testing
