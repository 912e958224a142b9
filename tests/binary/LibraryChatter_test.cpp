// What the sound libraries say stays off the player's terminal unless asked for; the game's own
// lines stay. Run on the real game with no sound server and no sound card to be found.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "Display.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {} // namespace

TEST(LibraryChatter, StaysOffTheTerminalUnlessAskedFor) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    DataFolder data(true);
    const char* ownLine = "PortAudioDevice Error: Could not open stream.";
    struct Case {
        const char* interface;
        const char* debug; // QUORLINSWAR_AUDIO_DEBUG, or unset
        bool chatter;
    } cases[] = {
        {"ALSA", nullptr, false}, {"ALSA", "0", false}, {"JACK", nullptr, false},
        {"ALSA", "1", true},      {"JACK", "1", true},
    };
    for (const Case& c : cases) {
        TempDir home;
        TempDir runtime;
        std::map<std::string, std::string> environment = {
            {"HOME", home.path()},
            {"XDG_CONFIG_HOME", ChildProcess::unset()},
            {"XDG_RUNTIME_DIR", runtime.path()},
            {"PULSE_SERVER", "unix:" + runtime.file("no-pulseaudio-here")},
            {"JACK_NO_START_SERVER", "1"},
            {"JACK_DEFAULT_SERVER", "quorlin-absent-" + std::to_string(getpid())},
            {"QUORLINSWAR_AUDIO_DEBUG", c.debug ? c.debug : ChildProcess::unset()}};
        ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-aa", c.interface},
                          environment);
        std::string label = std::string(c.interface) + ", debug " + (c.debug ? c.debug : "unset");
        for (int i = 0; i < 300 && game.running(); ++i) {
            if (game.output().find("vorbisfile: Loaded file: ") != std::string::npos &&
                game.output().find(ownLine) != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.signal(SIGTERM);
        EXPECT_EQ(game.wait(20), 0) << label;
        std::string output = game.output();
        if (output.find("OpenGLDrawer: Display is 32bit.") == std::string::npos ||
            output.find(ownLine) == std::string::npos) {
            ADD_FAILURE() << label << ": the game's own lines are missing\n" << output;
            continue;
        }
        bool chatter = output.find("ALSA lib") != std::string::npos ||
                       output.find("jack server") != std::string::npos ||
                       output.find("Cannot connect to server") != std::string::npos ||
                       output.find("Expression '") != std::string::npos;
        EXPECT_EQ(chatter, c.chatter) << label << "\n" << output;
    }
}
