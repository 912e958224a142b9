#pragma once

#include <string>

// The per-user settings file "Hollowmere.conf": read on every start, written with defaults when
// missing, empty or holding no setting at all. Lives in $XDG_CONFIG_HOME/Hollowmere (an
// absolute XDG_CONFIG_HOME only), else ~/.config/Hollowmere.
class ConfigLoader {
  public:
    ConfigLoader();
    // Writes the default file whole or not at all (a temporary file in the same folder, synced,
    // then renamed over the old one); says so in one line when it cannot. True on success.
    bool createFile() const;

    int width = 1024;
    int height = 768;
    int antialias = 6;
    bool fullScreen = true;
    bool noSound = false;
    bool noMusic = false;
    std::string audioApi = "ALSA";

    // Applies one line of the file (already cut to its maximum length, without its line end);
    // true when the line set a setting.
    bool readLine(const std::string& line);

    static constexpr size_t maxLineLength = 127;

    // The settings file's path; nothing is created.
    static std::string settingsFile();

  private:
    // Reads the file's bytes line by line; the number of lines that set a setting.
    int readText(const std::string& text);
};

// The settings folder, created (with its missing parents) when it is not there yet.
std::string getFilePath();
