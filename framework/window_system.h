// SPDX-License-Identifier: MIT

#pragma once

// Which window system the program's display speaks. GTK picks it at start: a native Wayland client
// on a Wayland session, an X11 client otherwise. What only X11 has (window-manager hints that the
// program sets itself, placing its own top-level windows) is done only there; X11's headers stay
// in the .cpp (they define None, Status...).

#include <gtk/gtk.h>

namespace marrowbay {

bool IsX11Display(GdkDisplay* display);

// Whether something places and stacks the display's windows: a Wayland compositor always, an X
// window manager that follows the desktop conventions when one runs. It keeps a window above the
// window it belongs to by itself; a bare X server does not.
bool WindowManagerRuns(GdkDisplay* display);

// For a window about to be shown: on an X display without a window manager, where nothing else
// gives a new window the keyboard (keys go to whatever is under the pointer), it takes the focus
// when it is mapped. Nothing elsewhere: a window manager or compositor focuses it itself.
void FocusWhenMapped(GtkWindow* window);

// Maximizes a top-level window. Without a window manager, which alone could maximize it, the
// window is moved and sized to cover its monitor instead.
void MaximizeWindow(GtkWindow* window);

// Centres a window that is not shown yet on its owner (on its monitor's work area without one),
// the window manager's frame included. The toolkit centres the window alone, which leaves the box
// low by half its caption bar; on X11 the window is moved, once mapped, until its frame (as the
// X server has it) is centred, whether the manager announces its frame or not and whether it
// puts the frame or the window where it is asked.
void CentreOnOwner(GtkWindow* window, GtkWindow* owner);

// Whether the X window manager has put a frame with a caption bar of its own around a mapped
// window (the top of its _NET_FRAME_EXTENTS), as some do whatever the hints ask; false elsewhere.
bool ManagerDrawsCaption(GdkWindow* window);

// What the window manager is to offer around a top-level window; moving it always.
struct WindowManagerHints {
    // The manager's frame at all: none around a window that draws its own caption and edges.
    bool frame = true;
    bool resizable = false;
    bool caption = false;
    bool closeBox = false; // the window menu and its close box
    // Whether the system may ask it to close (Alt+F4, the task bar, the session ending): also a
    // window without a close box, since some managers refuse every close request without it.
    bool closable = false;
    bool minimizable = false;
    bool maximizeBox = false;
    bool maximizable = false; // may be kept maximized, with or without the box
};

// For a window GTK has just realized: replaces the decoration and function hints GTK set while
// realizing with these. They are X window-manager hints: nothing elsewhere, where a Wayland
// compositor decorates by the window's resizable and deletable states alone.
void SetWindowManagerHints(GdkWindow* window, const WindowManagerHints& hints);

// From now on every top-level window of the program's is known by this application id, the name
// of the desktop file installed with the program, so that docks and task bars show that file's
// name and icon for it: a Wayland compositor as the window's app_id, an X window manager as its
// _GTK_APPLICATION_ID (and by the window's class, the capitalized program name, which the desktop
// file names as its StartupWMClass).
void NameTopLevelWindows(const char* applicationId);

} // namespace marrowbay
