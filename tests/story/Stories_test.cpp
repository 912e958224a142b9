// Whole stories: the real game on the real data, song and cue file, played headless to the end
// by nobody, or by the scripted player.
#include "ScriptedPlayer.h"
#include "StoryDriver.h"

#include "app/GamePlay.h"
#include "app/StepSchedule.h"
#include "audio/Music.h"
#include "future/Deeds.h"
#include "future/EndingCard.h"
#include "future/FutureLocation.h"
#include "future/Person.h"
#include "future/StaticImages.h"
#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "world/Objectives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// What the future showed right after one return from the hospital.
struct Return {
    float songTime = 0;
    int score = 0; // objectives reached when the future was staged
    int people = 0;
    std::vector<std::string> heard; // every person's dialogue key
    bool coffin = false;
    bool soldiers = false;
    size_t bloodstains = 0;
    size_t flowers = 0;
    size_t scenesLeft = 0;
};

int countNamed(const FutureLocation& future, const std::string& name) {
    int count = 0;
    for (GameObject* object : future.getObjects())
        count += object->getName() == name;
    return count;
}

// Plays the story to its end, noting each return to the future.
std::vector<Return> playStory(StoryDriver& driver) {
    std::vector<Return> returns;
    driver.onSwitch([&](const StoryDriver::Switch& change) {
        if (change.toPresent)
            return;
        const FutureLocation& future = driver.game().getFuture();
        Return r;
        r.songTime = change.songTime;
        r.score = Objectives::getInstance().getObjectivesScore();
        r.people = countNamed(future, "Person");
        for (GameObject* object : future.getObjects())
            if (auto* person = dynamic_cast<Person*>(object))
                r.heard.push_back(person->getDialogueKey());
        r.coffin = countNamed(future, "Coffin") > 0;
        r.soldiers = countNamed(future, "Soldiers") > 0;
        r.bloodstains = future.getBloodstains()->getPlaced().size();
        r.flowers = future.getFlowers()->getPlaced().size();
        r.scenesLeft = future.getScenes().size();
        returns.push_back(r);
    });
    driver.run(StoryDriver::StorySteps);
    return returns;
}

// How long the player takes across the ward: from its last step left of LeftSide to its first
// right of RightSide, or back, while the ward is in play.
struct WardCrossings {
    static constexpr float LeftSide = 200.0f;
    static constexpr float RightSide = 1000.0f;
    int count = 0;
    int steps = 0;
    int side = 0; // -1 left, 1 right, 0 not seen on either since entering the ward
    int lastOnSide = 0;

    // Called before every step.
    void note(StoryDriver& driver) {
        if (!driver.inPresent()) {
            side = 0;
            return;
        }
        const float x = driver.game().getPresent().getPlayer()->getX();
        const int now = x <= LeftSide ? -1 : x >= RightSide ? 1 : 0;
        if (now == 0)
            return;
        if (side == -now) {
            ++count;
            steps += driver.frame() - lastOnSide;
        }
        side = now;
        lastOnSide = driver.frame();
    }
};

std::string achievedList() {
    std::string list;
    for (const std::string& name : Objectives::getInstance().getAchievedObjectives())
        list += " " + name;
    return list;
}

std::string planOf(const ScriptedPlayer& player) {
    std::string text;
    for (const std::string& line : player.describePlan())
        text += "\n  plan: " + line;
    for (const std::string& line : player.getLog())
        text += "\n  " + line;
    return text;
}

} // namespace

