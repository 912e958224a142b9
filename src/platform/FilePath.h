#pragma once

#include <memory>
#include <string>
#include <vector>

// A path value with the few file-system queries the game needs. No normalisation of any kind.
class FilePath {
  public:
    FilePath() = default;
    FilePath(const std::string& path) : path(path) {}
    FilePath(const char* path) : path(path) {}

    void setPath(const std::string& p) {
        path = p;
        listing.reset();
    }
    const std::string& getPath() const { return path; }

    bool exists() const;
    bool isDirectory() const;
    bool isFile() const;
    bool createAsDirectory() const;

    FilePath getChild(const std::string& name) const;
    FilePath getParent() const;
    std::string getNameWithExtension() const;
    std::string getName() const;
    std::string getExtension() const;

    // Entries other than "." and "..", sorted in ascending byte order. getNumChildren reads the
    // folder and keeps the listing; getChild(int) answers from the kept listing (reading it
    // once if there is none), so walking a folder of n entries lists it once, not n times.
    int getNumChildren() const;
    FilePath getChild(int index) const;

    bool copyTo(const std::string& destination) const;

    // The data folder: $QUORLINSWAR_DATA, else "data" beside the executable, else the installed
    // "../share/quorlinswar", else the games layout's "../share/games/quorlinswar", both relative
    // to the executable's folder. When none is a folder, the one beside the executable.
    static FilePath getDataFilesDir();
    // The same lookup for an executable in the folder given.
    static FilePath getDataFilesDir(const FilePath& executableDir);
    static FilePath getHomeDir();
    static std::vector<FilePath> getFontsDirs();
    // The user's own font folders, which anyone may have filled: the first of getFontsDirs().
    static std::vector<FilePath> getUserFontsDirs();
    // $XDG_DATA_HOME, else ".local/share" in the home folder ($HOME, else the user database's);
    // an empty path when there is no home at all.
    static FilePath getAppDataPath();
    static FilePath getCurrentExecutableDir();

  private:
    std::vector<std::string> listNames() const;
    std::string path;
    // Shared by copies: a copy of a listed folder walks the same listing.
    mutable std::shared_ptr<const std::vector<std::string>> listing;
};
