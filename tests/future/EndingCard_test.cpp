#include "future/EndingCard.h"

#include "future/Deeds.h"
#include "world/Objectives.h"

#include "RecordingDrawer.h"
#include "StdoutCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Words that name their key, so a line shows which key it came from.
std::string wordsFile() {
    std::string text = "Peace\nPEACE\nPeace.line\npeace line\nRuin\nRUIN\nRuin.line\nruin line\n"
                       "Count\n{done}/{all}, more than {needed}\nDone\nDID\nUndone\nLEFT\n"
                       "None\nnone\nAll\nall\nClose\nclose\n";
    for (const char* goal : Deeds::Goals)
        text += std::string(goal) + ".done\n" + goal + " done\n" + goal + ".undone\n" + goal +
                " undone\n";
    return text;
}

struct WordsFolder {
    WordsFolder() { dir.write("future/ending.txt", wordsFile()); }
    TempDir dir;
};

} // namespace

// Which ending, the count and both lists follow the objectives; the boundary is the future's.
TEST(EndingCard, TellsTheEndingAndListsTheDeedsDoneAndLeftUndone) {
    struct Case {
        const char* name;
        std::vector<const char*> achieved;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing done",
         {},
         {"RUIN", "ruin line", "0/7, more than 3", "DID", "none", "LEFT", "KillNurse1 undone",
          "KillNurse2 undone", "KillDoctor undone", "KillTwoNurses undone", "Escape undone",
          "PatientsEscape undone", "UpdateRecords undone", "close"}},
        {"three deeds are still ruin",
         {"UpdateRecords", "KillNurse", "Escape"},
         {"RUIN", "ruin line", "3/7, more than 3", "DID", "KillNurse1 done", "Escape done",
          "UpdateRecords done", "LEFT", "KillNurse2 undone", "KillDoctor undone",
          "KillTwoNurses undone", "PatientsEscape undone", "close"}},
        {"four are peace",
         {"KillDoctor", "KillNurse", "KillNurse", "KillTwoNurses"},
         {"PEACE", "peace line", "4/7, more than 3", "DID", "KillNurse1 done", "KillNurse2 done",
          "KillDoctor done", "KillTwoNurses done", "LEFT", "Escape undone", "PatientsEscape undone",
          "UpdateRecords undone", "close"}},
        {"a goal outside the seven counts but is not listed",
         {"Escape", "UpdateRecords", "PatientsEscape", "Misspelt"},
         {"PEACE", "peace line", "4/7, more than 3", "DID", "Escape done", "PatientsEscape done",
          "UpdateRecords done", "LEFT", "KillNurse1 undone", "KillNurse2 undone",
          "KillDoctor undone", "KillTwoNurses undone", "close"}},
    };
    WordsFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objectives objectives;
        for (const char* goal : c.achieved)
            objectives.objectiveAchieved(goal);
        EndingCard card(folder.dir.path());
        EXPECT_FALSE(card.isShowing());
        card.begin(objectives);
        EXPECT_TRUE(card.isShowing());
        EXPECT_EQ(card.isPeaceful(), Deeds::isPeaceful(objectives.getObjectivesScore()));
        EXPECT_EQ(card.getLines(), c.lines);
    }
    Objectives all;
    for (const char* goal : Deeds::Goals)
        all.objectiveAchieved(goal);
    EndingCard card(folder.dir.path());
    card.begin(all);
    ASSERT_GE(card.getLines().size(), 4u);
    EXPECT_EQ(card.getLines()[card.getLines().size() - 2], "all") << "nothing left undone";
}

