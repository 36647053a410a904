#pragma once

// Pictures kept under resource ids in the program's resource bundle.

#include "framework/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace marrowbay {

// nullptr when the resources have no such picture or it cannot be decoded. An icon file with
// several images gives its largest; an icon whose file is not bundled yet gives a drawn stand-in.
GObjectPtr<GdkPixbuf> LoadIconImage(unsigned id);
GObjectPtr<GdkPixbuf> LoadBitmapImage(unsigned id);

} // namespace marrowbay
