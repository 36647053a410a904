// SPDX-License-Identifier: MIT

#pragma once

// File errors: the cause of a failed file operation and the text the user is shown for it.
// Display-free.

#include "framework/string_table.h"

#include <string>
#include <string_view>

namespace marrowbay {

enum class FileErrorCause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
};

// The cause an errno value stands for: 0 is none, a value with no closer cause is generic.
FileErrorCause FileErrorCauseFromErrno(int error);

// The message for a cause, naming the file by its full path.
std::string FileErrorText(FileErrorCause cause, std::string_view fullPath);

// What a failed open or save tells the user: the file error's text, or, when the failure carries
// no errno (0), the document's own text from the string table (AFX_IDP_FAILED_TO_OPEN_DOC,
// AFX_IDP_FAILED_TO_SAVE_DOC); a table without it gives the unknown error's text.
std::string OpenFailureMessage(int error, std::string_view fullPath, const StringTable& strings);
std::string SaveFailureMessage(int error, std::string_view fullPath, const StringTable& strings);

} // namespace marrowbay
