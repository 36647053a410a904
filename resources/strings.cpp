// SPDX-License-Identifier: MIT

#include "resources/strings.h"

#include "framework/command_ids.h"
#include "resources/resource_ids.h"

#include <array>

namespace marrowbay {

namespace {

// The size is explicit: a twentieth row fails to compile, while a removed row leaves an empty
// entry unless the count drops too. In the document string, newlines separate seven fields, and
// the empty ones must stay to keep the later ones in position. In command texts, the status bar
// prompt comes before the newline and the tooltip after it.
constexpr std::array<StringEntry, 19> kEntries{{
    // The program's own.
    {IDR_MAINFRAME, "Marrowbay\n\nMarrow\n\n\nMarrowbay.Document\nMarrow Document"},
    {ID_OTHER_GAMES_MARROWBAY, "Shows Game Marrowbay"},
    {AFX_IDS_APP_TITLE, "Marrowbay"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    // The framework's, where the program can show them.
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
}};

} // namespace

constinit const StringTable kStringTable{kEntries};

} // namespace marrowbay
