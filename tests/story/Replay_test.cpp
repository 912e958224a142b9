// Replays: whole games recorded headless and played back frame for frame, a recording from a
// slow machine played on a fast one, a hand-changed key caught at its frame, records that
// cannot be written, and the kept regression games of tests/fixtures/replays/.
#include "ScriptedPlayer.h"
#include "StdoutCapture.h"
#include "StoryDriver.h"
#include "TempDir.h"

#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayReader.h"
#include "app/ReplayRecorder.h"
#include "future/FutureLocation.h"
#include "platform/FilePath.h"
#include "world/Objectives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// How a game ended: what a playback must come to as well.
struct Ending {
    int frames = 0;
    std::vector<std::string> objectives;
    std::vector<std::string> scenesLeft;
    int flowerVisits = 0;
    int visits = 0;
    bool inPresent = false;

    static Ending of(StoryDriver& driver) {
        Ending e;
        e.frames = driver.game().getFrame();
        e.objectives = Objectives::getInstance().getAchievedObjectives();
        e.scenesLeft = driver.game().getFuture().getScenes();
        e.flowerVisits = driver.game().getFuture().getFlowerVisits();
        e.visits = driver.game().getPresent().getVisitCount();
        e.inPresent = driver.inPresent();
        return e;
    }
    bool operator==(const Ending& o) const {
        return frames == o.frames && objectives == o.objectives && scenesLeft == o.scenesLeft &&
               flowerVisits == o.flowerVisits && visits == o.visits && inPresent == o.inPresent;
    }
};

std::ostream& operator<<(std::ostream& out, const Ending& e) {
    out << e.frames << " frames, " << e.visits << " visits, flowers " << e.flowerVisits
        << ", objectives";
    for (const std::string& name : e.objectives)
        out << " " << name;
    out << ", scenes left";
    for (const std::string& scene : e.scenesLeft)
        out << " " << scene;
    return out;
}

std::unique_ptr<ReplayPlayer> openReplay(const std::string& path) {
    std::string error;
    std::unique_ptr<ReplayPlayer> player =
        ReplayPlayer::open(path, FilePath::getDataFilesDir(), error);
    EXPECT_TRUE(player) << error;
    return player;
}

struct Playback {
    int status = -1;
    Ending ending;
    int digests = 0;
    std::string difference;
    std::string output;
};

// Plays a replay file back headless on the data folder in QUORLINSWAR_DATA.
Playback playBack(const std::string& path, const DataFolder& data,
                  int maxFrames = StoryDriver::StorySteps) {
    Playback result;
    std::unique_ptr<ReplayPlayer> replay = openReplay(path);
    if (!replay)
        return result;
    StdoutCapture capture;
    StoryDriver driver(std::move(replay), data);
    driver.run(maxFrames);
    result.status = driver.finishReplay();
    result.ending = Ending::of(driver);
    result.digests = driver.steps().getReplayPlayer()->getDigestsChecked();
    result.difference = driver.steps().getReplayPlayer()->getDifference();
    result.output = capture.take();
    return result;
}

// A short story: the ward from about six seconds in, the tea break, the way back, the end.
const char* shortCues = "6.0\nSlide\n12.0\nTeaBreak\n30.0\nDrums\n34.0\nEnd\n";

} // namespace

