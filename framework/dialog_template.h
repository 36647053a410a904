// SPDX-License-Identifier: MIT

#pragma once

// Dialog templates: a dialog and its controls laid out in dialog units, and the arithmetic that
// turns those units into pixels from the dialog font's metrics. Display-free.

#include <span>
#include <string_view>

namespace marrowbay {

// Position and size in dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its character height.
struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Every dialog is a modal pop-up frame; these say what its frame shows.
struct DialogStyle {
    bool caption = false;
    bool systemMenu = false; // the close box
};

enum class ControlKind { StaticText, StaticIcon, PushButton };

struct ControlStyle {
    bool visible = false;
    bool tabStop = false;
    bool noPrefix = false;      // static text: "&" is shown as typed, not as a mnemonic mark
    bool realSizeImage = false; // static icon: the control takes the picture's own size
    bool defaultButton = false;
};

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

struct DialogControl {
    ControlKind kind = ControlKind::StaticText;
    int id = IDC_STATIC;
    DialogRect rect = {};
    ControlStyle style = {};
    std::string_view text = {}; // static text and buttons
    unsigned imageId = 0;       // static icon: the icon resource
};

struct DialogTemplate {
    unsigned id = 0;
    std::string_view title = {};
    DialogRect rect = {}; // x, y of 0, 0: centred on the owner
    DialogStyle style = {};
    std::string_view fontFace = {};
    int fontPoints = 0;
    std::span<const DialogControl> controls = {}; // creation and tab order
};

// number * numerator / denominator, computed without intermediate overflow and rounded to the
// nearest integer, halves away from zero; -1 when denominator is 0 or the result lies outside
// -2147483647 .. 2147483647.
int MulDiv(int number, int numerator, int denominator);

// The sample whose extent gives a font's average character width.
inline constexpr std::string_view kAverageWidthSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Dialog base units: the dialog font's average character width and its character height, in
// pixels.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// From the pixel width of kAverageWidthSample (52 letters) and the font's full character height
// (ascent plus descent): the width is averaged per letter and rounded half up.
DialogBaseUnits BaseUnitsFromSample(int sampleWidth, int charHeight);

// The rectangle in pixels: x and width scaled by cx / 4, y and height by cy / 8, each on its own.
PixelRect MapDialogRect(const DialogRect& rect, const DialogBaseUnits& units);

// The pixel size (em height) of a font of the given points at the given resolution.
int FontPixelSize(int points, int dotsPerInch);

// The face a template's font is shown in: the named face when the system has it (any case),
// otherwise the generic "Sans".
std::string_view ChooseDialogFace(std::string_view wanted,
                                  std::span<const std::string_view> installedFamilies);

} // namespace marrowbay
