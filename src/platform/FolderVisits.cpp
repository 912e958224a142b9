#include "platform/FolderVisits.h"

#include <sys/stat.h>

bool FolderVisits::enter(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return seen.insert({info.st_dev, info.st_ino}).second;
}
