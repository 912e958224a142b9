// Replays with the real game binary: a game played in a window at the real pace under an X
// server of its own, with real key presses, recorded and played back without pacing (and by the
// headless story driver); replays that cannot be played refused before any window opens; a
// record that cannot be written.
#include "app/ReplayPlayer.h"
#include "platform/FilePath.h"

#include "ChildProcess.h"
#include "DataFolder.h"
#include "StdoutCapture.h"
#include "StoryDriver.h"
#include "TempDir.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

std::string lineStarting(const std::string& text, const std::string& start) {
    std::vector<std::string> lines = linesStarting(text, start);
    return lines.empty() ? std::string() : lines.front();
}

// The ward about five seconds after the song's clock starts, the way back, the end.
const char* cues = "6.0\nSlide\n7.0\nTeaBreak\n10.0\nDrums\n11.5\nEnd\n";

} // namespace

TEST(GameReplay, ARealGameRecordedInAWindowPlaysBackFastWithEqualDigests) {
    if (findOnPath("xdotool").empty() || findOnPath("Xvfb").empty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "no X server of our own";
    const std::string onDisplay = "DISPLAY=" + server.display() + " ";
    DataFolder data(true);
    data.setCues(cues);
    TempDir home;
    // Only the replay option: the window and the silence come from the settings file.
    home.write(".config/Hollowmere/Hollowmere.conf", "w 640\nh 400\na 0\nf 0\nns 1\nnm 0\n");
    std::string replay = home.file("game.qwr");
    std::map<std::string, std::string> environment = {{"HOME", home.path()},
                                                      {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                                      {"DISPLAY", server.display()}};

    auto recordingStart = std::chrono::steady_clock::now();
    ChildProcess game({QW_GAME_BINARY, "-rec", replay}, environment);
    std::string window = server.findWindow(game.getPid());
    ASSERT_FALSE(window.empty()) << "no window\n" << game.output();
    EXPECT_NE(
        commandOutput(onDisplay + "timeout 20 xdotool getwindowgeometry " + window).find("640x400"),
        std::string::npos)
        << "the settings file's size";
    // Walks in the future, then in the ward: keys as a keyboard sends them (XTEST).
    auto keys = [&](const std::string& words) {
        commandOutput(onDisplay + "timeout 30 xdotool windowfocus --sync " + window + " " + words +
                      " 2>/dev/null");
    };
    keys("keydown Right sleep 1 keyup Right keydown Down sleep 0.5 keyup Down key space");
    std::this_thread::sleep_for(std::chrono::seconds(5));
    keys("keydown Left sleep 1.5 keyup Left keydown Up sleep 0.7 keyup Up key space key z");
    ASSERT_EQ(game.wait(60), 0) << game.output();
    double recordingSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - recordingStart).count();
    std::string recorded = readFile(replay);
    ASSERT_FALSE(recorded.empty()) << game.output();
    EXPECT_GT(countLinesStarting(recorded, "k "), 6) << "the key presses were recorded";
    EXPECT_NE(recorded.find(" Present\n"), std::string::npos);
    EXPECT_NE(recorded.find(" End\n"), std::string::npos);

    std::string error;
    std::unique_ptr<ReplayPlayer> headless =
        ReplayPlayer::open(replay, FilePath::getDataFilesDir(), error);
    ASSERT_TRUE(headless) << error;
    const int frames = headless->getReplay().lastFrame;
    const int digests = static_cast<int>(headless->getReplay().digests.size()) + 1;
    const std::string equal = "Replay: " + std::to_string(frames) + " frames played back, " +
                              std::to_string(digests) + " digests equal to the recording.";

    auto start = std::chrono::steady_clock::now();
    ChildProcess fast(
        {QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns", "-play", replay, "-fast"},
        environment);
    // Generous: a sanitizer build plays the whole game back several times slower.
    ASSERT_EQ(fast.wait(240), 0) << fast.output();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(fast.output().find(equal + "\n"), std::string::npos) << fast.output();
    // What the game reported, for the record of the run.
    std::cout << lineStarting(fast.output(), "Replay: ") << " (" << seconds
              << " s, the recorded game " << recordingSeconds << " s)" << std::endl;

    // The headless driver plays the same file to the same digests.
    StdoutCapture capture;
    StoryDriver driver(std::move(headless), data);
    driver.run(frames + 10);
    EXPECT_EQ(driver.finishReplay(), 0);
    std::string out = capture.take();
    EXPECT_NE(out.find(equal), std::string::npos) << out;
}

TEST(GameReplay, ReplaysThatCannotPlayAreRefusedBeforeAWindowOpens) {
    DataFolder data(true);
    data.setCues(cues);
    TempDir home;
    const std::string header = "QuorlinsWar replay 1\nseed 5\ndata ";
    struct Case {
        const char* what;
        std::string contents; // empty: no file at all
        std::string line;
    };
    std::string otherData = home.write("other.qwr", header + "0123456789abcdef\nq 3 1 00000000\n");
    std::string hostile =
        home.write("hostile.qwr", header + "0123456789abcdef\nk 7 + 275\nk 3 - 275\n");
    std::string version = home.write("version.qwr", "QuorlinsWar replay 7\n");
    const std::pair<std::string, std::string> cases[] = {
        {home.file("none.qwr"),
         "Replay: could not read " + home.file("none.qwr") + ": No such file or directory."},
        {hostile, "Replay: " + hostile + " line 5: frame 3 comes after frame 7."},
        {version, "Replay: " + version + " line 1: version 7; this game plays version 1."},
        {otherData, "Replay: " + otherData +
                        " was recorded on other game data (fingerprint 0123456789abcdef, this "
                        "data folder "},
    };
    for (const auto& [file, line] : cases) {
        ChildProcess game({QW_GAME_BINARY, "-ns", "-play", file, "-fast"},
                          {{"HOME", home.path()},
                           {"XDG_CONFIG_HOME", ChildProcess::unset()},
                           {"DISPLAY", ChildProcess::unset()}});
        EXPECT_EQ(game.wait(20), 1) << game.output();
        EXPECT_EQ(countLinesStarting(game.output(), "Replay: "), 1) << game.output();
        EXPECT_EQ(lineStarting(game.output(), "Replay: ").substr(0, line.size()), line);
        EXPECT_EQ(game.output().find("Could not initialise SDL"), std::string::npos)
            << "no window system was needed\n"
            << game.output();
    }
}

TEST(GameReplay, ARecordThatCannotBeWrittenIsSaidOnceAndTheGamePlaysOn) {
    if (findOnPath("Xvfb").empty())
        GTEST_SKIP() << "needs Xvfb";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "no X server of our own";
    DataFolder data(true);
    data.setCues("6.0\nSlide\n7.0\nEnd\n");
    TempDir home;
    ChildProcess game(
        {QW_GAME_BINARY, "-win", "-w", "320", "-h", "200", "-ns", "-rec", "/dev/full"},
        {{"HOME", home.path()},
         {"XDG_CONFIG_HOME", ChildProcess::unset()},
         {"DISPLAY", server.display()}});
    EXPECT_EQ(game.wait(60), 0) << game.output();
    EXPECT_EQ(countLinesStarting(game.output(), "Replay: "), 1) << game.output();
    EXPECT_NE(game.output().find("Replay: could not write /dev/full: No space left on device; "
                                 "the game goes on without recording.\n"),
              std::string::npos)
        << game.output();
}

namespace {

// The frame of the last digest line of a recording, and how many it holds.
struct Digests {
    int count = 0;
    int last = 0;
};

Digests digestsIn(const std::string& recording) {
    Digests seen;
    for (const std::string& line : linesStarting(recording, "d ")) {
        ++seen.count;
        seen.last = std::atoi(line.c_str() + 2);
    }
    return seen;
}

// Waits (a minute at most) until the recording holds that many digests.
bool waitForDigests(ChildProcess& game, const std::string& file, int count) {
    for (int i = 0; i < 600 && game.running(); ++i) {
        if (digestsIn(readFile(file)).count >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string cutShortLine(const Digests& digests) {
    return "Replay: the recording is cut short after frame " + std::to_string(digests.last) + ": " +
           std::to_string(digests.count) + " digests equal up to frame " +
           std::to_string(digests.last) + ", the last verified.";
}

} // namespace

// A game that ends without its end record (killed, or its display gone) leaves a recording that
// plays back up to its last digest and then says so, with status 1. An X server that goes away
// ends the game with one line, the recording closed with what it has; a playback that loses its
// display still gives its verdict.
TEST(GameReplay, RecordingsCutShortPlayBackToTheirLastDigest) {
    if (findOnPath("Xvfb").empty())
        GTEST_SKIP() << "needs Xvfb";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "no X server of our own";
    DataFolder data(true);
    TempDir home;
    std::map<std::string, std::string> environment = {{"HOME", home.path()},
                                                      {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                                      {"DISPLAY", server.display()}};
    const std::vector<std::string> window = {QW_GAME_BINARY, "-win", "-w", "320",
                                             "-h",           "200",  "-ns"};
    auto withOptions = [&](std::vector<std::string> options) {
        std::vector<std::string> words = window;
        words.insert(words.end(), options.begin(), options.end());
        return words;
    };
    auto playBack = [&](const std::string& file, const Digests& digests) {
        ChildProcess playback(withOptions({"-play", file, "-fast"}), environment);
        EXPECT_EQ(playback.wait(60), 1) << playback.output();
        std::vector<std::string> lines = linesStarting(playback.output(), "Replay: ");
        ASSERT_EQ(lines.size(), 1u) << playback.output();
        EXPECT_EQ(lines.front(), cutShortLine(digests));
    };

    // Killed while it records; long enough for the playback at the real pace below to be met
    // by its server's end.
    std::string killed = home.file("killed.qwr");
    {
        ChildProcess game(withOptions({"-rec", killed}), environment);
        ASSERT_TRUE(waitForDigests(game, killed, 10)) << game.output();
        game.signal(SIGKILL);
        game.wait(30);
    }
    Digests killedDigests = digestsIn(readFile(killed));
    playBack(killed, killedDigests);

    // Its X server killed while it records.
    std::string orphaned = home.file("orphaned.qwr");
    {
        XServer doomed;
        ASSERT_FALSE(doomed.display().empty());
        std::map<std::string, std::string> onDoomed = environment;
        onDoomed["DISPLAY"] = doomed.display();
        ChildProcess game(withOptions({"-rec", orphaned}), onDoomed);
        ASSERT_TRUE(waitForDigests(game, orphaned, 2)) << game.output();
        doomed.killServer();
        EXPECT_EQ(game.wait(30), 1) << game.output();
        std::string output = game.output();
        EXPECT_NE(output.find("Lost the connection to the display " + doomed.display() +
                              "; the game ends.\n"),
                  std::string::npos)
            << output;
        std::vector<std::string> lines = linesStarting(output, "Replay: ");
        ASSERT_EQ(lines.size(), 1u) << output;
        Digests kept = digestsIn(readFile(orphaned));
        EXPECT_GE(kept.count, 2);
        EXPECT_EQ(lines.front(), "Replay: the recording " + orphaned +
                                     " is cut short; it plays back to frame " +
                                     std::to_string(kept.last) + ".");
        playBack(orphaned, kept);
    }

    // Its X server killed while it plays back at the real pace.
    {
        XServer doomed;
        ASSERT_FALSE(doomed.display().empty());
        std::map<std::string, std::string> onDoomed = environment;
        onDoomed["DISPLAY"] = doomed.display();
        ChildProcess playback(withOptions({"-play", killed}), onDoomed);
        ASSERT_FALSE(doomed.findWindow(playback.getPid()).empty()) << playback.output();
        doomed.killServer();
        EXPECT_EQ(playback.wait(30), 1) << playback.output();
        std::vector<std::string> lines = linesStarting(playback.output(), "Replay: ");
        ASSERT_EQ(lines.size(), 1u) << playback.output();
        EXPECT_EQ(lines.front().rfind("Replay: the display went away at frame ", 0), 0u)
            << lines.front();
    }
}
