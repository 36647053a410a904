// SPDX-License-Identifier: MIT

#include "framework/menu_template.h"

namespace marrowbay {

MenuLabel SplitMenuText(std::string_view text) {
    MenuLabel label;
    const auto tab = text.find('\t');
    if (tab != std::string_view::npos) {
        label.shortcutText = text.substr(tab + 1);
        text = text.substr(0, tab);
    }
    // "Save &As_1\tF12" becomes "Save _As__1" and "F12"; a lone "&" at the end is dropped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                label.mnemonicLabel += '&';
                ++i;
            } else if (i + 1 < text.size()) {
                label.mnemonicLabel += '_';
            }
        } else if (c == '_') {
            label.mnemonicLabel += "__";
        } else {
            label.mnemonicLabel += c;
        }
    }
    return label;
}

} // namespace marrowbay
