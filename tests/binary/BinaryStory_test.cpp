// The real game plays its story from the song's cues, through a real audio stream on a JACK
// server and, without one, on the silent clock.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "Display.h"
#include "JackRecorder.h"
#include "JackServer.h"
#include "XServer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A few seconds apart; the music starts after its 5-second silent opening (clock 0.75 to 5.75).
const char* shortStory = "6.0\nSlide\n6.5\nTeaBreak\n7.5\nDrums\n8.5\nVocals\n9.5\nEnd\n";

struct StoryRun {
    int status;
    double seconds;
    std::string output;
};

StoryRun playStory(const std::vector<std::string>& options,
                   std::map<std::string, std::string> environment) {
    // Each story plays on an X server of its own, as on a desktop: a window that SDL 2 opens on
    // a shared server without a window manager takes the input focus from any other game there,
    // which then stands still (away from the player) and never ends by itself.
    XServer screen;
    if (screen.display().empty())
        return {-1, 0, "no X server of our own"};
    environment["DISPLAY"] = screen.display();
    TempDir home;
    environment["HOME"] = home.path();
    environment["XDG_CONFIG_HOME"] = ChildProcess::unset();
    std::vector<std::string> argv = {QW_GAME_BINARY, "-win", "-w", "640", "-h", "400"};
    argv.insert(argv.end(), options.begin(), options.end());
    auto start = std::chrono::steady_clock::now();
    ChildProcess game(argv, environment);
    int status = game.wait(60);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {status, seconds, game.output()};
}

// Waits for the private server, asking as the game will: by name, never starting one.
bool jackReady(JackServer& server) {
    ScopedEnv noAutoStart("JACK_NO_START_SERVER", "1");
    ScopedEnv serverName("JACK_DEFAULT_SERVER", server.getName().c_str());
    return server.waitUntilReady();
}

} // namespace

TEST(GameStory, EndsByItselfOnTheSongsCuesThroughJack) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    DataFolder data(true);
    data.setCues(shortStory);
    std::string name = "quorlin-story";
    JackServer server(name, 44100);
    ASSERT_TRUE(jackReady(server)) << server.getLog();
    StoryRun run =
        playStory({"-aa", "JACK"}, {{"JACK_DEFAULT_SERVER", name}, {"JACK_NO_START_SERVER", "1"}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("PortAudioDevice Error"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("vorbisfile: Loaded file: "), std::string::npos) << run.output;
    // "End" at 9.5 on the cue clock: 8.75 s of stream after start-up.
    EXPECT_GT(run.seconds, 8.0) << run.output;
    EXPECT_LT(run.seconds, 40.0) << run.output;
}

// -nm keeps the stream and the song's clock but sends out silence: recorded on the server, the
// game is all zeros while its story still ends on the cues; with the music it is not.
TEST(GameStory, WithoutMusicTheStreamIsSilentAndTheStoryStillEnds) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    DataFolder data(true);
    data.setCues(shortStory);
    std::string name = "quorlin-quiet";
    JackServer server(name, 44100);
    ASSERT_TRUE(jackReady(server)) << server.getLog();
    for (bool noMusic : {true, false}) {
        SCOPED_TRACE(noMusic ? "-nm" : "with music");
        JackRecorder recorder(name);
        ASSERT_TRUE(recorder.isOpen());
        XServer screen; // of its own, as above
        ASSERT_FALSE(screen.display().empty()) << "no X server of our own";
        TempDir home;
        std::vector<std::string> argv = {QW_GAME_BINARY, "-win", "-w",  "640",
                                         "-h",           "400",  "-aa", "JACK"};
        if (noMusic)
            argv.push_back("-nm");
        auto start = std::chrono::steady_clock::now();
        ChildProcess game(argv, {{"HOME", home.path()},
                                 {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                 {"JACK_DEFAULT_SERVER", name},
                                 {"JACK_NO_START_SERVER", "1"},
                                 {"DISPLAY", screen.display()}});
        int status = -1;
        while ((status = game.wait(0.05)) == -1 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
            recorder.connectNewPorts();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(status, 0) << game.output();
        EXPECT_GT(seconds, 8.0) << "the story ends on its last cue\n" << game.output();
        // The stream runs 8.75 s; the song is in it from 5.75 s on the cue clock to the end.
        EXPECT_GT(recorder.getFramesHeard(), 44100L * 5) << game.output();
        if (noMusic)
            EXPECT_EQ(recorder.getPeak(), 0.0f);
        else
            EXPECT_GT(recorder.getPeak(), 0.01f);
    }
}

TEST(GameStory, WithoutSoundTheSilentClockStillEndsIt) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    DataFolder data(true);
    data.setCues(shortStory);
    StoryRun run = playStory({"-ns"}, {});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_GT(run.seconds, 8.0) << run.output;
    EXPECT_LT(run.seconds, 40.0) << run.output;
}

TEST(GameStory, WithoutTheSongNoCueFires) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    DataFolder data(false);
    data.setCues("6.0\nEnd\n");
    TempDir home;
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns"},
                      {{"HOME", home.path()}, {"XDG_CONFIG_HOME", ChildProcess::unset()}});
    EXPECT_EQ(game.wait(12), -1) << "the game must go on without its clock\n" << game.output();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(20), 0);
    EXPECT_NE(game.output().find("vorbisfile: fopen could not open file: "), std::string::npos)
        << game.output();
}
