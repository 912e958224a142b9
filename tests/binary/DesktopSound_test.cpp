// The real game on the sound servers of Debian's desktops: PulseAudio, and PipeWire through its
// own ALSA plugin, reached through ALSA as a new player's settings do, and JACK (on its dummy
// driver) as a client of its own, as a player who chose it. Each test starts a private server
// (a null sink, or for JACK our own listening client) and records what reached it.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "Display.h"
#include "GameWindow.h"
#include "SongPlayback.h"
#include "SoundServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const double quitAllowance = 3.0; // the sanitizers' own work at exit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
const double quitAllowance = 3.0;
#else
const double quitAllowance = 0.6; // a quit takes under 200 ms; the rest is a busy machine's
#endif
#else
const double quitAllowance = 0.6;
#endif

// The music is heard from cue clock 5.75; "End" at 20 gives about 14 s of song.
const char* story = "6.0\nSlide\n8.0\nTeaBreak\n10.0\nDrums\n14.0\nVocals\n20.0\nEnd\n";
const char* notServed = "The sound device is not being served; the game goes on without sound.";
const char* back = "The sound device is back; the music goes on.";
const long firstHeardFrame = 33075; // the game's music starts 0.75 s into the song

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double steadySeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The cue clock stands 5 s ahead of the song's own position (the silent start).
const long clockLead = 5 * 44100;

// A story dense in cues, for timing: a tea break every half second (only the first does
// anything, but each is reported and told).
std::string denseStory(double end) {
    std::ostringstream text;
    text << "6.0\nSlide\n";
    for (double t = 6.5; t < end - 0.25; t += 0.5)
        text << t << "\nTeaBreak\n";
    text << end << "\nEnd\n";
    return text.str();
}

struct HeardCue {
    std::string name;
    double at;       // the steady clock's seconds, as the game tells it
    long clockFrame; // where the cue stands on the cue clock
    size_t told;     // where its line starts in the game's output
};

