// SPDX-License-Identifier: MIT

#include "resources/dialog_templates.h"

#include "framework/build_config.h"

#include <array>

namespace marrowbay {
namespace {

// Each rect is position, then size. The button spans x 178 to 228, leaving 7 of the template's 235
// units at the right; the maker's line reaches x 213 but starts at y 25, below the button's end at
// 21. The version is joined on by the compiler, so its macro must be a string literal.
constexpr std::array kAboutControls{
    DialogControl{.kind = ControlKind::StaticIcon,
                  .rect = {11, 17, 20, 20},
                  .style = {.visible = true, .realSizeImage = true},
                  .imageId = IDR_MAINFRAME},
    DialogControl{.kind = ControlKind::StaticText,
                  .rect = {40, 10, 119, 8},
                  .style = {.visible = true, .noPrefix = true},
                  .text = "Marrowbay Version " MARROWBAY_VERSION},
    DialogControl{.kind = ControlKind::StaticText,
                  .rect = {40, 25, 173, 8},
                  .style = {.visible = true},
                  .text = "Made by Marrowbay Studio, www.marrowbay.example"},
    DialogControl{.kind = ControlKind::PushButton,
                  .id = IDOK,
                  .rect = {178, 7, 50, 14},
                  .style = {.visible = true, .tabStop = true, .defaultButton = true},
                  .text = "OK"},
};

constexpr std::array kDialogs{
    DialogTemplate{.id = IDD_ABOUTBOX,
                   .title = "About Marrowbay",
                   .rect = {0, 0, 235, 55},
                   .style = {.caption = true, .systemMenu = true},
                   .fontFace = "MS Sans Serif",
                   .fontPoints = 8,
                   .controls = kAboutControls},
};

} // namespace

// The span views static storage, so it stays valid until the program ends.
std::span<const DialogTemplate> MarrowbayDialogTemplates() {
    return kDialogs;
}

} // namespace marrowbay
