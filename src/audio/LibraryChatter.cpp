#include "audio/LibraryChatter.h"

#include <alsa/asoundlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool LibraryChatter::wanted() {
    const char* value = getenv("QUORLINSWAR_AUDIO_DEBUG");
    return value && std::strcmp(value, "1") == 0;
}

void LibraryChatter::quietAlsa() {
    if (!wanted())
        snd_lib_error_set_handler(&dropAlsaMessage);
}

LibraryChatter::LibraryChatter() {
    if (wanted())
        return;
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0)
        return;
    std::fflush(stderr);
    savedStderr = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (savedStderr >= 0)
        dup2(devNull, 2);
    close(devNull);
}

LibraryChatter::~LibraryChatter() {
    if (savedStderr < 0)
        return;
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
}
