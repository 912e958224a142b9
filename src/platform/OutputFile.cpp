#include "platform/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& name, int& error) {
    discard();
    path = name;
    written = 0;
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat info;
    bool exists = stat(name.c_str(), &info) == 0;
    int looked = errno;
    if (exists && S_ISREG(info.st_mode)) {
        // Beside the file a link names, so that the link stays and its file is replaced.
        if (char* real = realpath(name.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
        temporary = path + ".XXXXXX";
        fd = mkostemp(&temporary[0], O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            temporary.clear();
            return false;
        }
        fchmod(fd, info.st_mode & 07777);
        regular = true;
        return true;
    }
    if (!exists && looked == ENOENT)
        fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    else
        fd = ::open(name.c_str(), flags); // no O_TRUNC: a device or a FIFO has nothing to cut
    if (fd < 0) {
        error = errno; // ENXIO: a FIFO that no process reads
        return false;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        error = errno;
        discard();
        return false;
    }
    regular = S_ISREG(opened.st_mode);
    if (regular && exists) {
        // Was something else a moment ago: written over, it would keep its old tail.
        ::close(fd);
        fd = -1;
        error = EBUSY;
        return false;
    }
    return true;
}

bool OutputFile::write(const std::string& bytes, int& error) {
    if (fd < 0) {
        error = EBADF;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            written += static_cast<long long>(done);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    written += static_cast<long long>(done);
    return true;
}

void OutputFile::cutBackTo(long long bytes) {
    if (fd >= 0 && regular && bytes < written && ftruncate(fd, bytes) == 0) {
        lseek(fd, bytes, SEEK_SET);
        written = bytes;
    }
}

bool OutputFile::finish(int& error) {
    if (fd < 0) {
        error = EBADF;
        return false;
    }
    int failure = 0;
    if (!temporary.empty() && fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    fd = -1;
    if (!temporary.empty()) {
        if (!failure && rename(temporary.c_str(), path.c_str()) != 0)
            failure = errno;
        if (failure)
            unlink(temporary.c_str());
        temporary.clear();
    }
    if (failure)
        error = failure;
    return failure == 0;
}

void OutputFile::discard() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!temporary.empty())
        unlink(temporary.c_str());
    temporary.clear();
}
