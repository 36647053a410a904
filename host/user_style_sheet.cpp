// SPDX-License-Identifier: MIT

#include "host/user_style_sheet.h"

namespace marrowbay {

namespace {

// A user style sheet, so any rule of the page's own still wins over it.
constexpr char kUserStyleSheet[] = "*, *::before, *::after { image-rendering: pixelated; }\n"
                                   "* { text-decoration-skip-ink: none; }";

} // namespace

void AddUserStyleSheet(WebKitUserContentManager* content) {
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(kUserStyleSheet, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
    webkit_user_style_sheet_unref(sheet);
}

} // namespace marrowbay
