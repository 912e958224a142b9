#pragma once

#include <cstddef>
#include <string>

// A private folder under $TMPDIR (else /tmp) where a fuzz target writes each input as the file
// the game reads. The folder is made once per process and its files are overwritten in place,
// so an execution costs one write, not a create and a delete; it is removed at exit.
class ScratchFolder {
  public:
    // The one folder of this process.
    static ScratchFolder& get();

    const std::string& getPath() const { return path; }
    // Replaces the contents of the file `name` in the folder (made on first use) with the
    // bytes; returns its path. `name` may hold one level of sub-folder ("items/Key.txt") once
    // makeFolder has made it.
    std::string write(const std::string& name, const void* data, std::size_t size);
    std::string makeFolder(const std::string& name);

  private:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};
