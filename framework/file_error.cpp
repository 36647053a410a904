// SPDX-License-Identifier: MIT

#include "framework/file_error.h"

#include "framework/command_ids.h"

#include <cerrno>

namespace marrowbay {

FileErrorCause FileErrorCauseFromErrno(int error) {
    switch (error) {
    case 0:
        return FileErrorCause::none;
    case ENOENT:
        return FileErrorCause::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EILSEQ:
        return FileErrorCause::badPath;
    case EMFILE:
    case ENFILE:
        return FileErrorCause::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a folder is not a document file
    case ENXIO:  // a FIFO without a reader, a socket, a device without its hardware
    case ENODEV:
        return FileErrorCause::accessDenied;
    case EBADF:
        return FileErrorCause::invalidFile;
    // EMLINK means too many links, so the user reads that the directory is full.
    case EMLINK:
        return FileErrorCause::directoryFull;
    case ESPIPE:
        return FileErrorCause::badSeek;
    case EIO:
        return FileErrorCause::hardIO;
    case EBUSY:
    case ETXTBSY:
    // On Linux EWOULDBLOCK and EAGAIN are the same number, so a separate EAGAIN label would be a
    // duplicate case and not compile.
    case EWOULDBLOCK: // another program holds the file's lock
        return FileErrorCause::sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return FileErrorCause::lockViolation;
    case ENOSPC:
    case EDQUOT:
    // A file over the size limit also reads as a full disk: EFBIG for /a/b.txt gives "Disk full
    // while accessing /a/b.txt."
    case EFBIG:
        return FileErrorCause::diskFull;
    default:
        return FileErrorCause::genericException;
    }
}

std::string FileErrorText(FileErrorCause cause, std::string_view fullPath) {
    // Copied because the concatenations below need a std::string.
    const std::string path(fullPath);
    switch (cause) {
    case FileErrorCause::none:
        return "No error occurred.";
    case FileErrorCause::genericException:
        return "An unknown error occurred while accessing " + path + ".";
    case FileErrorCause::fileNotFound:
        return path + " was not found.";
    case FileErrorCause::badPath:
        return path + " contains an invalid path.";
    case FileErrorCause::tooManyOpenFiles:
        return path + " could not be opened because there are too many open files.";
    case FileErrorCause::accessDenied:
        return "Access to " + path + " was denied.";
    case FileErrorCause::invalidFile:
        return "An invalid file handle was associated with " + path + ".";
    case FileErrorCause::removeCurrentDir:
        return path + " could not be removed because it is the current directory.";
    case FileErrorCause::directoryFull:
        return path + " could not be created because the directory is full.";
    case FileErrorCause::badSeek:
        return "Seek failed on " + path;
    case FileErrorCause::hardIO:
        return "A hardware I/O error was reported while accessing " + path + ".";
    case FileErrorCause::sharingViolation:
        return "A sharing violation occurred while accessing " + path + ".";
    case FileErrorCause::lockViolation:
        return "A locking violation occurred while accessing " + path + ".";
    case FileErrorCause::diskFull:
        return "Disk full while accessing " + path + ".";
    case FileErrorCause::endOfFile:
        return "An attempt was made to access " + path + " past its end.";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new cause lacks its text.
    return "An unknown error occurred while accessing " + path + ".";
}

namespace {

std::string FailureMessage(int error, std::string_view fullPath, const StringTable& strings,
                           unsigned documentTextId) {
    if (error == 0) {
        // The table's text is returned as it stands, without the path.
        if (const auto text = strings.Find(documentTextId)) {
            return std::string(*text);
        }
    }
    // Zero must not go through the errno mapping here: it would give none, and a failure would be
    // reported as "No error occurred."
    return FileErrorText(
        error == 0 ? FileErrorCause::genericException : FileErrorCauseFromErrno(error), fullPath);
}

} // namespace

std::string OpenFailureMessage(int error, std::string_view fullPath, const StringTable& strings) {
    return FailureMessage(error, fullPath, strings, AFX_IDP_FAILED_TO_OPEN_DOC);
}

std::string SaveFailureMessage(int error, std::string_view fullPath, const StringTable& strings) {
    return FailureMessage(error, fullPath, strings, AFX_IDP_FAILED_TO_SAVE_DOC);
}

} // namespace marrowbay
