#include "app/ConfigLoader.h"
#include "app/Settings.h"
#include "platform/FatalError.h"
#include "platform/ScreenResolution.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace {

// Runs a piece of code with standard output captured.
template <typename F> std::string captureOutput(F f) {
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    try {
        f();
    } catch (...) {
        std::cout.rdbuf(old);
        throw;
    }
    std::cout.rdbuf(old);
    return captured.str();
}

struct SettingsHome {
    TempDir home;
    ScopedEnv homeVar{"HOME", home.path().c_str()};
    ScopedEnv xdg{"XDG_CONFIG_HOME", nullptr};
    std::string folder() const { return home.path() + "/.config/Hollowmere"; }
    std::string file() const { return folder() + "/Hollowmere.conf"; }
};

} // namespace

TEST(ConfigLoader, FirstStartCreatesFolderWithParentsAndDefaultFile) {
    SettingsHome home;
    ConfigLoader config;
    std::string out = captureOutput([] { ConfigLoader again; });
    EXPECT_EQ(out, "") << "the second start finds everything in place";

    std::ostringstream expected;
    expected << "w " << ScreenResolution::getScreenWidth() << "\nh "
             << ScreenResolution::getScreenHeight() << "\na 0\nf 1\nns 0\nnm 0\naa ALSA\n";
    EXPECT_EQ(readFile(home.file()), expected.str());
    EXPECT_EQ(config.width, ScreenResolution::getScreenWidth());
    EXPECT_EQ(config.antialias, 0);
    EXPECT_TRUE(config.fullScreen);
    EXPECT_EQ(config.audioApi, "ALSA");
}

TEST(ConfigLoader, ReportsTheCreatedFolder) {
    SettingsHome home;
    std::string out = captureOutput([] { ConfigLoader config; });
    EXPECT_EQ(out, "Created directory " + home.folder() + "\n");
}

TEST(ConfigLoader, FollowsXdgConfigHome) {
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
    captureOutput([] { ConfigLoader config; });
    EXPECT_FALSE(readFile(dir.path() + "/Hollowmere/Hollowmere.conf").empty());
}

