// SPDX-License-Identifier: MIT

#include "framework/dialog_template.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <string_view>

namespace marrowbay {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroWithoutOverflow) {
    // The exact product is formed first and the quotient rounded once: 11 * 6 / 4 is 66 / 4 = 16.5
    // and gives 17, and its negative gives -17. Failure is reported as -1, which can also be a
    // true result. INT_MIN is refused as a number even where the quotient would fit.
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {0, 6, 4, 0},
        {10, 6, 4, 15},
        {11, 6, 4, 17},   // 16.5
        {1, 6, 4, 2},     // 1.5
        {17, 13, 8, 28},  // 27.625
        {10, 13, 8, 16},  // 16.25
        {-1, 6, 4, -2},   // -1.5
        {-11, 6, 4, -17}, // -16.5
        {5, -3, 2, -8},   // -7.5
        {5, 3, -2, -8},
        {-5, -3, -2, -8},
        {-5, -3, 2, 8},
        {7, 1, 3, 2},                                     // 2.33
        {1000000000, 1000000000, 1000000000, 1000000000}, // the product needs 64 bits
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {-INT_MAX, INT_MAX, INT_MAX, -INT_MAX},
        {7, 1, 0, -1},       // no denominator
        {INT_MAX, 2, 1, -1}, // does not fit
        {INT_MIN, 1, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(DialogBaseUnits, AverageWidthOfTheFiftyTwoLettersRoundedHalfUp) {
    ASSERT_EQ(kAverageWidthSample.size(), 52u);
    // The width is divided by the 52 letters: 285 / 52 is 5.48 and gives 5, while 286 / 52 is
    // exactly 5.5 and gives 6. The height passes through unchanged.
    const struct {
        int sampleWidth, height;
        DialogBaseUnits expected;
    } cases[] = {
        {0, 0, {0, 0}},     {233, 11, {4, 11}}, {259, 12, {5, 12}}, {285, 13, {5, 13}},
        {286, 13, {6, 13}}, {311, 13, {6, 13}}, {337, 13, {6, 13}}, {338, 16, {7, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseUnitsFromSample(c.sampleWidth, c.height), c.expected) << c.sampleWidth;
    }
}

TEST(MapDialogRect, PositionAndSizeEachScaledOnTheirOwn) {
    const DialogBaseUnits msSansSerif8{6, 13};
    // Horizontal units are quarters of the base width and vertical units eighths of the base
    // height. For 235 by 55 on a base of 6 by 13, 235 * 6 / 4 = 352.5 gives 353 and 55 * 13 / 8 =
    // 89.375 gives 89.
    const struct {
        DialogRect units;
        DialogBaseUnits base;
        PixelRect expected;
    } cases[] = {
        {{0, 0, 235, 55}, msSansSerif8, {0, 0, 353, 89}},
        {{11, 17, 20, 20}, msSansSerif8, {17, 28, 30, 33}},
        {{40, 10, 119, 8}, msSansSerif8, {60, 16, 179, 13}},
        {{40, 25, 173, 8}, msSansSerif8, {60, 41, 260, 13}},
        {{178, 7, 50, 14}, msSansSerif8, {267, 11, 75, 23}},
        // Right edge 1.5 + 1.5 would be 3; scaled on its own each half rounds up.
        {{1, 1, 1, 1}, {6, 12}, {2, 2, 2, 2}},
        {{4, 8, 4, 8}, {7, 15}, {7, 15, 7, 15}},
        {{3, 3, 0, 0}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapDialogRect(c.units, c.base), c.expected)
            << c.units.x << "," << c.units.y << " " << c.units.cx << "x" << c.units.cy;
    }
}

TEST(FontPixelSize, PointsAtTheScreenResolution) {
    EXPECT_EQ(FontPixelSize(8, 96), 11); // 10.67
    EXPECT_EQ(FontPixelSize(8, 120), 13);
    EXPECT_EQ(FontPixelSize(9, 96), 12);
    EXPECT_EQ(FontPixelSize(10, 72), 10);
}

TEST(ChooseDialogFace, NamedFaceWhenInstalledElseSans) {
    const std::array<std::string_view, 3> withIt{"DejaVu Sans", "ms sans serif", "Noto Serif"};
    const std::array<std::string_view, 2> withoutIt{"DejaVu Sans", "Microsoft Sans Serif"};
    // Installed names are compared whole and without regard to case, and the name comes back as it
    // was asked for, not as it is installed.
    EXPECT_EQ(ChooseDialogFace("MS Sans Serif", withIt), "MS Sans Serif");
    EXPECT_EQ(ChooseDialogFace("MS Sans Serif", withoutIt), "Sans");
    EXPECT_EQ(ChooseDialogFace("MS Sans Serif", {}), "Sans");
    EXPECT_EQ(ChooseDialogFace("", withIt), "Sans");
}

TEST(AboutTemplate, TitleFontAndControlsInsideTheDialog) {
    const DialogTemplate* about = ProgramResources().FindDialog(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(ProgramResources().FindDialog(IDD_ABOUTBOX + 1), nullptr);
    EXPECT_EQ(about->title, "About Marrowbay");
    EXPECT_EQ(about->fontFace, "MS Sans Serif");
    EXPECT_EQ(about->fontPoints, 8);
    EXPECT_TRUE(about->style.caption && about->style.systemMenu);
    // Asserted, because the checks after the loop index controls 0 to 2 directly.
    ASSERT_EQ(about->controls.size(), 4u);

    int defaultButtons = 0;
    for (const DialogControl& c : about->controls) {
        EXPECT_TRUE(c.style.visible);
        EXPECT_GE(c.rect.x, 0);
        EXPECT_GE(c.rect.y, 0);
        // Position plus size must stay within the template's own size, both in dialog units, or
        // the control would be cut off at the right or lower edge.
        EXPECT_LE(c.rect.x + c.rect.cx, about->rect.cx) << c.text;
        EXPECT_LE(c.rect.y + c.rect.cy, about->rect.cy) << c.text;
        if (c.style.defaultButton) {
            ++defaultButtons;
            EXPECT_EQ(c.kind, ControlKind::PushButton);
            EXPECT_EQ(c.id, IDOK);
            EXPECT_EQ(c.text, "OK");
            EXPECT_TRUE(c.style.tabStop);
        }
    }
    EXPECT_EQ(defaultButtons, 1);
    EXPECT_EQ(about->controls[0].kind, ControlKind::StaticIcon);
    EXPECT_EQ(about->controls[0].imageId, 128u);
    EXPECT_EQ(about->controls[1].text, "Marrowbay Version 1.0");
    EXPECT_TRUE(about->controls[1].style.noPrefix);
    const std::string_view maker = about->controls[2].text;
    EXPECT_NE(maker.find("Marrowbay Studio"), std::string_view::npos);
    EXPECT_NE(maker.find("www.marrowbay.example"), std::string_view::npos);
    EXPECT_EQ(maker.find('&'), std::string_view::npos); // would turn into a mnemonic mark
}

} // namespace
} // namespace marrowbay
