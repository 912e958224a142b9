#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Opens a file the game reads (data, fonts, settings) only when it is a regular file, after
// following links, of at most a given size. A FIFO would block the start for ever, a device
// such as /dev/zero or a multi-gigabyte file would be read for ever.
class RegularFile {
  public:
    enum class Status { Open, Missing, NotRegular, TooLarge, Unreadable };

    // Caps fitting each kind of file.
    static constexpr std::uint64_t TextLimit = 4u << 20;     // dialogue, definitions, cues
    static constexpr std::uint64_t SettingsLimit = 1u << 20; // the settings file
    static constexpr std::uint64_t PictureLimit = 16u << 20; // item pictures
    static constexpr std::uint64_t FontLimit = 64u << 20;    // TrueType faces
    static constexpr std::uint64_t SongLimit = 512u << 20;   // streamed, never read whole

    RegularFile(const std::string& path, std::uint64_t maxBytes);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    Status getStatus() const { return status; }
    bool isOpen() const { return status == Status::Open; }
    // The file's size when it was opened, or when it was refused as too large.
    std::uint64_t getSize() const { return size; }
    // The system's error number behind Missing or Unreadable; 0 otherwise.
    int getError() const { return error; }

    // Reads the whole file into bytes, never more than the cap (a file that grows past it
    // while being read is refused as too large). False unless the file is open.
    bool readAll(std::string& bytes);
    // Hands the open file over as a stdio stream that the caller closes with fclose; null
    // when the file is not open.
    std::FILE* releaseStream();

    // The file exists and is regular (links followed); nothing is opened.
    static bool isRegular(const std::string& path);
    // Why the file was refused, for a message: "not a regular file", "larger than 4 MB", the
    // system's word for a missing or unreadable one; empty for an open file.
    std::string reason() const;
    // A file that is there but was refused as not regular or too large: callers say so, where
    // a missing or unreadable file keeps its old, quieter, handling.
    bool isRefused() const { return status == Status::NotRegular || status == Status::TooLarge; }

  private:
    int fd = -1;
    Status status = Status::Missing;
    std::uint64_t size = 0;
    std::uint64_t maxBytes;
    int error = 0;
};
