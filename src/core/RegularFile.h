// Opening a file for reading only when it is a regular file. A FIFO would block the open or the first read until
// a writer comes, and a device such as /dev/zero never ends, so neither may stand in for a game file.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace regularfile {

// True when path names a regular file (after symbolic links); a missing file sets errno to ENOENT.
inline bool IsRegular(const char* path) {
    struct stat info = {};
    if (path == nullptr || stat(path, &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

// fopen(path, mode) for a read-only mode ("r", "rb"), refusing anything but a regular file: null with errno
// ENOENT when it is missing and EINVAL when it is something else. The open itself does not block, so a FIFO is
// refused without waiting for a writer.
inline std::FILE* OpenForReading(const char* path, const char* mode) {
    if (path == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr) close(fd);
    return file;
}

// What the last refused open found, for the line that names the file.
inline const char* RefusalReason(int error) {
    return error == EINVAL ? "not a regular file" : error == ENOENT ? "missing" : "cannot be opened";
}

}  // namespace regularfile
