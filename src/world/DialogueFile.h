#pragma once

#include "platform/FilePath.h"

#include <map>
#include <string>

// The keyed dialogue files of the patients and of the people of the future: a key line, then the
// line spoken at that key, pair after pair to the end of the file. Lines are taken as they
// stand (only a carriage return before the line feed is dropped); a line longer than
// MaxLineLength characters is cut there.
class DialogueFile {
  public:
    static constexpr size_t MaxLineLength = 2047; // a 2048-byte line buffer

    // Adds the file's pairs to dialogue; where a key occurs again, its first pair counts (and a
    // key already in dialogue keeps its text). A file with an odd number of lines gives its last
    // key an empty text; a file ending in a line break gives one more pair, empty key and empty
    // text. False, with dialogue untouched, when the file cannot be opened.
    static bool read(const FilePath& file, std::map<std::string, std::string>& dialogue);

    // The speaker's name: the file name without its folder and its extension.
    static std::string speakerName(const FilePath& file);
};