TEST(Story, LeftAloneTheFutureFallsApartSceneByScene) {
    StoryDriver driver(5);
    std::vector<Return> returns = playStory(driver);

    // The song's cue file: five visits, each beginning at its cue and ending a glitch after
    // its "Drums" (15, 35, 55, ... steps). Each step pulls a step's worth of song, so a switch
    // is seen within a step of its moment.
    ASSERT_EQ(returns.size(), 5u);
    std::vector<float> visitCues, drums;
    for (const auto& cue : driver.game().getMusic().getCues()) {
        if (cue.second == "Slide" || cue.second == "Vocals")
            visitCues.push_back(cue.first);
        if (cue.second == "Drums")
            drums.push_back(cue.first);
    }
    ASSERT_EQ(visitCues.size(), 5u);
    ASSERT_EQ(drums.size(), 5u);
    std::vector<float> visitTimes;
    for (const StoryDriver::Switch& change : driver.switches())
        if (change.toPresent)
            visitTimes.push_back(change.songTime);
    ASSERT_EQ(visitTimes.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const float step = StoryDriver::StepSeconds;
        EXPECT_NEAR(visitTimes[i], visitCues[i], step + 0.001f) << "visit " << i + 1;
        EXPECT_NEAR(returns[i].songTime, drums[i] + (15 + 20 * i) * step, step + 0.001f)
            << "return " << i + 1;
    }
    EXPECT_EQ(driver.game().getPresent().getVisitCount(), 5);
    EXPECT_EQ(Objectives::getInstance().getObjectivesScore(), 0);

    struct Expected {
        const char* scene;
        int people;
        bool coffin, soldiers;
        size_t bloodstains;
    };
    const Expected expected[] = {
        {"Coffin", 5, true, false, 0},    {"Bloodstains", 4, false, false, 32},
        {"Soldiers", 3, false, true, 32}, {"Bloodstains2", 0, false, false, 48},
        {"", 0, false, false, 48},
    };
    for (size_t i = 0; i < returns.size(); ++i) {
        SCOPED_TRACE("return " + std::to_string(i + 1));
        const Return& r = returns[i];
        EXPECT_EQ(r.people, expected[i].people);
        EXPECT_EQ(r.coffin, expected[i].coffin);
        EXPECT_EQ(r.soldiers, expected[i].soldiers);
        EXPECT_EQ(r.bloodstains, expected[i].bloodstains);
        EXPECT_EQ(r.flowers, 0u);
        EXPECT_EQ(r.scenesLeft, i < 4 ? 3 - i : 0);
        for (const std::string& key : r.heard)
            EXPECT_EQ(key, expected[i].scene); // everyone still there heard the scene
    }

    // "End" at 395 s on the cue clock ends the song (a step's worth of song per step); the game
    // quits once the ending card has had its time.
    EXPECT_TRUE(driver.game().hasQuit());
    EXPECT_GE(driver.songTime(), 395.0f);
    EXPECT_NEAR(driver.frame(), 395.0 * StepSchedule::StepsPerSecond + EndingCard::ShowSteps, 72);
    EXPECT_FALSE(driver.game().getEndingCard().isPeaceful());
}

TEST(Story, MoreThanThreeObjectivesBringTheFlowers) {
    // Seed 2 draws the Bleach and the Fuse (both in the locked cupboard), the Badge and the
    // Scalpel (either opens it), the Note and the Plank: the poison, the records, the pair and
    // the escape are within reach, five objectives.
    StoryDriver driver(2);
    ScriptedPlayer player;
    driver.setPlayer(&player);
    std::vector<Return> returns = playStory(driver);
    ASSERT_GT(Objectives::getInstance().getObjectivesScore(), 3)
        << achievedList() << planOf(player);

    ASSERT_EQ(returns.size(), 5u);
    int peaceful = 0;
    int peopleBefore = 6;
    for (size_t i = 0; i < returns.size(); ++i) {
        SCOPED_TRACE("return " + std::to_string(i + 1));
        const Return& r = returns[i];
        if (r.score <= 3) {
            EXPECT_EQ(peaceful, 0) << "the score never falls";
            EXPECT_LT(r.people, peopleBefore);
            peopleBefore = r.people;
            continue;
        }
        ++peaceful;
        // Nobody leaves, the blood gives way to 32 more flowers each time, and the people
        // hear the peaceful scenes in turn.
        EXPECT_EQ(r.people, peopleBefore);
        EXPECT_EQ(r.bloodstains, 0u);
        EXPECT_EQ(r.flowers, 32u * peaceful);
        EXPECT_FALSE(r.coffin);
        EXPECT_FALSE(r.soldiers);
        std::string scene = peaceful == 1 ? "Flowers" : "Flowers" + std::to_string(peaceful);
        ASSERT_EQ(r.heard.size(), static_cast<size_t>(r.people));
        for (const std::string& key : r.heard)
            EXPECT_EQ(key, scene);
    }
    EXPECT_GE(peaceful, 2) << "Flowers, then Flowers2";
    EXPECT_TRUE(driver.game().hasQuit());

    // The square shows each deed done (none came after the last return), and the song ends on
    // the card of the peaceful future, drawn over the last frame.
    const std::vector<std::string> achieved = Objectives::getInstance().getAchievedObjectives();
    for (int i = 0; i < Deeds::Count; ++i)
        EXPECT_EQ(driver.game().getFuture().showsDeed(i),
                  std::count(achieved.begin(), achieved.end(), Deeds::Goals[i]) == 1)
            << Deeds::Goals[i];
    const EndingCard& card = driver.game().getEndingCard();
    EXPECT_TRUE(card.isPeaceful());
    ASSERT_FALSE(card.getLines().empty());
    std::vector<std::string> drawn;
    for (const RecordingDrawer::Call& call : driver.drawer().callsOf("drawText"))
        drawn.push_back(call.text);
    EXPECT_EQ(drawn, card.getLines());
}

