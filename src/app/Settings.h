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

    static Settings fromFile(const ConfigLoader& config);
    // Throws FatalError (exit status 0) after printing the help text for "--help".
    static Settings fromOptions(const std::vector<std::string>& words);
    static bool wantsHelp(const std::vector<std::string>& words);
    static void printHelp();
};
