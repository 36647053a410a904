// SPDX-License-Identifier: MIT

#pragma once

// The file operations behind the document's Open and Save: path preparation and the checks that
// never block on a FIFO or a device. POSIX and GLib only, no display.

#include "framework/result.h"

#include <string>
#include <string_view>

namespace marrowbay {

// An absolute path: relative paths are taken from the current folder, "." and repeated "/" go;
// ".." is resolved through the real folders when the path exists, by the text otherwise.
std::string MakeFullPath(std::string_view path);

// The same path in any letter case.
bool SamePathIgnoringCase(std::string_view a, std::string_view b);

// What Open works on: enclosing quotes removed, made full, a symbolic link replaced by its target.
std::string PrepareOpenPath(std::string_view path);

// Whether the document may be opened on the file; the error's code is the errno value that the
// file error messages name. Only a regular file is accepted: a folder gives EISDIR, a FIFO, device
// or socket EACCES, without ever being opened. The file is opened without blocking, takes a shared
// lock for the moment it is open (EWOULDBLOCK while another program holds it for writing) and is
// closed again; nothing is read.
Result<> CheckFileForOpen(const std::string& path);

// Whether Save may write the file without asking: it exists, is a regular file and is not
// read-only (no write permission bit, or not writable for us).
bool IsWritableExistingFile(const std::string& path);

// Makes the file exist with 0 bytes, replacing what a regular file of that name held, while holding
// it for exclusive use; true when no file of that name existed before. Folders, FIFOs and devices
// are refused as CheckFileForOpen refuses them. On failure a file it made itself is removed again,
// so nobody else's file is lost, and the error's code is the errno value.
Result<bool> CreateEmptyFile(const std::string& path);

// The path as it is shown to the user (valid UTF-8 whatever the bytes).
std::string DisplayPath(const std::string& path);

} // namespace marrowbay