TEST(Story, EveryObjectiveInOneGame) {
    // Seed 11 draws the Pills (poison for the coffee), Tape and Cord (the grate and the office
    // door), the Badge (the records), the Plank (the pair) and the Fuse, which lies in the
    // locked cupboard and is not needed: all seven objectives are within reach.
    StoryDriver driver(11);
    ScriptedPlayer player;
    driver.setPlayer(&player);
    std::vector<Return> returns = playStory(driver);
    EXPECT_EQ(player.getAim().size(), 7u) << planOf(player);
    EXPECT_EQ(Objectives::getInstance().getObjectivesScore(), 7)
        << achievedList() << planOf(player);
    EXPECT_TRUE(driver.game().getPresent().hasEscaped());
    // The patients left while the player was away: none stands in the ward any more.
    for (GameObject* object : driver.game().getPresent().getObjects())
        EXPECT_NE(object->getName(), "Patient");
    ASSERT_FALSE(returns.empty());
    EXPECT_GT(returns.back().flowers, 0u);
    EXPECT_TRUE(driver.game().hasQuit());
}

// Each story runs in a child process of its own: the random source and the objectives are
// process-wide, so stories cannot share a process at the same time, and a child that ends with
// _exit skips the music player's slow shutdown. Two run at once, one per core.
TEST(Story, HowOftenTheScriptedPlayerBringsTheFlowers) {
    const int seeds = 100;
    const int parallel = 2;
    // Seeds far apart: the random source hashes a counter, so neighbouring seeds play one
    // sequence shifted by a draw or two, and their wards come out much alike.
    auto seedOf = [](int k) { return static_cast<int32_t>(k * 1000003); };
    DataFolder data(true);
    std::map<pid_t, std::pair<int, FILE*>> running;
    std::map<int, std::pair<int, int>> results; // seed -> (reached, allowed)
    WardCrossings crossings;                    // of all the games

    auto collect = [&]() {
        int status = 0;
        pid_t pid = wait(&status);
        ASSERT_TRUE(running.count(pid));
        auto [seed, pipe] = running[pid];
        running.erase(pid);
        int reached = -1, allowed = -1, crossed = 0, crossingSteps = 0;
        if (fscanf(pipe, "%d %d %d %d", &reached, &allowed, &crossed, &crossingSteps) != 4)
            reached = allowed = -1;
        fclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seedOf(seed);
        results[seed] = {reached, allowed};
        crossings.count += crossed;
        crossings.steps += crossingSteps;
    };

    for (int seed = 1; seed <= seeds; ++seed) {
        if (static_cast<int>(running.size()) >= parallel)
            collect();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::cout.flush();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::cout.setstate(std::ios::failbit); // the game's own lines, a hundred times over
            StoryDriver driver(seedOf(seed), data);
            ScriptedPlayer player;
            driver.setPlayer(&player);
            // The story is decided once the last visit to the hospital is over.
            int lastVisit = 0;
            for (const auto& cue : driver.game().getMusic().getCues())
                if (cue.second == "Slide" || cue.second == "Vocals")
                    ++lastVisit;
            int visits = 0;
            driver.onSwitch([&](const StoryDriver::Switch& change) { visits += change.toPresent; });
            WardCrossings crossings;
            driver.run(StoryDriver::StorySteps, [&] {
                crossings.note(driver);
                return visits == lastVisit && !driver.inPresent();
            });
            char line[96];
            int n = snprintf(
                line, sizeof line, "%d %d %d %d\n", Objectives::getInstance().getObjectivesScore(),
                static_cast<int>(player.getAim().size()), crossings.count, crossings.steps);
            ssize_t written = write(fds[1], line, static_cast<size_t>(n));
            _exit(written == n ? 0 : 1);
        }
        close(fds[1]);
        running[pid] = {seed, fdopen(fds[0], "r")};
    }
    while (!running.empty())
        collect();

    int peaceful = 0, allowed = 0, everything = 0;
    std::map<int, int> spread;
    for (const auto& [seed, result] : results) {
        peaceful += result.first > 3;
        allowed += result.second > 3;
        everything += result.first == 7;
        ++spread[result.first];
    }
    std::cout << "The scripted player reached more than three objectives in " << peaceful << " of "
              << seeds << " games (the items allowed it in " << allowed << "; all seven in "
              << everything << ").\nObjectives reached:";
    for (const auto& [score, count] : spread)
        std::cout << " " << score << ": " << count << ";";
    std::cout << std::endl;
    const double seconds = crossings.count ? static_cast<double>(crossings.steps) /
                                                 crossings.count / StepSchedule::StepsPerSecond
                                           : 0.0;
    std::cout << "It crossed the ward (x " << WardCrossings::LeftSide << " to "
              << WardCrossings::RightSide << ") " << crossings.count << " times, in " << seconds
              << " s on average at " << StepSchedule::StepsPerSecond << " steps a second ("
              << (seconds > 0 ? (WardCrossings::RightSide - WardCrossings::LeftSide) / seconds : 0)
              << " px/s across)." << std::endl;
    EXPECT_EQ(results.size(), static_cast<size_t>(seeds));
    EXPECT_GE(peaceful, 1);
}
