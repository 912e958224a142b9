#pragma once

#include "TempDir.h"

#include <string>

// A copy of the game's data folder in a temporary folder, pointed at by QUORLINSWAR_DATA for the
// object's lifetime, so a test can break or replace one thing in it.
class DataFolder {
  public:
    // Copies the repository's data folder; with copySong false the song is not copied (write
    // one with setSong or leave the player silent).
    explicit DataFolder(bool copySong = false);

    const std::string& path() const { return dir.path(); }
    std::string file(const std::string& name) const { return dir.file(name); }
    void write(const std::string& name, const std::string& contents) const {
        dir.write(name, contents);
    }
    void remove(const std::string& name) const;
    // Puts a song (a file of the repository, relative to its root) in sounds/music.ogg.
    void setSong(const std::string& repositoryFile) const;
    // Writes sounds/times.txt.
    void setCues(const std::string& contents) const { dir.write("sounds/times.txt", contents); }

  private:
    TempDir dir;
    ScopedEnv env;
};
