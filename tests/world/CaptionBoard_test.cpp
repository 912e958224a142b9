#include "world/CaptionBoard.h"

#include "drawing/LogicalScreen.h"

#include "RecordingDrawer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

struct Board {
    Board() {
        dir.write("captions/captions.txt",
                  "Pickup\n{item}: into the pocket.\nTwice\n{item} and {item}.\nQuiet\nHush.\n"
                  "Empty\n\n");
    }
    TempDir dir;
};

} // namespace

TEST(CaptionBoard, ShowsAStepsCaptionsWithTheirItemForAWhile) {
    Board files;
    CaptionBoard board(files.dir.path());
    board.show({{"Pickup", "Tape"}});
    EXPECT_EQ(board.getText(), "Tape: into the pocket.");
    for (int step = 1; step < CaptionBoard::ShowSteps; ++step)
        board.step();
    EXPECT_FALSE(board.getText().empty());
    board.step();
    EXPECT_TRUE(board.getText().empty()) << "gone after ShowSteps";

    // Several in one step: a line each. The next step's captions replace them and start the
    // time again; a step with none keeps what is shown.
    board.show({{"Twice", "Cord"}, {"Quiet", ""}});
    EXPECT_EQ(board.getText(), "Cord and Cord.\nHush.");
    board.step();
    board.show({});
    EXPECT_EQ(board.getText(), "Cord and Cord.\nHush.");
    board.show({{"Quiet", ""}});
    EXPECT_EQ(board.getText(), "Hush.");
    board.clear();
    EXPECT_TRUE(board.getText().empty());
}

TEST(CaptionBoard, ANameWithoutWordsShowsNothingAndIsToldOnce) {
    Board files;
    CaptionBoard board(files.dir.path());
    board.show({{"Quiet", ""}});
    testing::internal::CaptureStdout();
    board.show({{"Missing", "Key"}, {"Empty", ""}});
    board.show({{"Missing", "Key"}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CaptionBoard: No words for the caption \"Missing\".\n"
              "CaptionBoard: No words for the caption \"Empty\".\n");
    EXPECT_EQ(board.getText(), "Hush.") << "nothing said keeps what was shown";

    // No caption file at all: nothing is ever shown.
    TempDir bare;
    CaptionBoard none(bare.path());
    testing::internal::CaptureStdout();
    none.show({{"Pickup", "Tape"}});
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(none.getText().empty());
}

TEST(CaptionBoard, KeepsClearOfQuorlinAndOfTheLineBeingRead) {
    Board files;
    CaptionBoard board(files.dir.path());
    RecordingDrawer drawer;
    board.loadTextures(&drawer);
    drawer.clear();
    board.draw(&drawer, {});
    EXPECT_TRUE(drawer.calls.empty()) << "nothing shown, nothing drawn";

    board.show({{"Quiet", ""}});
    const Box top = board.placeFor({});
    EXPECT_LT(top.y, 40.0f);
    EXPECT_FLOAT_EQ(top.x + top.width / 2, LogicalScreen::Width / 2);
    // Quorlin's head near the top: the bottom band; both covered: the top one again.
    const Box head(600, 20, 64, 128);
    const Box bottom = board.placeFor({head});
    EXPECT_GT(bottom.y, 700.0f);
    EXPECT_FALSE(bottom.overlaps(head));
    EXPECT_FLOAT_EQ(board.placeFor({head, Box(0, 700, 1280, 100)}).y, top.y);

    // The dialogue's paper behind the dialogue's font, black, inside the band.
    board.draw(&drawer, {head});
    const std::vector<RecordingDrawer::Call> back = drawer.callsOf("drawImage");
    const std::vector<RecordingDrawer::Call> text = drawer.callsOf("drawText");
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(drawer.fontsLoaded, std::vector<std::string>{"Georgia.ttf"});
    EXPECT_EQ(text[0].text, "Hush.");
    EXPECT_FLOAT_EQ(back[0].args[1], bottom.y);
    EXPECT_GT(text[0].args[1], bottom.y);
    EXPECT_LT(text[0].args[1], bottom.y + bottom.height);

    // Two lines make a taller band.
    board.show({{"Quiet", ""}, {"Pickup", "Key"}});
    EXPECT_GT(board.placeFor({}).height, top.height);
}