// The cues as the game tells them (QUORLINSWAR_AUDIO_DEBUG=1), with their frames from the
// cue file's text.
std::vector<HeardCue> heardCues(const std::string& output, const std::string& cueText) {
    std::vector<std::pair<long, std::string>> written;
    std::istringstream cues(cueText);
    std::string time, name;
    while (std::getline(cues, time) && std::getline(cues, name))
        written.emplace_back(static_cast<long>(std::ceil(std::stod(time) * 44100)), name);
    std::stable_sort(written.begin(), written.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HeardCue> heard;
    std::istringstream lines(output);
    std::string line;
    size_t told = 0;
    for (; std::getline(lines, line); told += line.size() + 1) {
        size_t at = line.find(" heard at ");
        if (line.rfind("Cue ", 0) != 0 || at == std::string::npos || heard.size() >= written.size())
            continue;
        heard.push_back({line.substr(4, at - 4), std::stod(line.substr(at + 10)),
                         written[heard.size()].first, told});
    }
    return heard;
}

// Watches a recording's file grow, to tell when its first frame reached the sink: at every
// look the file cannot hold more than the time since then, so the earliest of (look - length)
// is the start, give or take the recorder's smallest buffer.
class RecordingTimeline {
  public:
    explicit RecordingTimeline(std::string path) : path(std::move(path)) {
        watcher = std::thread([this] {
            while (!done.load()) {
                struct stat info;
                double now = steadySeconds();
                if (stat(this->path.c_str(), &info) == 0 && info.st_size > 4096)
                    looks.emplace_back(now, static_cast<long>(info.st_size));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~RecordingTimeline() { stop(); }
    void stop() {
        done.store(true);
        if (watcher.joinable())
            watcher.join();
    }
    // The steady clock's second of the recording's first frame; call after stop() and after
    // the recorder has finished the file.
    double firstFrameAt() const {
        std::ifstream file(path, std::ios::binary);
        std::string head(4096, '\0');
        file.read(&head[0], static_cast<std::streamsize>(head.size()));
        size_t data = head.find("data");
        if (data == std::string::npos)
            return 0.0;
        long header = static_cast<long>(data) + 8;
        double start = 1e300;
        for (const auto& [at, size] : looks)
            start = std::min(start, at - static_cast<double>(size - header) / 8.0 / 44100.0);
        return start;
    }

  private:
    std::string path;
    std::atomic<bool> done{false};
    std::vector<std::pair<double, long>> looks;
    std::thread watcher;
};

// The skew of each cue: when the game carried it out less when its sound reached the sink, in
// seconds; `playedAt` tells when a frame of the recording was played. The recording is aligned
// on the song from `songFrame` on (at least 0.75 s in: the game's first music), which must be
// heard in it; cues before that are left out.
std::vector<double> skews(const std::string& songPath, const std::string& recording,
                          const std::function<double(long)>& playedAt,
                          const std::vector<HeardCue>& cues, long songFrame,
                          std::string& described) {
    SongPlayback song(songPath, songFrame);
    SongPlayback::Measure heard = song.compare(recording);
    described = heard.describe();
    std::vector<double> result;
    if (!heard.aligned)
        return result;
    for (const HeardCue& cue : cues) {
        long frame = cue.clockFrame - clockLead;
        if (frame < songFrame)
            continue;
        long recorded = std::lround(heard.startSeconds * 44100.0) + (frame - songFrame);
        result.push_back(cue.at - playedAt(recorded));
    }
    return result;
}

struct Spread {
    double median = 0, p10 = 0, p90 = 0, worst = 0;
    explicit Spread(std::vector<double> values) {
        if (values.empty())
            return;
        std::sort(values.begin(), values.end());
        auto at = [&](double q) { return values[static_cast<size_t>(q * (values.size() - 1))]; };
        median = at(0.5);
        p10 = at(0.1);
        p90 = at(0.9);
        worst =
            std::fabs(values.front()) > std::fabs(values.back()) ? values.front() : values.back();
    }
    std::string describe() const {
        std::ostringstream text;
        text << "median " << 1000 * median << " ms, p10 " << 1000 * p10 << ", p90 " << 1000 * p90
             << ", worst " << 1000 * worst;
        return text.str();
    }
};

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
    // messages shown, so that their underrun lines can be counted, or (`debug` "cues") only
    // the cues as the game hears them, so that the game's own lines can be counted.
    std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& words,
                                            const char* debug = "1") {
        std::filesystem::remove_all(server->gameHome() + "/.config");
        std::map<std::string, std::string> environment = server->clientEnvironment();
        environment["QUORLINSWAR_AUDIO_DEBUG"] = debug;
        std::vector<std::string> argv = {QW_GAME_BINARY};
        argv.insert(argv.end(), words.begin(), words.end());
        return std::make_unique<ChildProcess>(argv, environment);
    }

    // A small window, on the interface that reaches the server.
    std::vector<std::string> windowed() const {
        return {"-win", "-w", "640", "-h", "400", "-aa", server->audioInterface()};
    }

    // When each frame of a finished recording was played: from the recorder's own timing where
    // it has one, else from the file's growth.
    std::function<double(long)> playedAt(const RecordingTimeline& timeline) const {
        double start = timeline.firstFrameAt();
        const SoundServer* recorder = server.get();
        return [recorder, start](long frame) {
            double at = recorder->recordedFrameAt(frame);
            if (at < 0)
                at = start + static_cast<double>(frame) / 44100.0;
            return at + recorder->playbackLatency();
        };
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
        windowed(), {}, // the settings file a first start writes: full screen, ALSA
    };
    for (const auto& words : settings) {
        if (words.empty() && server->audioInterface() != "ALSA")
            continue; // a first start goes to ALSA's default device, not to this server
        std::string described = words.empty() ? "no options" : "-aa " + words.back();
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
        // "End" at 20 on the cue clock, which starts at 0.75; the ending card's 5 s follow.
        EXPECT_GE(seconds, 18.0) << described;
        EXPECT_LE(seconds, 35.0) << described << ": the song's clock ran slow\n" << output;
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
    auto game = startGame(windowed());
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
    EXPECT_LE(seconds, 35.0) << output; // with the ending card's 5 s
}

// The scene changes when its music reaches the listener: each cue carried out against the
// moment the sink played the song's frame it marks.
TEST_P(DesktopSound, TheStoryKeepsToTheMusicItsPlayerHears) {
    std::string cues = denseStory(20.0);
    data.setCues(cues);
    std::string recording = work.file("recording.wav");
    ASSERT_TRUE(server->startRecording(recording)) << server->getLog();
    RecordingTimeline timeline(recording);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto game = startGame(windowed(), "cues");
    int status = game->wait(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server->stopRecording();
    timeline.stop();
    std::string output = game->output();
    std::string described;
    std::vector<double> skew = skews(data.file("sounds/music.ogg"), recording, playedAt(timeline),
                                     heardCues(output, cues), firstHeardFrame, described);
    Spread spread(skew);
    std::cout << GetParam() << ", cue to heard: " << spread.describe() << " over " << skew.size()
              << " cues; " << described << std::endl;
    EXPECT_EQ(status, 0) << output;
    ASSERT_GE(skew.size(), 20u) << described << "\n" << output;
    // The goal is 15 ms and 35 ms; the rest is what the recording's timing may be off by.
    const double uncertain = server->recordingUncertainty();
    EXPECT_LE(std::fabs(spread.median), 0.025 + uncertain) << spread.describe();
    EXPECT_LE(std::fabs(spread.worst), 0.050 + uncertain) << spread.describe();
}

// The server dies ten seconds into the song and comes back three seconds later: the story goes
// on in time meanwhile, and the music comes back at the story's position.
TEST_P(DesktopSound, AServerThatComesBackBringsTheMusicBack) {
    std::string cues = denseStory(40.0);
    data.setCues(cues);
    auto game = startGame(windowed(), "cues");
    ASSERT_TRUE(waitUntil(*game, 20, [&] { return server->servesTheGame(); }))
        << game->output() << server->getLog();
    std::this_thread::sleep_for(std::chrono::seconds(8));
    double killedAt = steadySeconds();
    server->kill();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(server->start()) << server->getLog();
    double restartedAt = steadySeconds();
    std::string recording = work.file("after.wav");
    ASSERT_TRUE(server->startRecording(recording)) << server->getLog();
    RecordingTimeline timeline(recording);
    bool cameBack =
        waitUntil(*game, 10, [&] { return game->output().find(back) != std::string::npos; });
    double backAfter = steadySeconds() - restartedAt;
    std::this_thread::sleep_for(std::chrono::seconds(11));
    server->stopRecording();
    timeline.stop();
    auto quit = Clock::now();
    game->signal(SIGTERM);
    int status = game->wait(20);
    double quitSeconds = since(quit);
    std::string output = game->output();

    std::vector<HeardCue> heard = heardCues(output, cues);
    ASSERT_GE(heard.size(), 10u) << output;
    // Against the first cue: where an undisturbed story would be, before the kill and from the
    // game's line that the music is back on (the cues while a dead server is told may be
    // late, and then caught up). The line's place in the output, not the moment the test
    // looked for it, tells which cues follow it: the handover itself is judged.
    const size_t backTold = output.find(back);
    double worstDrift = 0;
    long firstAfter = -1;
    for (const HeardCue& cue : heard) {
        double expected = heard[0].at + (cue.clockFrame - heard[0].clockFrame) / 44100.0;
        bool judged =
            cue.at < killedAt || (backTold == std::string::npos ? cue.at > restartedAt + backAfter
                                                                : cue.told > backTold);
        if (judged && std::fabs(cue.at - expected) > std::fabs(worstDrift))
            worstDrift = cue.at - expected;
        if (firstAfter < 0 && cue.at > restartedAt + backAfter + 0.5)
            firstAfter = cue.clockFrame - clockLead;
    }
    std::string described;
    std::vector<double> skew;
    if (firstAfter > 0)
        skew = skews(data.file("sounds/music.ogg"), recording, playedAt(timeline), heard,
                     firstAfter, described);
    Spread spread(skew);
    std::cout << GetParam() << ", killed " << restartedAt - killedAt << " s: back after "
              << backAfter << " s, story off its time by at most " << 1000 * worstDrift
              << " ms, after the return cue to heard " << spread.describe() << "; " << described
              << "; quit took " << quitSeconds << " s" << std::endl;

    EXPECT_TRUE(cameBack) << output.substr(0, 4000);
    EXPECT_LE(backAfter, 4.0) << "two seconds between tries, and the start";
    EXPECT_EQ(countOf(output, notServed), 1) << output.substr(0, 4000);
    EXPECT_EQ(countOf(output, back), 1) << output.substr(0, 4000);
    // The game's start-up lines, the cues and at most the two above.
    EXPECT_LE(countOf(output, "\n"), 30 + static_cast<int>(heard.size())) << output.substr(0, 4000);
    EXPECT_LE(std::fabs(worstDrift), 0.1) << "the story lost its time\n" << output.substr(0, 4000);
    EXPECT_EQ(status, 0) << output;
    EXPECT_LE(quitSeconds, quitAllowance);
    ASSERT_GE(skew.size(), 5u) << described;
    EXPECT_LE(std::fabs(spread.median), 0.1) << "the music is not where the story is";
}

// The game itself stopped for five seconds and continued (a debugger, a suspend): the stream
// was not lost, and the music and the story go on together from where they were.
TEST_P(DesktopSound, AStoppedGameGoesOnWithItsMusic) {
    std::string cues = denseStory(30.0);
    data.setCues(cues);
    std::string recording = work.file("recording.wav");
    ASSERT_TRUE(server->startRecording(recording)) << server->getLog();
    RecordingTimeline timeline(recording);
    auto game = startGame(windowed(), "cues");
    ASSERT_TRUE(waitUntil(*game, 20, [&] { return server->servesTheGame(); }))
        << game->output() << server->getLog();
    std::this_thread::sleep_for(std::chrono::seconds(6));
    game->signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    game->signal(SIGCONT);
    double continuedAt = steadySeconds();
    int status = game->wait(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server->stopRecording();
    timeline.stop();
    std::string output = game->output();

    std::vector<HeardCue> heard = heardCues(output, cues);
    long firstAfter = -1;
    for (const HeardCue& cue : heard)
        if (firstAfter < 0 && cue.at > continuedAt + 1.0)
            firstAfter = cue.clockFrame - clockLead;
    std::string described;
    std::vector<double> skew;
    if (firstAfter > 0)
        skew = skews(data.file("sounds/music.ogg"), recording, playedAt(timeline), heard,
                     firstAfter, described);
    Spread spread(skew);
    std::cout << GetParam() << ", stopped 5 s: after it cue to heard " << spread.describe() << "; "
              << described << std::endl;
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find(notServed), std::string::npos) << output;
    ASSERT_GE(skew.size(), 10u) << described << "\n" << output;
    EXPECT_LE(std::fabs(spread.median), 0.05) << spread.describe();
}

// A quit ends the game at once with the stream playing, with its server frozen and with its
// server gone, and when its window is closed.
TEST_P(DesktopSound, QuitsAtOnceInEveryStateOfTheStream) {
    enum class State { Playing, Frozen, Gone };
    const struct {
        const char* name;
        State state;
        bool closeWindow; // as the window manager asks, instead of SIGTERM
    } cases[] = {{"playing", State::Playing, false},
                 {"window closed", State::Playing, true},
                 {"frozen", State::Frozen, false},
                 {"gone", State::Gone, false}}; // last: the server is not started again
    const char* displayName = std::getenv("DISPLAY");
    GameWindow window(displayName ? displayName : "");
    ASSERT_TRUE(window.isOpen());
    for (const auto& c : cases) {
        auto game = startGame(windowed());
        ASSERT_TRUE(waitUntil(*game, 20, [&] { return server->servesTheGame(); }))
            << c.name << "\n"
            << game->output() << server->getLog();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (c.state == State::Frozen)
            server->pause();
        if (c.state == State::Gone)
            server->kill();
        if (c.state != State::Playing)
            waitUntil(*game, 10,
                      [&] { return game->output().find(notServed) != std::string::npos; });
        if (c.closeWindow) {
            ASSERT_TRUE(waitUntil(*game, 20, [&] { return window.find(game->getPid()); }))
                << c.name << "\n"
                << game->output();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto quit = Clock::now();
        if (c.closeWindow)
            window.requestClose();
        else
            game->signal(SIGTERM);
        int status = game->wait(20);
        double seconds = since(quit);
        if (c.state == State::Frozen)
            server->resume();
        std::cout << GetParam() << ", " << c.name << ": quit took " << seconds << " s" << std::endl;
        EXPECT_EQ(status, 0) << c.name << "\n" << game->output();
        EXPECT_LE(seconds, quitAllowance) << c.name << "\n" << game->output();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, DesktopSound, testing::Values("PulseAudio", "PipeWire", "JACK"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
