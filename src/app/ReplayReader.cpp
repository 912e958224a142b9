#include "app/ReplayReader.h"

#include "audio/Cue.h"
#include "platform/RegularFile.h"

#include <SDL/SDL_keysym.h>

#include <cstdint>
#include <optional>

namespace {

// One line's words, split on single spaces; an empty word (two spaces, a trailing space) is a
// fault of the line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        std::size_t space = line.find(' ', start);
        result.push_back(line.substr(start, space - start));
        if (space == std::string::npos)
            return result;
        start = space + 1;
    }
}

// A decimal number within [low, high]: digits only, an optional minus sign, no leading zeros
// but the zero itself.
bool readNumber(const std::string& word, long long low, long long high, long long& value) {
    std::size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    if (i == word.size() || word.size() - i > 11)
        return false;
    if (word[i] == '0' && word.size() - i > 1)
        return false;
    long long v = 0;
    for (std::size_t k = i; k < word.size(); ++k) {
        if (word[k] < '0' || word[k] > '9')
            return false;
        v = v * 10 + (word[k] - '0');
    }
    value = i ? -v : v;
    return value >= low && value <= high;
}

bool readHash(const std::string& word, uint32_t& value) {
    if (word.size() != 8)
        return false;
    uint32_t v = 0;
    for (char c : word) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        v = v * 16 + static_cast<uint32_t>(digit);
    }
    value = v;
    return true;
}

class Parser {
  public:
    Parser(const std::string& name, Replay& replay, std::string& error)
        : name(name), replay(replay), error(error) {}

    void countLine() { ++number; }

    // The line just counted.
    bool line(const std::string& text) {
        if (ended)
            return fail("records after the end of the game");
        std::vector<std::string> w = words(text);
        if (number == 1)
            return header(w);
        if (number == 2)
            return w.size() == 2 && w[0] == "seed" ? seed(w[1]) : fail("the seed must follow");
        if (number == 3) {
            if (w.size() != 2 || w[0] != "data" || w[1].size() != 16 ||
                w[1].find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail("the data fingerprint must follow (16 hexadecimal digits)");
            replay.fingerprint = w[1];
            return true;
        }
        if (w.size() < 2 || w[0].size() != 1)
            return fail("not a record");
        long long frame;
        if (!readNumber(w[1], 0, ReplayReader::MaxFrame, frame))
            return fail("frame \"" + w[1] + "\" is not a number from 0 to " +
                        std::to_string(ReplayReader::MaxFrame));
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(lastFrame));
        lastFrame = static_cast<int>(frame);
        switch (w[0][0]) {
        case 'k':
            return key(w);
        case 'c':
            return cue(w);
        case 'e':
            return envelope(w);
        case 'd': {
            // The first digest is taken once a frame is drawn: one at frame 0 would never be
            // compared.
            if (lastFrame == 0)
                return fail("a digest at frame 0 (the first is taken after a frame is drawn)");
            Replay::Digest recorded;
            recorded.frame = lastFrame;
            if (!digest(w, 2, recorded.hashes))
                return false;
            replay.digests.push_back(std::move(recorded));
            kept = {replay.keys.size(), replay.cues.size(), replay.envelopes.size()};
            return true;
        }
        case 'q':
            if (!digest(w, 2, replay.finalHashes))
                return false;
            ended = true;
            replay.lastFrame = lastFrame;
            return true;
        default:
            return fail("unknown record \"" + w[0] + "\"");
        }
    }

    bool finish() {
        if (number < 3)
            return fail("the file ends before its header");
        if (ended)
            return true;
        // A game that crashed or lost its display: played back up to its last digest, what
        // follows it being a part of a second that nothing checks.
        if (replay.digests.empty())
            return fail("the file ends before the game's first digest (cut short)");
        replay.keys.resize(kept.keys);
        replay.cues.resize(kept.cues);
        replay.envelopes.resize(kept.envelopes);
        replay.finalHashes.clear(); // of an end record cut off as it was written
        replay.lastFrame = replay.digests.back().frame;
        replay.cutShort = true;
        return true;
    }

    // The file may stop in the middle of a line only where it is cut short.
    bool mayEndHere() const { return !ended && number > 3; }

    bool fail(const std::string& what) {
        error = "Replay: " + name + (number > 0 ? " line " + std::to_string(number) : "") + ": " +
                what + ".";
        return false;
    }

