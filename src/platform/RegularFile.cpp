#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const std::string& path, std::uint64_t maxBytes) : maxBytes(maxBytes) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        error = path.empty() ? ENOENT : errno;
        status = (path.empty() || errno == ENOENT || errno == ENOTDIR) ? Status::Missing
                                                                       : Status::Unreadable;
        return;
    }
    // Looked at before opening: opening some devices has effects of its own.
    if (!S_ISREG(info.st_mode)) {
        status = Status::NotRegular;
        return;
    }
    // Non-blocking, so a FIFO swapped in since the look above cannot hold the open.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        status = errno == ENOENT ? Status::Missing : Status::Unreadable;
        return;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        status = Status::NotRegular;
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        size = static_cast<std::uint64_t>(info.st_size);
        status = Status::TooLarge;
    } else {
        size = static_cast<std::uint64_t>(info.st_size);
        int flags = fcntl(fd, F_GETFL);
        if (flags != -1)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        status = Status::Open;
        return;
    }
    close(fd);
    fd = -1;
}

RegularFile::~RegularFile() {
    if (fd >= 0)
        close(fd);
}

bool RegularFile::readAll(std::string& bytes) {
    bytes.clear();
    if (fd < 0)
        return false;
    bytes.reserve(static_cast<size_t>(size));
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            status = Status::Unreadable;
            bytes.clear();
            return false;
        }
        if (got == 0)
            return true;
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            status = Status::TooLarge;
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

std::FILE* RegularFile::releaseStream() {
    if (fd < 0)
        return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    if (stream)
        fd = -1;
    return stream;
}

bool RegularFile::isRegular(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string RegularFile::reason() const {
    switch (status) {
    case Status::Open:
        return "";
    case Status::NotRegular:
        return "not a regular file";
    case Status::TooLarge:
        if (maxBytes % (1u << 20) == 0)
            return "larger than " + std::to_string(maxBytes >> 20) + " MB";
        return "larger than " + std::to_string(maxBytes) + " bytes";
    case Status::Missing:
    case Status::Unreadable:
        break;
    }
    return std::strerror(error ? error : EIO);
}
