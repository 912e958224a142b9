#pragma once

#include <cstdio>
#include <string>

// Reads a text data file line by line with a fixed line-length limit. Characters beyond the
// limit are dropped up to the end of their line, so a long line is cut, never split or overrun.
// A carriage return just before a line feed (CR LF files) is not part of the line.
class LineReader {
  public:
    static constexpr size_t DefaultMaxLength = 1023; // a 1024-byte line buffer

    explicit LineReader(const std::string& path, size_t maxLength = DefaultMaxLength);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return file != nullptr; }
    // True once a read has met the end of the file. A file ending in a line break thus yields
    // one more, empty, line after its last one before atEnd() turns true.
    bool atEnd() const { return endReached; }
    // The next line without its line break; empty at the end of the file.
    std::string readLine();

  private:
    std::FILE* file;
    size_t maxLength;
    bool endReached;
};