  private:
    bool header(const std::vector<std::string>& w) {
        if (w.size() != 3 || w[0] + " " + w[1] != Replay::Header)
            return fail("not a replay of this game");
        long long version;
        if (!readNumber(w[2], 0, 1000000, version))
            return fail("version \"" + w[2] + "\" is not a number");
        if (version != Replay::Version)
            return fail("version " + w[2] + "; this game plays version " +
                        std::to_string(Replay::Version));
        return true;
    }

    bool seed(const std::string& word) {
        long long value;
        if (!readNumber(word, INT32_MIN, INT32_MAX, value))
            return fail("the seed \"" + word + "\" is not a 32-bit number");
        replay.seed = static_cast<int32_t>(value);
        return true;
    }

    bool key(const std::vector<std::string>& w) {
        long long sym;
        if (w.size() != 4 || (w[2] != "+" && w[2] != "-"))
            return fail("a key is \"k FRAME + CODE\" or \"k FRAME - CODE\"");
        if (!readNumber(w[3], 0, 100000, sym) || !ReplayReader::isKnownKey(static_cast<int>(sym)))
            return fail("unknown key \"" + w[3] + "\"");
        replay.keys.push_back({lastFrame, static_cast<int>(sym), w[2] == "+"});
        return true;
    }

    bool cue(const std::vector<std::string>& w) {
        std::optional<Cue> cue = w.size() == 3 ? cueNamed(w[2]) : std::nullopt;
        if (!cue)
            return fail("unknown cue \"" + (w.size() > 2 ? w[2] : std::string()) + "\"");
        replay.cues.push_back({lastFrame, *cue});
        return true;
    }

    bool envelope(const std::vector<std::string>& w) {
        long long units;
        if (w.size() != 3 || !readNumber(w[2], 0, Replay::MaxEnvelopeUnits, units))
            return fail("an envelope is a whole number of 1024ths up to 64");
        replay.envelopes.push_back({lastFrame, static_cast<int>(units)});
        return true;
    }

    bool digest(const std::vector<std::string>& w, std::size_t first,
                std::vector<uint32_t>& hashes) {
        long long count;
        if (w.size() < first + 1 || !readNumber(w[first], 1, ReplayReader::MaxDigestEntries, count))
            return fail("a digest begins with its number of entries (1 to " +
                        std::to_string(ReplayReader::MaxDigestEntries) + ")");
        if (w.size() != first + 1 + static_cast<std::size_t>(count))
            return fail("a digest of " + std::to_string(count) + " entries holds " +
                        std::to_string(w.size() - first - 1));
        hashes.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < hashes.size(); ++i)
            if (!readHash(w[first + 1 + i], hashes[i]))
                return fail("digest entry \"" + w[first + 1 + i] +
                            "\" is not 8 hexadecimal digits");
        return true;
    }

    std::string name;
    Replay& replay;
    std::string& error;
    int number = 0;
    int lastFrame = 0;
    bool ended = false;
    // The records up to the last digest.
    struct Counts {
        std::size_t keys = 0, cues = 0, envelopes = 0;
    } kept;
};

} // namespace

bool ReplayReader::isKnownKey(int sym) {
    return sym > SDLK_UNKNOWN && sym < SDLK_LAST;
}

bool ReplayReader::parse(const std::string& text, const std::string& name, Replay& replay,
                         std::string& error) {
    replay = Replay();
    Parser parser(name, replay, error);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        parser.countLine();
        if (end - start > MaxLineLength)
            return parser.fail("a line longer than " + std::to_string(MaxLineLength) +
                               " characters");
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a file that went through an editor that writes CR LF
        if (line.find('\0') != std::string::npos)
            return parser.fail("a line holds a NUL byte");
        if (!parser.line(line)) {
            // A last line without its line end, cut off as it was written.
            if (end == text.size() && text.back() != '\n' && parser.mayEndHere())
                break;
            return false;
        }
        start = end + 1;
    }
    return parser.finish();
}

bool ReplayReader::read(const std::string& path, Replay& replay, std::string& error) {
    RegularFile file(path, static_cast<std::uint64_t>(MaxFileSize));
    std::string text;
    if (file.getStatus() == RegularFile::Status::NotRegular) {
        error = "Replay: " + path + " is not a file.";
        return false;
    }
    if (file.getStatus() == RegularFile::Status::TooLarge) {
        error = "Replay: " + path + " is too large for a replay (" +
                std::to_string(file.getSize() >> 20) + " MB; at most " +
                std::to_string(MaxFileSize >> 20) + " MB).";
        return false;
    }
    if (!file.readAll(text)) {
        error = "Replay: could not read " + path + ": " + file.reason() + ".";
        return false;
    }
    return parse(text, path, replay, error);
}
