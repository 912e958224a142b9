#pragma once

#include <string>

class FilePath;

// A hash over the data files that shape play: the item definitions and pictures, the patients'
// and the people's dialogue, and the cue file. A replay only plays back on the data it was
// recorded with; the song itself (heard, never read by the game's logic) is left out.
class DataFingerprint {
  public:
    // Sixteen hexadecimal digits (64-bit FNV-1a over each file's relative path, size and bytes,
    // in sorted order). A missing folder or file counts as a part of the data too.
    static std::string of(const FilePath& dataFolder);
};
