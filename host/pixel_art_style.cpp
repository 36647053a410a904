#include "host/pixel_art_style.h"

namespace marrowbay {

namespace {

// A user style sheet, so any rule of the page's own still wins over it.
constexpr char kPixelArtStyle[] = "*, *::before, *::after { image-rendering: pixelated; }";

} // namespace

void AddPixelArtStyle(WebKitUserContentManager* content) {
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(kPixelArtStyle, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
    webkit_user_style_sheet_unref(sheet);
}

} // namespace marrowbay
