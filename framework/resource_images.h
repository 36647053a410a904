// SPDX-License-Identifier: MIT

#pragma once

// Pictures kept under resource ids in the program's resource bundle.

#include "framework/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace marrowbay {

// nullptr when the resources have no such picture or it cannot be decoded. An icon file with
// several images gives its largest.
GObjectPtr<GdkPixbuf> LoadIconImage(unsigned id);
GObjectPtr<GdkPixbuf> LoadBitmapImage(unsigned id);

} // namespace marrowbay