TEST(Replay, WholeStoriesPlayBackWithEveryDigestEqual) {
    struct Story {
        const char* name;
        int32_t seed;
        int minimumScore;
    };
    // The scripted player's stories: seed 11 reaches every objective, seed 2 the flowers.
    const Story stories[] = {{"every objective", 11, 7}, {"flowers", 2, 4}};
    DataFolder data(true);
    TempDir dir;
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        std::string path = dir.file(std::to_string(story.seed) + ".qwr");
        Ending recorded;
        {
            StoryDriver driver(story.seed, data);
            ScriptedPlayer player;
            driver.setPlayer(&player);
            driver.record(path);
            driver.run(StoryDriver::StorySteps);
            ASSERT_TRUE(driver.game().hasQuit()) << "the song's End ends the story";
            EXPECT_EQ(driver.finishReplay(), 0);
            recorded = Ending::of(driver);
        }
        ASSERT_GE(static_cast<int>(recorded.objectives.size()), story.minimumScore) << recorded;

        Playback played = playBack(path, data);
        EXPECT_EQ(played.status, 0) << played.output;
        EXPECT_EQ(played.difference, "");
        EXPECT_EQ(played.ending, recorded);
        // A digest every 30 frames and the last one.
        EXPECT_EQ(played.digests, recorded.frames / ReplayRecorder::DigestInterval + 1);
        EXPECT_NE(played.output.find("Replay: " + std::to_string(recorded.frames) +
                                     " frames played back, " + std::to_string(played.digests) +
                                     " digests equal to the recording."),
                  std::string::npos)
            << played.output;
    }
}

namespace {

// A machine that takes long over every frame.
class SlowDrawer : public RecordingDrawer {
  public:
    void endDrawing() override {
        RecordingDrawer::endDrawing();
        std::this_thread::sleep_for(std::chrono::milliseconds(45));
    }
};

int cueFrame(const Replay& replay, Cue which) {
    for (const Replay::Cue& cue : replay.cues)
        if (cue.cue == which)
            return cue.frame;
    return -1;
}

} // namespace

TEST(Replay, ASlowMachinesGamePlaysBackEqualOnAFastOne) {
    DataFolder data(true);
    data.setCues("6.0\nSlide\n6.6\nTeaBreak\n8.0\nDrums\n9.0\nEnd\n");
    TempDir dir;
    std::string path = dir.file("slow.qwr");
    Ending recorded;
    {
        SlowDrawer slow;
        StoryDriver driver(11, data, &slow);
        driver.useWallClock(); // the song runs by the clock, as the game's own does
        ScriptedPlayer player;
        driver.setPlayer(&player);
        driver.record(path);
        driver.run(2000);
        ASSERT_TRUE(driver.game().hasQuit());
        driver.finishReplay();
        recorded = Ending::of(driver);
    }
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayReader::read(path, replay, error)) << error;
    // At a step's worth of song a frame the ward would come at frame 315 ((6.0 - 0.75) * 60);
    // the slow frames let more of the song by each, so it came much sooner.
    int slide = cueFrame(replay, Cue::Present);
    ASSERT_GT(slide, 0);
    EXPECT_LT(slide, 150);
    EXPECT_FALSE(replay.keys.empty()) << "the scripted player walked the ward";

    Playback played = playBack(path, data);
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(played.ending, recorded);
    EXPECT_EQ(played.digests, recorded.frames / ReplayRecorder::DigestInterval + 1);
}

