#include "app/Settings.h"

#include "app/ConfigLoader.h"
#include "platform/FatalError.h"
#include "platform/ScreenResolution.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace {

bool matches(const std::string& word, const char* longName, const char* shortName) {
    return word == longName || (shortName && word == shortName);
}

bool anyWord(const std::vector<std::string>& words, const char* longName, const char* shortName) {
    for (const std::string& word : words)
        if (matches(word, longName, shortName))
            return true;
    return false;
}

// Each value is read on its own: a malformed value ("abc", "800.5") or one outside what the
// setting can take leaves only its own setting as it was. Window sides are 16-bit for the
// window system, so 70000 would silently become 4464 and 65536 nothing at all.
bool parseInteger(const std::string& text, int& value, long lowest, long highest) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long read = strtol(start, &end, 10);
    if (end == start || *end != '\0' || errno == ERANGE || read < lowest || read > highest)
        return false;
    value = static_cast<int>(read);
    return true;
}

const long MaxSide = 16384;
const long MaxAntialias = 16;

// The desktop's size, or the built-in one when there is no desktop to ask.
int desktopWidth() {
    int width = ScreenResolution::getScreenWidth();
    return width > 0 ? width : 1024;
}

int desktopHeight() {
    int height = ScreenResolution::getScreenHeight();
    return height > 0 ? height : 768;
}

// Every occurrence of the option, in order, reads the word after it; the value word is skipped
// by this pass only.
template <typename Apply>
bool forEachValue(const std::vector<std::string>& words, const char* longName,
                  const char* shortName, Apply apply) {
    bool occurred = false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!matches(words[i], longName, shortName))
            continue;
        occurred = true;
        if (i + 1 < words.size()) {
            apply(words[i + 1]);
            ++i;
        }
    }
    return occurred;
}

} // namespace

std::vector<std::string> Settings::takeReplayOptions(const std::vector<std::string>& words,
                                                     ReplayOptions& replay) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-rec" || word == "-play") {
            if (i + 1 >= words.size() || words[i + 1].empty() || words[i + 1][0] == '-')
                throw FatalError(word + " needs the name of a replay file.");
            (word == "-rec" ? replay.recordFile : replay.playFile) = words[++i];
        } else if (word == "-fast") {
            replay.fast = true;
        } else {
            rest.push_back(word);
        }
    }
    if (!replay.recordFile.empty() && !replay.playFile.empty())
        throw FatalError("-rec and -play do not go together: a game is recorded or played back.");
    if (replay.fast && replay.playFile.empty())
        throw FatalError("-fast goes with -play: only a playback runs without pacing.");
    return rest;
}

Settings Settings::fromFile(const ConfigLoader& config) {
    Settings settings;
    // An unknown size (0 or less, as an earlier start without a display wrote) means the
    // desktop's, never a window of nothing.
    settings.width = config.width > 0 && config.width <= MaxSide ? config.width : desktopWidth();
    settings.height =
        config.height > 0 && config.height <= MaxSide ? config.height : desktopHeight();
    settings.antialias = config.antialias >= 1 ? config.antialias : 0;
    settings.fullScreen = config.fullScreen;
    settings.noSound = config.noSound;
    settings.noMusic = config.noMusic;
    settings.audioApi = config.audioApi;
    return settings;
}

bool Settings::wantsHelp(const std::vector<std::string>& words) {
    // One dash as the other short words have it: "-help" asked for help, never a game.
    return anyWord(words, "--help", "-help");
}

Settings Settings::fromOptions(const std::vector<std::string>& words) {
    if (wantsHelp(words)) {
        printHelp();
        throw FatalError("\n", 0);
    }
    Settings settings;
    forEachValue(words, "--width", "-w", [&](const std::string& value) {
        parseInteger(value, settings.width, 1, MaxSide);
    });
    if (settings.width <= 0) {
        settings.width = desktopWidth();
        std::cout << "Using default width = " << settings.width << std::endl;
    }
    forEachValue(words, "--height", "-h", [&](const std::string& value) {
        parseInteger(value, settings.height, 1, MaxSide);
    });
    if (settings.height <= 0) {
        settings.height = desktopHeight();
        std::cout << "Using default height = " << settings.height << std::endl;
    }
    if (anyWord(words, "--windowed", "-win"))
        settings.fullScreen = false;
    if (anyWord(words, "--nosound", "-ns"))
        settings.noSound = true;
    if (anyWord(words, "--nomusic", "-nm"))
        settings.noMusic = true;
    forEachValue(words, "--audio-api", "-aa",
                 [&](const std::string& value) { settings.audioApi = value; });
    bool antialiasGiven = forEachValue(words, "--antialias", "-a", [&](const std::string& value) {
        parseInteger(value, settings.antialias, 0, MaxAntialias);
    });
    if (antialiasGiven && settings.antialias < 2) {
        settings.antialias = 2;
        std::cout << "Using 2x antialiasing." << std::endl;
    }
    return settings;
}

void Settings::printHelp() {
    std::cout << "\n"
              << "Quorlin's War\n"
              << "\n"
              << "Usage:\n"
              << "QuorlinsWar -w [width] -h [height] -a [val] -win -ns -nm -aa [name]\n"
              << "\n"
              << "Flags:\n"
              << "--width [val] | -w [val]:\tSet the width of the window.\n"
              << "--height [val] | -h [val]:\tSet the height of the window.\n"
              << "--antialias [val] | -a [val]:\tSets the antialiasing level (2, 4, or 6).\n"
              << "--windowed | -win:\t\tSets whether to start the game in a window rather than "
                 "fullscreen.\n"
              << "--nosound | -ns:\t\tSwitches off the sound output.\n"
              << "--nomusic | -nm:\t\tSwitches off the background music.\n"
              << "--audio-api [name] | -aa [name]:\t\tSets the audio API to use.  Can be "
                 "DirectSound, ASIO, MME, ALSA, JACK, OSS, CoreAudio.\n"
              << "--help:\t\t\t\tDisplay this help.\n"
              << "-rec [file]:\t\t\tRecords the game into a replay file.\n"
              << "-play [file] [-fast]:\t\tPlays a replay file back; -fast without pacing."
              << std::endl;
}
