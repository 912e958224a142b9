#include "platform/FilePath.h"

#include "platform/OutputFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

bool FilePath::exists() const {
    if (path.empty())
        return false;
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool FilePath::isDirectory() const {
    if (!exists())
        return false;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

bool FilePath::isFile() const {
    return exists() && !isDirectory();
}

bool FilePath::createAsDirectory() const {
    if (path.empty())
        return false;
    return mkdir(path.c_str(), 0775) == 0;
}

FilePath FilePath::getChild(const std::string& name) const {
    return FilePath(path + "/" + name);
}

FilePath FilePath::getParent() const {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return *this;
    return FilePath(path.substr(0, slash));
}

std::string FilePath::getNameWithExtension() const {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return path.substr(slash + 1);
}

std::string FilePath::getName() const {
    std::string name = getNameWithExtension();
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    return name.substr(0, dot);
}

std::string FilePath::getExtension() const {
    if (path.empty() || isDirectory())
        return "";
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    return path.substr(dot + 1);
}

std::vector<std::string> FilePath::listNames() const {
    std::vector<std::string> names;
    if (path.empty())
        return names;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return names;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end()); // std::string compares bytes as unsigned char
    return names;
}

int FilePath::getNumChildren() const {
    listing = std::make_shared<const std::vector<std::string>>(listNames());
    return static_cast<int>(listing->size());
}

FilePath FilePath::getChild(int index) const {
    if (!listing)
        listing = std::make_shared<const std::vector<std::string>>(listNames());
    if (index < 0 || index >= static_cast<int>(listing->size()))
        return FilePath();
    return getChild((*listing)[index]);
}

bool FilePath::copyTo(const std::string& destination) const {
    // Through the careful reader: a FIFO or a device is no file to copy.
    RegularFile in(path, RegularFile::SongLimit);
    std::string bytes;
    if (!in.readAll(bytes))
        return false;
    OutputFile out;
    int error = 0;
    return out.open(destination, error) && out.write(bytes, error) && out.finish(error);
}

namespace {

std::string environment(const char* name) {
    const char* value = getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

FilePath FilePath::getDataFilesDir() {
    return getDataFilesDir(getCurrentExecutableDir());
}

FilePath FilePath::getDataFilesDir(const FilePath& exeDir) {
    std::string configured = environment("QUORLINSWAR_DATA");
    if (!configured.empty())
        return FilePath(configured);
    if (exeDir.getPath().empty())
        return FilePath(); // not "/data": nothing lies beside a binary that cannot be found
    FilePath beside = exeDir.getChild("data");
    if (beside.isDirectory())
        return beside;
    FilePath share = exeDir.getParent().getChild("share");
    FilePath installed = share.getChild("quorlinswar");
    if (installed.isDirectory())
        return installed;
    // Debian's games layout: /usr/games/quorlinswar with its data in /usr/share/games.
    FilePath games = share.getChild("games").getChild("quorlinswar");
    if (games.isDirectory())
        return games;
    return beside;
}

FilePath FilePath::getHomeDir() {
    return FilePath(environment("HOME"));
}

std::vector<FilePath> FilePath::getUserFontsDirs() {
    FilePath home = getHomeDir();
    std::vector<FilePath> folders;
    // Fontconfig's own user folder is $XDG_DATA_HOME/fonts whenever that is set; it reads the
    // two in the home as well.
    std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty())
        folders.push_back(FilePath(xdg).getChild("fonts"));
    folders.push_back(home.getChild(".local").getChild("share").getChild("fonts"));
    folders.push_back(home.getChild(".fonts"));
    return folders;
}

std::vector<FilePath> FilePath::getFontsDirs() {
    std::vector<FilePath> folders = getUserFontsDirs();
    folders.push_back(FilePath("/usr/local/share/fonts"));
    folders.push_back(FilePath("/usr/share/fonts"));
    return folders;
}

FilePath FilePath::getAppDataPath() {
    std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty())
        return FilePath(xdg);
    std::string home = environment("HOME");
    // No shell expands a tilde in a path: without $HOME the user database names the home.
    if (home.empty())
        if (struct passwd* entry = getpwuid(getuid()))
            if (entry->pw_dir && *entry->pw_dir)
                home = entry->pw_dir;
    if (home.empty())
        return FilePath();
    return FilePath(home + "/.local/share");
}

FilePath FilePath::getCurrentExecutableDir() {
    char buffer[PATH_MAX + 1];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length > 0 && length < static_cast<ssize_t>(sizeof(buffer) - 1)) {
        buffer[length] = '\0';
        return FilePath(std::string(buffer)).getParent();
    }
    // The kernel cannot name a binary whose path is longer than PATH_MAX. The name it was
    // started by still serves when it was relative to the working folder (which the game never
    // changes), or short enough to use.
    // getauxval hands every entry back as an integer; this one is the address of a string.
    const char* started =
        reinterpret_cast<const char*>(getauxval(AT_EXECFN)); // NOLINT(performance-no-int-to-ptr)
    if (!started || !*started || std::string(started).size() >= PATH_MAX)
        return FilePath();
    std::string name = started;
    if (name.find('/') == std::string::npos)
        return FilePath(".");
    return FilePath(name).getParent();
}