TEST(Replay, OneChangedKeyIsCaughtAtTheNextDigest) {
    DataFolder data(true);
    data.setCues(shortCues);
    TempDir dir;
    std::string path = dir.file("walk.qwr");
    {
        StoryDriver driver(11, data);
        ScriptedPlayer player;
        driver.setPlayer(&player);
        driver.record(path);
        driver.run(5000);
    }
    // The first arrow key pressed in the ward, 100 frames or more into the game, becomes the
    // opposite one.
    std::string text = readFile(path);
    std::istringstream in(text);
    std::ostringstream changed;
    int changedFrame = -1;
    for (std::string line; std::getline(in, line);) {
        int frame, sym;
        char sign;
        if (changedFrame < 0 && std::sscanf(line.c_str(), "k %d %c %d", &frame, &sign, &sym) == 3 &&
            sign == '+' && frame >= 100 && (sym == SDLK_LEFT || sym == SDLK_RIGHT)) {
            changedFrame = frame;
            line = "k " + std::to_string(frame) + " + " +
                   std::to_string(sym == SDLK_LEFT ? SDLK_RIGHT : SDLK_LEFT);
        }
        changed << line << "\n";
    }
    ASSERT_GE(changedFrame, 0) << "no arrow key in the recording";
    std::string changedPath = dir.write("changed.qwr", changed.str());

    Playback played = playBack(changedPath, data);
    EXPECT_EQ(played.status, 1);
    // The key reached the game before the draw of its frame; the first digest after that draw
    // is the first that can tell.
    int digestFrame =
        (changedFrame / ReplayRecorder::DigestInterval + 1) * ReplayRecorder::DigestInterval;
    const std::string start = "Replay: frame " + std::to_string(digestFrame) +
                              " parts from the recording: hospital object ";
    EXPECT_EQ(played.difference.compare(0, start.size(), start), 0) << played.difference;
    EXPECT_NE(played.difference.find(" differs, now PresentPlayer at "), std::string::npos)
        << played.difference;
    EXPECT_EQ(countLinesStarting(played.output, "Replay: "), 1) << played.output;
    EXPECT_EQ(played.ending.frames, digestFrame) << "the playback stops there";

    // The unchanged file plays to its end.
    EXPECT_EQ(playBack(path, data).status, 0);
}

// The recording's own Escape ends the playback well only where the recording ends too (as in
// the kept games); one that ends the game hundreds of frames before the end record is a
// playback that stopped short, and says where each ended.
TEST(Replay, ARecordedEscapeBeforeTheRecordingsEndIsNoSuccess) {
    DataFolder data(true);
    TempDir dir;
    std::string path = dir.file("game.qwr");
    {
        StoryDriver driver(11, data);
        ScriptedPlayer player;
        driver.setPlayer(&player);
        driver.record(path);
        driver.run(300);
    }
    std::istringstream in(readFile(path));
    std::ostringstream changed;
    bool inserted = false;
    int lastFrame = -1;
    for (std::string line; std::getline(in, line);) {
        int frame = -1;
        char record = 0;
        if (std::sscanf(line.c_str(), "%c %d", &record, &frame) == 2 && !inserted &&
            record != 's' && frame > 61) {
            changed << "k 61 + " << SDLK_ESCAPE << "\n";
            inserted = true;
        }
        if (record == 'q')
            lastFrame = frame;
        changed << line << "\n";
    }
    ASSERT_TRUE(inserted);
    ASSERT_GT(lastFrame, 200);
    Playback played = playBack(dir.write("escape.qwr", changed.str()), data);
    EXPECT_EQ(played.status, 1) << played.output;
    std::vector<std::string> lines = linesStarting(played.output, "Replay: ");
    ASSERT_EQ(lines.size(), 1u) << played.output;
    const std::string& line = lines.front();
    EXPECT_EQ(line.rfind("Replay: the game ended at frame 6", 0), 0u) << line;
    EXPECT_NE(line.find(", the recording at frame " + std::to_string(lastFrame) +
                        "; 2 digests equal up to frame 60."),
              std::string::npos)
        << line;
}

TEST(Replay, ARecordThatCannotBeWrittenIsSaidOnceAndTheGamePlaysOn) {
    DataFolder data(true);
    data.setCues(shortCues);
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"no such folder", dir.file("missing/game.qwr"), "No such file or directory"},
        {"full disk", "/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StdoutCapture capture;
        StoryDriver driver(11, data);
        ScriptedPlayer player;
        driver.setPlayer(&player);
        driver.record(c.path);
        EXPECT_EQ(driver.run(400), 400);
        driver.finishReplay();
        std::string out = capture.take();
        EXPECT_EQ(countLinesStarting(out, "Replay: "), 1) << out;
        EXPECT_NE(out.find("Replay: could not write " + c.path + ": " + c.reason +
                           "; the game goes on without recording."),
                  std::string::npos)
            << out;
        EXPECT_FALSE(driver.steps().getRecorder()->isWriting());
        EXPECT_TRUE(driver.inPresent()) << "the game went on to the ward";
    }
}

