#include "app/ConfigLoader.h"

#include "platform/FilePath.h"
#include "platform/ScreenResolution.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <pwd.h>
#include <sstream>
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
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string base = (config && *config) ? std::string(config) : homeFolder() + "/.config";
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

void readFlag(const std::string& text, bool& value) {
    int read;
    if (readInteger(text, read) && (read == 0 || read == 1))
        value = read == 1;
}

std::string from(const std::string& line, size_t position) {
    return position < line.size() ? line.substr(position) : std::string();
}

} // namespace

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
    if (!std::ifstream(file))
        createFile();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    std::string line;
    char c;
    // Lines are cut at their maximum length; the rest of an overlong line is skipped.
    while (true) {
        line.clear();
        bool any = false;
        while (in.get(c)) {
            any = true;
            if (c == '\n')
                break;
            if (line.size() < maxLineLength)
                line += c;
        }
        if (!any)
            break;
        readLine(line);
    }
}

void ConfigLoader::readLine(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') // files edited on other systems
        line.pop_back();
    if (line.empty())
        return;
    switch (line[0]) {
    case 'w':
        readInteger(from(line, 2), width);
        break;
    case 'h':
        readInteger(from(line, 2), height);
        break;
    case 'a':
        if (line.size() > 1 && line[1] == 'a')
            audioApi = from(line, 3);
        else
            readInteger(from(line, 2), antialias);
        break;
    case 'f':
        readFlag(from(line, 2), fullScreen);
        break;
    case 'n':
        if (line.size() > 1 && line[1] == 's')
            readFlag(from(line, 3), noSound);
        else if (line.size() > 1 && line[1] == 'm')
            readFlag(from(line, 3), noMusic);
        break;
    default:
        break;
    }
}

void ConfigLoader::createFile() const {
    std::string file = getFilePath() + "/Hollowmere.conf";
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        std::cout << "Could not create " << file << std::endl;
        return;
    }
    out << "w " << ScreenResolution::getScreenWidth() << "\n";
    out << "h " << ScreenResolution::getScreenHeight() << "\n";
    out << "a 0\n"
        << "f 1\n"
        << "ns 0\n"
        << "nm 0\n"
        << "aa ALSA\n";
}
