#pragma once

#include "platform/RegularFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Reads a text data file line by line with a fixed line-length limit. Characters beyond the
// limit are dropped up to the end of their line, so a long line is cut, never split or overrun.
// A carriage return just before a line feed (CR LF files) is not part of the line. Only a
// regular file of at most maxBytes is opened (a FIFO or /dev/zero would never end), and no
// more than maxBytes are read from it.
class LineReader {
  public:
    static constexpr size_t DefaultMaxLength = 1023; // a 1024-byte line buffer

    explicit LineReader(const std::string& path, size_t maxLength = DefaultMaxLength,
                        std::uint64_t maxBytes = RegularFile::TextLimit);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return file != nullptr; }
    // Why the file was not opened; Open when it was.
    RegularFile::Status getStatus() const { return status; }
    // The one line that tells why a file that is there was refused (not regular, too large),
    // prefixed with who; empty for an opened or a missing file.
    std::string refusal(const std::string& who) const;
    // True once a read has met the end of the file. A file ending in a line break thus yields
    // one more, empty, line after its last one before atEnd() turns true.
    bool atEnd() const { return endReached; }
    // The next line without its line break; empty at the end of the file.
    std::string readLine();

  private:
    std::string path;
    std::FILE* file = nullptr;
    size_t maxLength;
    std::uint64_t bytesLeft;
    RegularFile::Status status;
    std::string reason; // why a file that is there was refused
    bool endReached;
};
