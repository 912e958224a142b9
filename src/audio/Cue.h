#pragma once

#include <optional>
#include <string_view>

// A turn of the story that the song marks. The cue file and a replay both name cues; the cue
// file has two words for the present (the song brings it back at a slide and at the vocals).
enum class Cue { Present, Future, TeaBreak, End };

namespace CueWords {

struct Word {
    Cue cue;
    const char* replay; // as a replay's "c" line writes it
};
inline constexpr Word Replay[] = {{Cue::Present, "Present"},
                                  {Cue::Future, "Future"},
                                  {Cue::TeaBreak, "TeaBreak"},
                                  {Cue::End, "End"}};

struct FileWord {
    const char* file; // as the cue file "sounds/times.txt" writes it
    Cue cue;
};
inline constexpr FileWord File[] = {{"Slide", Cue::Present},
                                    {"Vocals", Cue::Present},
                                    {"Drums", Cue::Future},
                                    {"TeaBreak", Cue::TeaBreak},
                                    {"End", Cue::End}};

} // namespace CueWords

// The word a replay writes for the cue.
inline const char* cueName(Cue cue) {
    for (const CueWords::Word& word : CueWords::Replay)
        if (word.cue == cue)
            return word.replay;
    return "";
}

// The cue a replay's word names; none for a word that names no cue.
inline std::optional<Cue> cueNamed(std::string_view name) {
    for (const CueWords::Word& word : CueWords::Replay)
        if (name == word.replay)
            return word.cue;
    return std::nullopt;
}

// The cue a word of the cue file fires; none for a word the game does not answer.
inline std::optional<Cue> cueOfFileWord(std::string_view word) {
    for (const CueWords::FileWord& entry : CueWords::File)
        if (word == entry.file)
            return entry.cue;
    return std::nullopt;
}
