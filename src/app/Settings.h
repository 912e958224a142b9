#pragma once

#include <string>
#include <vector>

class ConfigLoader;

// The seven start-up settings, settled either from the settings file (no command-line words)
// or from the options (any words): never from both.
struct Settings {
    int width = 0;
    int height = 0;
    bool fullScreen = true;
    int antialias = 0;
    bool noSound = false;
    bool noMusic = false;
    std::string audioApi;

    // The replay options: -rec FILE records the game, -play FILE [-fast] plays one back. They
    // and their file names are not settings words.
    struct ReplayOptions {
        std::string recordFile;
        std::string playFile;
        bool fast = false;
    };
    // Takes the replay options out of the words and returns the others. Throws FatalError
    // (status 1) for a replay option without its file, for -rec with -play, and for -fast
    // without -play.
    static std::vector<std::string> takeReplayOptions(const std::vector<std::string>& words,
                                                      ReplayOptions& replay);

    static Settings fromFile(const ConfigLoader& config);
    // Throws FatalError (exit status 0) after printing the help text for "--help".
    static Settings fromOptions(const std::vector<std::string>& words);
    static bool wantsHelp(const std::vector<std::string>& words);
    static void printHelp();
};
