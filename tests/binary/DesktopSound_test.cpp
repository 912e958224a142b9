// The real game on the two sound servers of Debian's desktops, reached through ALSA as a new
// player's settings do: PulseAudio, and PipeWire through its own ALSA plugin. Each test starts a
// private server with a null sink and records what reached it.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "Display.h"
#include "SongPlayback.h"
#include "SoundServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const double quitAllowance = 3.0; // the sanitizers' own work at exit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
const double quitAllowance = 3.0;
#else
const double quitAllowance = 1.0;
#endif
#else
const double quitAllowance = 1.0;
#endif

// The music is heard from cue clock 5.75; "End" at 20 gives about 14 s of song.
const char* story = "6.0\nSlide\n8.0\nTeaBreak\n10.0\nDrums\n14.0\nVocals\n20.0\nEnd\n";
const char* notServed = "The sound device is not being served; the game goes on without sound.";
const long firstHeardFrame = 33075; // the game's music starts 0.75 s into the song

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int countOf(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class DesktopSound : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!haveDisplay())
            GTEST_SKIP() << "needs an X display";
        data.setCues(story);
        server = SoundServer::create(GetParam());
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->start()) << GetParam() << " did not come up:\n" << server->getLog();
    }

    // The game with the server's environment and a first start's settings; the libraries'
    // messages shown, so that their underrun lines can be counted.
    std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& words) {
        std::filesystem::remove_all(server->gameHome() + "/.config");
        std::map<std::string, std::string> environment = server->clientEnvironment();
        environment["QUORLINSWAR_AUDIO_DEBUG"] = "1";
        std::vector<std::string> argv = {QW_GAME_BINARY};
        argv.insert(argv.end(), words.begin(), words.end());
        return std::make_unique<ChildProcess>(argv, environment);
    }

    // Polls until `done` holds or the game ends; false on a timeout.
    template <typename Condition>
    bool waitUntil(ChildProcess& game, double seconds, Condition done) {
        auto start = Clock::now();
        while (since(start) < seconds) {
            if (done())
                return true;
            if (!game.running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    DataFolder data{true};
    std::unique_ptr<SoundServer> server;
    TempDir work;
};

TEST_P(DesktopSound, PlaysTheWholeSongOnTime) {
    SongPlayback song(data.file("sounds/music.ogg"), firstHeardFrame);
    ASSERT_TRUE(song.isLoaded());
    const std::vector<std::string> settings[] = {
        {"-win", "-w", "640", "-h", "400", "-aa", "ALSA"},
        {}, // the settings file a first start writes: full screen, ALSA
    };
    for (const auto& words : settings) {
        std::string described = words.empty() ? "no options" : "-aa ALSA";
        std::string recording = work.file("recording.wav");
        ASSERT_TRUE(server->startRecording(recording)) << server->getLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto start = Clock::now();
        auto game = startGame(words);
        bool served = waitUntil(*game, 20, [&] { return server->servesTheGame(); });
        int status = game->wait(60);
        double seconds = since(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server->stopRecording();
        std::string output = game->output();
        SongPlayback::Measure heard = song.compare(recording);
        std::cout << GetParam() << ", " << described << ": ended after " << seconds << " s, "
                  << heard.describe() << ", " << countOf(output, "underrun") << " underrun lines"
                  << std::endl;

        EXPECT_TRUE(served) << described << ": the stream did not reach " << GetParam()
                            << " by its expected route\n"
                            << output;
        EXPECT_EQ(status, 0) << described << "\n" << output;
        // "End" at 20 on the cue clock, which starts at 0.75.
        EXPECT_GE(seconds, 18.0) << described;
        EXPECT_LE(seconds, 30.0) << described << ": the song's clock ran slow\n" << output;
        ASSERT_TRUE(heard.aligned) << described << ": no music in the recording\n" << output;
        EXPECT_GE(heard.comparedSeconds, 8.0) << described << ": " << heard.describe();
        EXPECT_GE(heard.correlation, 0.99) << described << ": " << heard.describe();
        EXPECT_LE(heard.longestGapSeconds, 0.050) << described << ": " << heard.describe();
        EXPECT_LE(heard.silentFraction, 0.01) << described << ": " << heard.describe();
        EXPECT_LT(countOf(output, "underrun"), 10) << described << "\n" << output;
        EXPECT_EQ(output.find(notServed), std::string::npos) << described << "\n" << output;
    }
}

TEST_P(DesktopSound, AStreamNobodyServesHandsTheStoryToTheSilentClock) {
    auto start = Clock::now();
    auto game = startGame({"-win", "-w", "640", "-h", "400", "-aa", "ALSA"});
    ASSERT_TRUE(waitUntil(*game, 20, [&] { return server->servesTheGame(); }))
        << game->output() << server->getLog();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    server->pause();
    int status = game->wait(60);
    double seconds = since(start);
    server->resume();
    std::string output = game->output();
    std::cout << GetParam() << ", frozen server: ended after " << seconds << " s" << std::endl;
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(countOf(output, notServed), 1) << output;
    EXPECT_GE(seconds, 18.0);
    EXPECT_LE(seconds, 30.0) << output;
}

TEST_P(DesktopSound, AFrozenServerDoesNotHoldTheQuit) {
    auto game = startGame({"-win", "-w", "640", "-h", "400", "-aa", "ALSA"});
    ASSERT_TRUE(waitUntil(*game, 20, [&] { return server->servesTheGame(); }))
        << game->output() << server->getLog();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    server->pause();
    bool noticed =
        waitUntil(*game, 10, [&] { return game->output().find(notServed) != std::string::npos; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto quit = Clock::now();
    game->signal(SIGTERM); // SDL turns it into its quit event
    int status = game->wait(20);
    double seconds = since(quit);
    server->resume();
    std::cout << GetParam() << ", frozen server: quit took " << seconds << " s" << std::endl;
    EXPECT_TRUE(noticed) << game->output();
    EXPECT_EQ(status, 0) << game->output();
    EXPECT_LE(seconds, quitAllowance) << game->output();
}

INSTANTIATE_TEST_SUITE_P(Servers, DesktopSound, testing::Values("PulseAudio", "PipeWire"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