TEST(Replay, OnOtherGameDataAReplayIsRefused) {
    TempDir dir;
    std::string path = dir.file("game.qwr");
    {
        DataFolder data(true);
        data.setCues(shortCues);
        StoryDriver driver(3, data);
        driver.record(path);
        driver.run(40);
    }
    DataFolder data(true);
    data.setCues(shortCues);
    data.write("people/" + FilePath(data.file("people")).getChild(0).getNameWithExtension(),
               "someone else\n");
    std::string error;
    EXPECT_FALSE(ReplayPlayer::open(path, FilePath::getDataFilesDir(), error));
    EXPECT_NE(error.find("Replay: " + path + " was recorded on other game data (fingerprint "),
              std::string::npos)
        << error;
}

// The kept games: short recordings of the real game on the real data. When the game changes on
// purpose, tests/fixtures/replays/rerecord.sh records them again.
namespace {

struct FixtureGame {
    const char* file;
    int32_t seed;
    bool scripted;   // the scripted player in the ward, else a few keys in the future
    int escapeFrame; // Escape ends the game
};
const FixtureGame fixtureGames[] = {
    {"ward.qwr", 11, true, 1900},
    {"future.qwr", 5, false, 700},
};

std::string fixturePath(const char* file) {
    return std::string(QW_SOURCE_DIR) + "/tests/fixtures/replays/" + file;
}

// Walks and talks in the future: the arrows, space on whoever is in front.
void futureKeys(GamePlay& game, int frame) {
    struct Press {
        int frame;
        SDLKey key;
        bool down;
    };
    static const Press presses[] = {
        {40, SDLK_RIGHT, true},  {140, SDLK_RIGHT, false}, {150, SDLK_DOWN, true},
        {260, SDLK_DOWN, false}, {265, SDLK_SPACE, true},  {266, SDLK_SPACE, false},
        {300, SDLK_LEFT, true},  {330, SDLK_UP, true},     {420, SDLK_UP, false},
        {500, SDLK_LEFT, false}, {505, SDLK_SPACE, true},  {506, SDLK_SPACE, false},
        {560, SDLK_SPACE, true}, {561, SDLK_SPACE, false}};
    for (const Press& press : presses)
        if (press.frame == frame) {
            if (press.down)
                game.keyDown(StoryDriver::key(press.key));
            else
                game.keyUp(StoryDriver::key(press.key));
        }
}

void recordFixture(const FixtureGame& game, const std::string& path, const DataFolder& data) {
    StoryDriver driver(game.seed, data);
    ScriptedPlayer player;
    if (game.scripted)
        driver.setPlayer(&player);
    driver.record(path);
    while (driver.game().getFrame() < game.escapeFrame && driver.step())
        if (!game.scripted)
            futureKeys(driver.game(), driver.game().getFrame()); // keys before the next frame
    driver.game().keyDown(StoryDriver::key(SDLK_ESCAPE));
    driver.finishReplay();
}

} // namespace

TEST(ReplayFixtures, TheKeptGamesPlayBackEqual) {
    DataFolder data(true);
    const char* rerecord = getenv("QW_RERECORD_REPLAYS");
    for (const FixtureGame& game : fixtureGames) {
        SCOPED_TRACE(game.file);
        std::string path = fixturePath(game.file);
        if (rerecord && *rerecord) {
            recordFixture(game, path, data);
            std::cout << "Recorded " << path << std::endl;
        }
        Playback played = playBack(path, data);
        EXPECT_EQ(played.status, 0)
            << played.output
            << "\nWhen the game or its data changed on purpose, record the kept games again: "
               "bash tests/fixtures/replays/rerecord.sh";
        EXPECT_EQ(played.ending.frames, game.escapeFrame);
        EXPECT_GT(played.digests, game.escapeFrame / ReplayRecorder::DigestInterval);
    }
}
