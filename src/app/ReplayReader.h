#pragma once

#include "app/Replay.h"

#include <string>

// Reads a replay file, checking all of it before a frame is played: the header and its version,
// every record's form, numbers within their ranges, known keys and cues, frames in order and a
// last record that ends the game. Whatever is wrong is told in one line naming the file and the
// line; nothing the file holds makes the reader crash, hang or hold more than the file's own
// bounded size.
class ReplayReader {
  public:
    // Longest line: a digest of well over a hundred objects fits several times.
    static constexpr std::size_t MaxLineLength = 16384;
    // About 3.5 days of frames at 30 ms.
    static constexpr int MaxFrame = 10000000;
    static constexpr long long MaxFileSize = 64ll * 1024 * 1024;
    static constexpr int MaxDigestEntries = 1000;

    // True with replay filled; false with error set to the line to show.
    static bool read(const std::string& path, Replay& replay, std::string& error);
    // The same on the bytes of a file; name is what the error line calls them.
    static bool parse(const std::string& text, const std::string& name, Replay& replay,
                      std::string& error);

    // The key codes the game can see: every SDL 1.2 key but "unknown" (0).
    static bool isKnownKey(int sym);
};
