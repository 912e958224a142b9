#include "app/ConfigLoader.h"

#include "platform/FilePath.h"
#include "platform/LineReader.h"
#include "platform/RegularFile.h"
#include "platform/ScreenResolution.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string homeFolder() {
    const char* home = getenv("HOME");
    if (home && *home)
        return home;
    if (struct passwd* entry = getpwuid(getuid()))
        if (entry->pw_dir)
            return entry->pw_dir;
    return "";
}

std::string settingsFolder() {
    // The XDG rule: a relative value is ignored, as if it were not set.
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string base =
        (config && config[0] == '/') ? std::string(config) : homeFolder() + "/.config";
    return base + "/Hollowmere";
}

// Creates every missing folder of the path; true when the last one exists afterwards.
bool createWithParents(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        FilePath parent(path.substr(0, slash));
        if (!parent.isDirectory())
            parent.createAsDirectory();
    }
    FilePath folder(path);
    return folder.isDirectory() || folder.createAsDirectory();
}

// Reads an integer the way a text stream does: leading blanks skipped, reading stops at the
// first character that does not belong to the number. False when there is no number.
bool readInteger(const std::string& text, int& value) {
    std::istringstream stream(text);
    int read;
    if (!(stream >> read))
        return false;
    value = read;
    return true;
}

bool readFlag(const std::string& text, bool& value) {
    int read;
    if (!readInteger(text, read) || (read != 0 && read != 1))
        return false;
    value = read == 1;
    return true;
}

std::string from(const std::string& line, size_t position) {
    return position < line.size() ? line.substr(position) : std::string();
}

} // namespace

std::string ConfigLoader::settingsFile() {
    return settingsFolder() + "/Hollowmere.conf";
}

std::string getFilePath() {
    std::string path = settingsFolder();
    if (!FilePath(path).isDirectory()) {
        if (createWithParents(path))
            std::cout << "Created directory " << path << std::endl;
        else
            std::cout << "Could not create directory " << path << std::endl;
    }
    return path;
}

ConfigLoader::ConfigLoader() {
    std::string file = getFilePath() + "/Hollowmere.conf";
    RegularFile settings(file, RegularFile::SettingsLimit);
    std::string text;
    // Anything there that cannot be read is left as it is: it may hold settings the user
    // wants back once it can be read.
    if (settings.getStatus() != RegularFile::Status::Missing && !settings.readAll(text)) {
        std::cout << "Could not read " << file << " (" << settings.reason()
                  << "); using the built-in settings for this start." << std::endl;
        return;
    }
    if (readText(text) > 0)
        return;
    // Missing, empty (a first start killed while writing it, a full disk) or holding no
    // setting: written afresh, then read like any other.
    if (!createFile())
        return;
    RegularFile created(file, RegularFile::SettingsLimit);
    if (created.readAll(text))
        readText(text);
}

int ConfigLoader::readText(const std::string& text) {
    int settingsRead = 0;
    // Lines are cut at their maximum length; the rest of an overlong line is skipped.
    LineReader reader = LineReader::overText(text, maxLineLength);
    std::string line;
    while (reader.nextLine(line))
        if (readLine(line))
            ++settingsRead;
    return settingsRead;
}

bool ConfigLoader::readLine(const std::string& line) {
    if (line.empty())
        return false;
    switch (line[0]) {
    case 'w':
        return readInteger(from(line, 2), width);
    case 'h':
        return readInteger(from(line, 2), height);
    case 'a':
        if (line.size() > 1 && line[1] == 'a') {
            audioApi = from(line, 3);
            return true;
        }
        return readInteger(from(line, 2), antialias);
    case 'f':
        return readFlag(from(line, 2), fullScreen);
    case 'n':
        if (line.size() > 1 && line[1] == 's')
            return readFlag(from(line, 3), noSound);
        if (line.size() > 1 && line[1] == 'm')
            return readFlag(from(line, 3), noMusic);
        return false;
    default:
        return false;
    }
}

bool ConfigLoader::createFile() const {
    std::string file = getFilePath() + "/Hollowmere.conf";
    // A desktop size that cannot be learnt (no display yet) is never written: the built-in
    // size serves instead.
    int screenWidth = ScreenResolution::getScreenWidth();
    int screenHeight = ScreenResolution::getScreenHeight();
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = 1024;
        screenHeight = 768;
    }
    std::ostringstream contents;
    contents << "w " << screenWidth << "\n"
             << "h " << screenHeight << "\n"
             << "a 0\n"
             << "f 1\n"
             << "ns 0\n"
             << "nm 0\n"
             << "aa ALSA\n";
    std::string text = contents.str();

    std::string temporary = file + ".XXXXXX";
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        std::cout << "Could not create " << file << std::endl;
        return false;
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    int error = 0;
    for (size_t written = 0; written < text.size() && !error;) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            written += static_cast<size_t>(n);
    }
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error) {
        unlink(temporary.c_str());
        std::cout << "Could not write " << file << " (" << std::strerror(error) << ")" << std::endl;
        return false;
    }
    return true;
}
