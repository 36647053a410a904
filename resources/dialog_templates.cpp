#include "resources/dialog_templates.h"

#include <algorithm>
#include <array>

namespace marrowbay {
namespace {

constexpr unsigned IDR_MAINFRAME_ICON = 128;

constexpr std::array kAboutControls{
    DialogControl{.kind = ControlKind::staticIcon,
                  .rect = {11, 17, 20, 20},
                  .style = {.visible = true, .child = true, .realSizeImage = true},
                  .imageId = IDR_MAINFRAME_ICON},
    DialogControl{.kind = ControlKind::staticText,
                  .rect = {40, 10, 119, 8},
                  .style = {.visible = true, .child = true, .group = true, .noPrefix = true},
                  .text = "Marrowbay Version 1.0"},
    DialogControl{.kind = ControlKind::staticText,
                  .rect = {40, 25, 173, 8},
                  .style = {.visible = true, .child = true, .group = true},
                  .text = "Made by Marrowbay Studio, www.marrowbay.example"},
    DialogControl{
        .kind = ControlKind::pushButton,
        .id = IDOK,
        .rect = {178, 7, 50, 14},
        .style =
            {.visible = true, .child = true, .group = true, .tabStop = true, .defaultButton = true},
        .text = "OK"},
};

constexpr std::array kDialogs{
    DialogTemplate{
        .id = IDD_ABOUTBOX,
        .title = "About Marrowbay",
        .rect = {0, 0, 235, 55},
        .style = {.modalFrame = true, .popup = true, .caption = true, .systemMenu = true},
        .fontFace = "MS Sans Serif",
        .fontPoints = 8,
        .controls = kAboutControls},
};

} // namespace

std::span<const DialogTemplate> MarrowbayDialogTemplates() {
    return kDialogs;
}

const DialogTemplate* FindDialogTemplate(unsigned id) {
    const auto it = std::ranges::find(kDialogs, id, &DialogTemplate::id);
    return it == kDialogs.end() ? nullptr : &*it;
}

} // namespace marrowbay
