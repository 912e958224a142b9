#pragma once

#include "platform/RegularFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Reads a text data file, or text already read whole, line by line with a fixed line-length
// limit. Characters beyond the limit are dropped up to the end of their line, so a long line is
// cut, never split or overrun. A carriage return just before a line feed (CR LF files) is not
// part of the line. Only a regular file of at most maxBytes is opened (a FIFO or /dev/zero would
// never end), and no more than maxBytes are read from it.
class LineReader {
  public:
    static constexpr size_t DefaultMaxLength = 1023; // a 1024-byte line buffer

    explicit LineReader(const std::string& path, size_t maxLength = DefaultMaxLength,
                        std::uint64_t maxBytes = RegularFile::TextLimit);
    // Lines of bytes already in memory, such as a file read whole before it is parsed.
    static LineReader overText(const std::string& text, size_t maxLength = DefaultMaxLength);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return file != nullptr || inMemory; }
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
    // The next line into `line`; false, with `line` empty, when nothing was left to read. Unlike
    // readLine() and atEnd(), a final line break ends the last line: no empty line follows it.
    bool nextLine(std::string& line);

  private:
    struct InMemory {};
    LineReader(InMemory, const std::string& text, size_t maxLength);
    // The next byte, or EOF at the end, on a read error or once the byte cap is used up.
    int nextByte();

    std::string path;
    std::FILE* file = nullptr;
    bool inMemory = false;
    std::string text; // the bytes read from when in memory
    size_t textPosition = 0;
    size_t maxLength;
    std::uint64_t bytesLeft;
    RegularFile::Status status;
    std::string reason; // why a file that is there was refused
    bool endReached;
};
