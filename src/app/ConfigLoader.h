#pragma once

#include <string>

// The per-user settings file "Hollowmere.conf": read on every start, written with defaults when
// missing. Lives in $XDG_CONFIG_HOME/Hollowmere, else ~/.config/Hollowmere.
class ConfigLoader {
  public:
    ConfigLoader();
    void createFile() const;

    int width = 1024;
    int height = 768;
    int antialias = 6;
    bool fullScreen = true;
    bool noSound = false;
    bool noMusic = false;
    std::string audioApi = "ALSA";

    // Applies one line of the file (already cut to its maximum length).
    void readLine(const std::string& line);

    static const size_t maxLineLength = 127;
};

// The settings folder, created (with its missing parents) when it is not there yet.
std::string getFilePath();
