#include "DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

DataFolder::DataFolder(bool copySong) : env("QUORLINSWAR_DATA", nullptr) {
    fs::path source = fs::path(QW_SOURCE_DIR) / "data";
    for (const char* folder : {"items", "patients", "people", "captions", "fonts", "future"}) {
        fs::create_directories(fs::path(dir.path()) / folder);
        if (fs::exists(source / folder))
            fs::copy(source / folder, fs::path(dir.path()) / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    fs::create_directories(fs::path(dir.path()) / "sounds");
    fs::copy_file(source / "sounds" / "times.txt", fs::path(dir.path()) / "sounds" / "times.txt",
                  fs::copy_options::overwrite_existing);
    // The short sounds beside the song: small, and the game looks for every one.
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "sounds"))
        if (entry.path().extension() == ".ogg" && entry.path().filename() != "music.ogg")
            fs::copy_file(entry.path(), fs::path(dir.path()) / "sounds" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    if (copySong)
        setSong("data/sounds/music.ogg");
    setenv("QUORLINSWAR_DATA", dir.path().c_str(), 1);
}

void DataFolder::remove(const std::string& name) const {
    std::error_code ignored;
    fs::remove_all(fs::path(dir.path()) / name, ignored);
}

void DataFolder::setSong(const std::string& repositoryFile) const {
    fs::copy_file(fs::path(QW_SOURCE_DIR) / repositoryFile,
                  fs::path(dir.path()) / "sounds" / "music.ogg",
                  fs::copy_options::overwrite_existing);
}
