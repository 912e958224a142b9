#include "app/ConfigLoader.h"
#include "app/Settings.h"
#include "platform/FatalError.h"
#include "platform/ScreenResolution.h"

#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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

int knownOr(int value, int fallback) {
    return value > 0 ? value : fallback;
}

// What a first start writes: the desktop's size, or the built-in one without a desktop.
std::string defaultFile() {
    return "w " + std::to_string(knownOr(ScreenResolution::getScreenWidth(), 1024)) + "\nh " +
           std::to_string(knownOr(ScreenResolution::getScreenHeight(), 768)) +
           "\na 0\nf 1\nns 0\nnm 0\naa ALSA\n";
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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

    EXPECT_EQ(readFile(home.file()), defaultFile());
    EXPECT_EQ(config.width, knownOr(ScreenResolution::getScreenWidth(), 1024));
    EXPECT_EQ(config.antialias, 0);
    EXPECT_TRUE(config.fullScreen);
    EXPECT_EQ(config.audioApi, "ALSA");
}

TEST(ConfigLoader, ReportsTheCreatedFolder) {
    SettingsHome home;
    std::string out = captureOutput([] { ConfigLoader config; });
    EXPECT_EQ(out, "Created directory " + home.folder() + "\n");
}

TEST(ConfigLoader, FollowsAnAbsoluteXdgConfigHomeOnly) {
    TempDir dir;
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
        captureOutput([] { ConfigLoader config; });
        EXPECT_FALSE(readFile(dir.path() + "/Hollowmere/Hollowmere.conf").empty());
    }
    // A relative value is ignored, as if unset: nothing lands below the working folder.
    SettingsHome home;
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative-config");
    captureOutput([] { ConfigLoader config; });
    EXPECT_EQ(readFile(home.file()), defaultFile());
    EXPECT_FALSE(std::filesystem::exists("relative-config"));
}

TEST(ConfigLoader, FirstStartWithoutADisplayWritesTheBuiltInSize) {
    SettingsHome home;
    ScopedEnv display("DISPLAY", nullptr);
    ConfigLoader config;
    EXPECT_EQ(readFile(home.file()), "w 1024\nh 768\na 0\nf 1\nns 0\nnm 0\naa ALSA\n");
    EXPECT_EQ(config.width, 1024);
    EXPECT_EQ(config.height, 768);
}

TEST(ConfigLoader, AFileWithoutAnySettingIsWrittenAfresh) {
    // Empty: a first start killed while writing (its temporary file left behind), or a full
    // disk, under the old way of writing.
    for (const char* contents : {"", "width 800\n", "f 2\nns x\n", "\n#comment\n"}) {
        SettingsHome home;
        home.home.write(".config/Hollowmere/Hollowmere.conf", contents);
        home.home.write(".config/Hollowmere/Hollowmere.conf.Ab12Cd", "w 1");
        ConfigLoader config;
        EXPECT_EQ(readFile(home.file()), defaultFile()) << contents;
        EXPECT_EQ(config.antialias, 0) << contents;
        EXPECT_EQ(namesIn(home.folder()),
                  std::vector<std::string>({"Hollowmere.conf", "Hollowmere.conf.Ab12Cd"}));
    }
}

TEST(ConfigLoader, AFileThatCannotBeReadIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"folder", [](const std::string& f) { mkdir(f.c_str(), 0755); }, "not a regular file"},
        {"fifo", [](const std::string& f) { mkfifo(f.c_str(), 0644); }, "not a regular file"},
        {"device", [](const std::string& f) { symlink("/dev/zero", f.c_str()); },
         "not a regular file"},
        {"sparse 4 GB",
         [](const std::string& f) {
             std::ofstream(f) << "w 640\n";
             truncate(f.c_str(), 4LL << 30);
         },
         "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SettingsHome home;
        std::filesystem::create_directories(home.folder());
        c.make(home.file());
        struct stat before;
        ASSERT_EQ(lstat(home.file().c_str(), &before), 0) << c.name;
        ConfigLoader* config = nullptr;
        std::string out = captureOutput([&] { config = new ConfigLoader; });
        EXPECT_EQ(out, "Could not read " + home.file() + " (" + c.reason +
                           "); using the built-in settings for this start.\n")
            << c.name;
        EXPECT_EQ(config->width, 1024) << c.name;
        EXPECT_EQ(config->height, 768) << c.name;
        delete config;
        struct stat after;
        ASSERT_EQ(lstat(home.file().c_str(), &after), 0) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name << " was replaced";
        EXPECT_EQ(after.st_size, before.st_size) << c.name;
        EXPECT_EQ(namesIn(home.folder()), std::vector<std::string>({"Hollowmere.conf"}));
    }
}

