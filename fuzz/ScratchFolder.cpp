/*
 * Keeps one temporary folder per process, made on the first get() and deleted with its contents
 * when the static object is destroyed at normal exit. A failed mkdtemp, fopen or fwrite prints the
 * reason and aborts, which skips that clean-up.
 */
#include "ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A non-zero result stops the nftw walk.
int removeEntry(const char* entry, const struct stat*, int, struct FTW*) {
    return std::remove(entry);
}

} // namespace

ScratchFolder& ScratchFolder::get() {
    static ScratchFolder folder;
    return folder;
}

ScratchFolder::ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qwfuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the string must be writable.
    if (!mkdtemp(&pattern[0])) {
        std::perror("ScratchFolder: mkdtemp");
        std::abort();
    }
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Depth first, so every folder is empty by the time it is removed.
    nftw(path.c_str(), removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}

std::string ScratchFolder::makeFolder(const std::string& name) {
    std::string folder = path + "/" + name;
    // The result is ignored, so asking again for an existing folder is harmless.
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string ScratchFolder::write(const std::string& name, const void* data, std::size_t size) {
    std::string file = path + "/" + name;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::perror(file.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, out) != size) {
        std::perror(file.c_str());
        std::abort();
    }
    std::fclose(out);
    return file;
}