TEST(EndingCard, FadesInOverThePlaceAndWritesEveryLineInTheTextBoxFont) {
    WordsFolder folder;
    Objectives objectives;
    objectives.objectiveAchieved("Escape");
    EndingCard card(folder.dir.path());
    RecordingDrawer drawer;
    card.loadTextures(&drawer);
    ASSERT_EQ(drawer.fontsLoaded, std::vector<std::string>{"Georgia.ttf"});
    drawer.clear();
    card.draw(&drawer);
    EXPECT_TRUE(drawer.calls.empty()) << "nothing before it begins";

    card.begin(objectives);
    card.draw(&drawer);
    EXPECT_TRUE(drawer.calls.empty()) << "the song's last step shows the place as it was";
    std::vector<float> paper;
    for (int step = 1; step <= EndingCard::FadeSteps + 1; ++step) {
        card.step(false);
        drawer.clear();
        card.draw(&drawer);
        ASSERT_FALSE(drawer.calls.empty());
        ASSERT_EQ(drawer.calls[0].op, "fillRect");
        EXPECT_EQ(
            std::vector<float>(drawer.calls[0].args.begin(), drawer.calls[0].args.begin() + 4),
            (std::vector<float>{0, 0, 1280, 800}));
        paper.push_back(drawer.calls[0].args[7]);
    }
    for (size_t i = 1; i < paper.size(); ++i)
        EXPECT_GE(paper[i], paper[i - 1]);
    EXPECT_EQ(paper.back(), 240.0f);

    std::vector<RecordingDrawer::Call> texts = drawer.callsOf("drawText");
    ASSERT_EQ(texts.size(), card.getLines().size());
    float lastY = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, card.getLines()[i]);
        EXPECT_EQ(texts[i].handle, 1u) << "the one font";
        EXPECT_GT(texts[i].args[1], lastY) << "each line below the last";
        EXPECT_LE(texts[i].args[1], 760.0f) << texts[i].text;
        EXPECT_EQ(texts[i].args.back(), 1.0f);
        lastY = texts[i].args[1];
    }
}

TEST(EndingCard, StaysItsTimeUnlessAKeyComesAfterTheGrace) {
    WordsFolder folder;
    Objectives objectives;
    struct Case {
        const char* name;
        int keyAt; // the step with a key pressed; 0 for none
        int overAt;
    };
    const Case cases[] = {
        {"no key", 0, EndingCard::ShowSteps},
        {"a key in the grace", EndingCard::GraceSteps, EndingCard::ShowSteps},
        {"a key after it", EndingCard::GraceSteps + 1, EndingCard::GraceSteps + 1},
        {"a key late on", EndingCard::ShowSteps - 10, EndingCard::ShowSteps - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndingCard card(folder.dir.path());
        card.step(true);
        EXPECT_FALSE(card.isOver()) << "not begun: steps change nothing";
        card.begin(objectives);
        int over = 0;
        for (int step = 1; step <= EndingCard::ShowSteps + 5 && !over; ++step) {
            card.step(step == c.keyAt);
            if (card.isOver())
                over = step;
        }
        EXPECT_EQ(over, c.overAt);
    }
}

TEST(EndingCard, WithoutItsWordsItSaysSoAndStillEnds) {
    TempDir empty;
    StdoutCapture capture;
    EndingCard card(empty.path());
    EXPECT_EQ(capture.take(),
              "EndingCard: Could not read " + empty.path() + "/future/ending.txt.\n");
    Objectives objectives;
    card.begin(objectives);
    EXPECT_TRUE(card.getLines().empty());
    RecordingDrawer drawer;
    card.loadTextures(&drawer);
    for (int step = 1; step <= EndingCard::ShowSteps; ++step)
        card.step(false);
    EXPECT_TRUE(card.isOver());
    card.draw(&drawer);
    EXPECT_TRUE(drawer.callsOf("drawText").empty());
}

// The shipped words have every line the card asks for.
TEST(EndingCard, TheShippedWordsCoverEveryDeedBothWays) {
    for (bool peaceful : {false, true}) {
        Objectives objectives;
        for (int i = 0; i < (peaceful ? 5 : 2); ++i)
            objectives.objectiveAchieved(Deeds::Goals[i]);
        EndingCard card(FilePath(QW_SOURCE_DIR "/data"));
        card.begin(objectives);
        // Title, its line, the count, two headings, seven deeds and the note.
        EXPECT_EQ(card.getLines().size(), 3u + 2u + 7u + 1u);
        for (const std::string& line : card.getLines()) {
            EXPECT_EQ(line.find('{'), std::string::npos) << line;
            EXPECT_LE(line.size(), 80u) << "one line on the card: " << line;
        }
    }
}
