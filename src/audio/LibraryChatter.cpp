#include "audio/LibraryChatter.h"

#include <alsa/asoundlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Objects may end in any order (a stop left to finish by itself outlives the next stream), so
// standard error is closed by the first and given back by the last.
std::mutex holdersLock;
int holders = 0;
int savedStderr = -1;

} // namespace

bool LibraryChatter::wanted() {
    const char* value = getenv("QUORLINSWAR_AUDIO_DEBUG");
    return value && std::strcmp(value, "1") == 0;
}

bool LibraryChatter::cuesWanted() {
    const char* value = getenv("QUORLINSWAR_AUDIO_DEBUG");
    return value && (std::strcmp(value, "1") == 0 || std::strcmp(value, "cues") == 0);
}

void LibraryChatter::quietAlsa() {
    if (!wanted())
        snd_lib_error_set_handler(&dropAlsaMessage);
}

LibraryChatter::LibraryChatter() {
    if (wanted())
        return;
    std::lock_guard<std::mutex> hold(holdersLock);
    holds = true;
    if (holders++ > 0)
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
    if (!holds)
        return;
    std::lock_guard<std::mutex> hold(holdersLock);
    if (--holders > 0 || savedStderr < 0)
        return;
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
    savedStderr = -1;
}