TEST(ConfigLoader, UnwritableFolderKeepsTheDefaults) {
    // A home that is a plain file: no folder can be made below it, not even by root.
    TempDir dir;
    std::string home = dir.write("not-a-folder", "x");
    ScopedEnv homeVar("HOME", home.c_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ConfigLoader* config = nullptr;
    std::string out = captureOutput([&] { config = new ConfigLoader; });
    std::string folder = home + "/.config/Hollowmere";
    EXPECT_EQ(out, "Could not create directory " + folder + "\nCould not create directory " +
                       folder + "\nCould not create " + folder + "/Hollowmere.conf\n");
    EXPECT_EQ(config->width, 1024);
    EXPECT_EQ(config->height, 768);
    EXPECT_EQ(config->antialias, 6);
    EXPECT_TRUE(config->fullScreen);
    delete config;
}

TEST(ConfigLoader, ReadsLines) {
    struct Case {
        const char* file;
        int width, height, antialias;
        bool fullScreen, noSound, noMusic;
        const char* audioApi;
    } cases[] = {
        {"w 800\nh 600\n", 800, 600, 6, true, false, false, "ALSA"},
        {"width 800\n", 1024, 768, 6, true, false, false, "ALSA"},
        {"a 4\naa JACK\n", 1024, 768, 4, true, false, false, "JACK"},
        {"a 1\n", 1024, 768, 1, true, false, false, "ALSA"},
        {"aa Two words\n", 1024, 768, 6, true, false, false, "Two words"},
        {"f 0\nns 1\nnm 1\n", 1024, 768, 6, false, true, true, "ALSA"},
        {"f 2\nns x\n", 1024, 768, 6, true, false, false, "ALSA"},
        {"w 640\nw 320\n", 320, 768, 6, true, false, false, "ALSA"},
        {"w 800x600\nh    700\n", 800, 700, 6, true, false, false, "ALSA"},
        {"w\nh\naa\n", 1024, 768, 6, true, false, false, ""},
        {"w 800\r\naa JACK\r\nf 0\r\n", 800, 768, 6, false, false, false, "JACK"},
        {"\n#comment\nnx 1\nw -5\n", -5, 768, 6, true, false, false, "ALSA"},
        {"w 900", 900, 768, 6, true, false, false, "ALSA"},
    };
    for (const Case& c : cases) {
        SettingsHome home;
        home.home.write(".config/Hollowmere/Hollowmere.conf", c.file);
        ConfigLoader config;
        EXPECT_EQ(config.width, c.width) << c.file;
        EXPECT_EQ(config.height, c.height) << c.file;
        EXPECT_EQ(config.antialias, c.antialias) << c.file;
        EXPECT_EQ(config.fullScreen, c.fullScreen) << c.file;
        EXPECT_EQ(config.noSound, c.noSound) << c.file;
        EXPECT_EQ(config.noMusic, c.noMusic) << c.file;
        EXPECT_EQ(config.audioApi, c.audioApi) << c.file;
    }
}

TEST(ConfigLoader, OverlongLinesAreCutAndReadingGoesOn) {
    SettingsHome home;
    std::string longApi(5000, 'J');
    home.home.write(".config/Hollowmere/Hollowmere.conf",
                    "aa " + longApi + "\nw 777\n" + std::string(3000, 'x') + "w 1\nh 555");
    ConfigLoader config;
    EXPECT_EQ(config.audioApi, std::string(124, 'J')); // 127 characters less the "aa "
    EXPECT_EQ(config.width, 777);
    EXPECT_EQ(config.height, 555);
}

TEST(Settings, FromFileLeavesSizesAndRaisesNothing) {
    ConfigLoader config = [] {
        SettingsHome home;
        home.home.write(".config/Hollowmere/Hollowmere.conf", "w 0\nh -3\na 1\naa JACK\nns 1\n");
        return ConfigLoader();
    }();
    Settings settings = Settings::fromFile(config);
    EXPECT_EQ(settings.width, 0);
    EXPECT_EQ(settings.height, -3);
    EXPECT_EQ(settings.antialias, 1);
    EXPECT_TRUE(settings.noSound);
    EXPECT_EQ(settings.audioApi, "JACK");

    config.antialias = -4;
    EXPECT_EQ(Settings::fromFile(config).antialias, 0);
}

TEST(Settings, FromOptions) {
    const int desktopWidth = ScreenResolution::getScreenWidth();
    const int desktopHeight = ScreenResolution::getScreenHeight();
    // One case a row.
    // clang-format off
    struct Case {
        std::vector<std::string> words;
        int width, height, antialias;
        bool fullScreen, noSound, noMusic;
        const char* audioApi;
        bool widthMessage, heightMessage, antialiasMessage;
    } cases[] = {
        {{"-win"}, desktopWidth, desktopHeight, 0, false, false, false, "", true, true, false},
        {{"-w", "800", "-h", "600", "-a", "1"}, 800, 600, 2, true, false, false, "", false, false, true},
        {{"--width", "640", "--height", "480", "--antialias", "4"}, 640, 480, 4, true, false, false, "", false, false, false},
        // A malformed value leaves only its own setting as it was.
        {{"-w", "abc", "-h", "600"}, desktopWidth, 600, 0, true, false, false, "", true, false, false},
        {{"-w", "800.5", "-h", "600"}, desktopWidth, 600, 0, true, false, false, "", true, false, false},
        {{"-aa"}, desktopWidth, desktopHeight, 0, true, false, false, "", true, true, false},
        {{"-aa", "JACK", "--audio-api", "ALSA"}, desktopWidth, desktopHeight, 0, true, false, false, "ALSA", true, true, false},
        {{"-ns", "-nm", "--windowed"}, desktopWidth, desktopHeight, 0, false, true, true, "", true, true, false},
        {{"-w", "700", "-w", "900", "-h", "500"}, 900, 500, 0, true, false, false, "", false, false, false},
        {{"-a"}, desktopWidth, desktopHeight, 2, true, false, false, "", true, true, true},
        // A value word that spells another option is also seen by that option's pass.
        {{"-aa", "-win", "-w", "1000", "-h", "700"}, 1000, 700, 0, false, false, false, "-win", false, false, false},
        {{"-W", "800", "--Width", "900", "-h", "600", "-w"}, desktopWidth, 600, 0, true, false, false, "", true, false, false},
        {{"-w", "99999999999", "-h", "600"}, desktopWidth, 600, 0, true, false, false, "", true, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& w : c.words)
            label += w + " ";
        Settings settings;
        std::string out = captureOutput([&] { settings = Settings::fromOptions(c.words); });
        EXPECT_EQ(settings.width, c.width) << label;
        EXPECT_EQ(settings.height, c.height) << label;
        EXPECT_EQ(settings.antialias, c.antialias) << label;
        EXPECT_EQ(settings.fullScreen, c.fullScreen) << label;
        EXPECT_EQ(settings.noSound, c.noSound) << label;
        EXPECT_EQ(settings.noMusic, c.noMusic) << label;
        EXPECT_EQ(settings.audioApi, c.audioApi) << label;
        std::string expected;
        if (c.widthMessage)
            expected += "Using default width = " + std::to_string(desktopWidth) + "\n";
        if (c.heightMessage)
            expected += "Using default height = " + std::to_string(desktopHeight) + "\n";
        if (c.antialiasMessage)
            expected += "Using 2x antialiasing.\n";
        EXPECT_EQ(out, expected) << label;
    }
}

TEST(Settings, HelpEndsTheProgramWithStatusZero) {
    std::string out;
    try {
        out = captureOutput([] { Settings::fromOptions({"-w", "800", "--help"}); });
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.getMessage(), "\n");
        EXPECT_EQ(error.getExitStatus(), 0);
    }
    EXPECT_FALSE(Settings::wantsHelp({"-help", "help"}));
}
