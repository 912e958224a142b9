#pragma once

#include <string>

// A file the game writes as it goes (a recording), opened so that nothing can hold the game:
// never a blocking open (a FIFO with no reader would wait for one for ever), never a blocking
// write. An existing regular file is replaced only when the writing ends well: the lines go to
// a temporary file beside it, renamed over it by finish(). A new file is written in place, so
// that a game that crashes leaves what was written. Something that is not a regular file (a
// FIFO with a reader, /dev/null) is written directly; a write it would make wait fails instead.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with the system's error number when the file cannot be opened.
    bool open(const std::string& path, int& error);
    bool isOpen() const { return fd >= 0; }
    // All of the bytes or false with the error number (EAGAIN for a pipe that is full).
    bool write(const std::string& bytes, int& error);
    // The bytes written so far, where a regular file can be cut back to.
    long long getWritten() const { return written; }
    // Cuts a regular file back to that many bytes (the end of its last whole part).
    void cutBackTo(long long bytes);
    // Closes the file; a temporary one takes the place of the file it replaces. False with the
    // error number when the last bytes or the rename failed (the old file is then kept).
    bool finish(int& error);
    // Closes the file; a temporary one is removed and the file it would replace is kept.
    void discard();

  private:
    int fd = -1;
    std::string path;      // the file named
    std::string temporary; // the file written, when it replaces path
    bool regular = false;
    long long written = 0;
};