TEST(ConfigLoader, AFullDiskLeavesNoHalfWrittenFileAndSaysSo) {
    TempDir dir;
    std::string disk = dir.makeDir("disk");
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    struct Unmount {
        std::string path;
        ~Unmount() { umount(path.c_str()); }
    } unmount{disk};
    ScopedEnv xdg("XDG_CONFIG_HOME", disk.c_str());
    std::filesystem::create_directories(disk + "/Hollowmere");
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        for (int i = 0; i < 16 && filler.write(block.data(), block.size()); ++i) {
        }
    }
    std::string file = disk + "/Hollowmere/Hollowmere.conf";
    std::string out = captureOutput([] { ConfigLoader config; });
    EXPECT_EQ(out, "Could not write " + file + " (No space left on device)\n");
    EXPECT_EQ(namesIn(disk + "/Hollowmere"), std::vector<std::string>());

    // Once there is room, the next start writes it.
    std::filesystem::remove(disk + "/filler");
    captureOutput([] { ConfigLoader config; });
    EXPECT_EQ(readFile(file), defaultFile());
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
        {"a 4\naa JACK\n", 1024, 768, 4, true, false, false, "JACK"},
        {"a 1\n", 1024, 768, 1, true, false, false, "ALSA"},
        {"aa Two words\n", 1024, 768, 6, true, false, false, "Two words"},
        {"f 0\nns 1\nnm 1\n", 1024, 768, 6, false, true, true, "ALSA"},
        {"f 2\nns x\nw 640\n", 640, 768, 6, true, false, false, "ALSA"},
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

TEST(Settings, FromFileTakesTheDesktopForAnUnknownSizeAndRaisesNothing) {
    const int desktopWidth = knownOr(ScreenResolution::getScreenWidth(), 1024);
    const int desktopHeight = knownOr(ScreenResolution::getScreenHeight(), 768);
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"w 0\nh -3\n", desktopWidth, desktopHeight},
        // Beyond a 16-bit side: 70000 would wrap to 4464, 65536 to nothing.
        {"w 70000\nh 65536\n", desktopWidth, desktopHeight},
        {"w 16384\nh 1\n", 16384, 1},
    };
    for (const Case& c : cases) {
        ConfigLoader config = [&] {
            SettingsHome home;
            home.home.write(".config/Hollowmere/Hollowmere.conf",
                            std::string(c.file) + "a 1\naa JACK\nns 1\n");
            return ConfigLoader();
        }();
        Settings settings = Settings::fromFile(config);
        EXPECT_EQ(settings.width, c.width) << c.file;
        EXPECT_EQ(settings.height, c.height) << c.file;
        EXPECT_EQ(settings.antialias, 1);
        EXPECT_TRUE(settings.noSound);
        EXPECT_EQ(settings.audioApi, "JACK");
        config.antialias = -4;
        EXPECT_EQ(Settings::fromFile(config).antialias, 0);
    }
}

TEST(Settings, FromOptions) {
    const int desktopWidth = knownOr(ScreenResolution::getScreenWidth(), 1024);
    const int desktopHeight = knownOr(ScreenResolution::getScreenHeight(), 768);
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
        // Sides are 1 to 16384, antialiasing 0 to 16; anything else is refused like a non-number.
        {{"-w", "70000", "-h", "65536"}, desktopWidth, desktopHeight, 0, true, false, false, "", true, true, false},
        {{"-w", "0", "-h", "-600"}, desktopWidth, desktopHeight, 0, true, false, false, "", true, true, false},
        {{"-w", "16384", "-h", "1"}, 16384, 1, 0, true, false, false, "", false, false, false},
        {{"-w", "16385", "-h", "600", "-a", "17"}, desktopWidth, 600, 2, true, false, false, "", true, false, true},
        {{"-a", "16"}, desktopWidth, desktopHeight, 16, true, false, false, "", true, true, false},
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
    // One dash or two; "-h" stays the height and a bare "help" is no option.
    const struct {
        std::vector<std::string> words;
        bool help;
    } cases[] = {
        {{"-help"}, true},
        {{"-win", "-help"}, true},
        {{"--help"}, true},
        {{"help", "-h", "800"}, false},
        {{"-Help", "--HELP"}, false},
        {{"-helps"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Settings::wantsHelp(c.words), c.help) << ::testing::PrintToString(c.words);
}

TEST(Settings, ReplayOptionsAreTakenOutOfTheSettingsWords) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> rest;
        std::string record, play;
        bool fast;
    };
    const Case cases[] = {
        {{"-rec", "game.qwr"}, {}, "game.qwr", "", false},
        {{"-play", "game.qwr", "-fast"}, {}, "", "game.qwr", true},
        {{"-fast", "-ns", "-play", "g", "-w", "800"}, {"-ns", "-w", "800"}, "", "g", true},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& word : c.words)
            label += word + " ";
        Settings::ReplayOptions replay;
        std::vector<std::string> rest = Settings::takeReplayOptions(c.words, replay);
        EXPECT_EQ(rest, c.rest) << label;
        EXPECT_EQ(replay.recordFile, c.record) << label;
        EXPECT_EQ(replay.playFile, c.play) << label;
        EXPECT_EQ(replay.fast, c.fast) << label;
    }

    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"-play"}, "-play needs the name of a replay file."},
        // A name that looks like an option is an option: the name is missing.
        {{"-rec", "-w", "800"}, "-rec needs the name of a replay file."},
        {{"-rec", "a", "-play", "b"},
         "-rec and -play do not go together: a game is recorded or played back."},
        {{"-fast", "-ns"}, "-fast goes with -play: only a playback runs without pacing."},
    };
    for (const auto& [words, message] : refused) {
        Settings::ReplayOptions replay;
        try {
            Settings::takeReplayOptions(words, replay);
            ADD_FAILURE() << message;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.getMessage(), message);
            EXPECT_EQ(error.getExitStatus(), 1);
        }
    }
}
