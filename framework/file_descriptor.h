// SPDX-License-Identifier: MIT

#pragma once

// The owner of an open file descriptor: closed when it goes, or earlier by Close, which reports
// what close said. POSIX only, no display.

#include "framework/result.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace marrowbay {

class FileDescriptor {
  public:
    // fd: an open descriptor, or a negative value (what a failed open returns).
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    int get() const { return fd_; }
    // Closes now; the error is what close gave.
    Result<> Close() {
        if (close(std::exchange(fd_, -1)) != 0) {
            return ErrnoError(errno);
        }
        return {};
    }

  private:
    int fd_;
};

} // namespace marrowbay
