#include "world/DialogueFile.h"

#include "OddFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using Dialogue = std::map<std::string, std::string>;

Dialogue readText(const std::string& contents) {
    TempDir dir;
    Dialogue dialogue;
    EXPECT_TRUE(DialogueFile::read(dir.write("Speaker.txt", contents), dialogue));
    return dialogue;
}

} // namespace

TEST(DialogueFile, ReadsKeyedPairs) {
    struct Case {
        const char* what;
        std::string contents;
        Dialogue expected;
    };
    const Case cases[] = {
        {"two pairs",
         "1\nFirst visit\n2\nSecond visit",
         {{"1", "First visit"}, {"2", "Second visit"}}},
        {"first pair of a key wins", "1\nkept\n1\ndropped", {{"1", "kept"}}},
        {"odd line count", "1\nhello\n2", {{"1", "hello"}, {"2", ""}}},
        {"final line break adds an empty pair", "1\nhello\n", {{"1", "hello"}, {"", ""}}},
        {"CR LF line ends", "1\r\nhello there\r\n2\r\nbye", {{"1", "hello there"}, {"2", "bye"}}},
        {"nothing trimmed", " 1 \n  spaced  ", {{" 1 ", "  spaced  "}}},
        {"empty file", "", {{"", ""}}},
        {"case-sensitive keys", "Drug\nup\ndrug\ndown", {{"Drug", "up"}, {"drug", "down"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readText(c.contents), c.expected) << c.what;
}

TEST(DialogueFile, CutsOverlongLinesAndReadsOn) {
    std::string longText(5000, 'a');
    Dialogue dialogue = readText("1\n" + longText + "\n" + std::string(3000, 'k') + "\n2\nafter");
    ASSERT_EQ(dialogue.size(), 3u);
    EXPECT_EQ(dialogue["1"], std::string(DialogueFile::MaxLineLength, 'a'));
    EXPECT_EQ(dialogue[std::string(DialogueFile::MaxLineLength, 'k')], "2");
    EXPECT_EQ(dialogue.at("after"), "");

    // A line of exactly the limit is kept whole.
    std::string exact(DialogueFile::MaxLineLength, 'x');
    EXPECT_EQ(readText("1\n" + exact)["1"], exact);
}

TEST(DialogueFile, KeepsTextsAlreadyPresent) {
    TempDir dir;
    Dialogue dialogue{{"1", "earlier"}};
    ASSERT_TRUE(DialogueFile::read(dir.write("a.txt", "1\nlater\n2\nnew"), dialogue));
    EXPECT_EQ(dialogue, (Dialogue{{"1", "earlier"}, {"2", "new"}}));
}

TEST(DialogueFile, MissingFileOrFolderLeavesDialogueAlone) {
    TempDir dir;
    Dialogue dialogue{{"1", "old"}};
    EXPECT_FALSE(DialogueFile::read(dir.file("absent.txt"), dialogue));
    EXPECT_FALSE(DialogueFile::read(dir.makeDir("folder"), dialogue));
    EXPECT_EQ(dialogue, (Dialogue{{"1", "old"}}));
}

TEST(DialogueFile, FilesThatAreNoDialogueAreSkippedWithOneLine) {
    // A FIFO would block the start, /dev/zero and a 4 GB file would be read for ever.
    TempDir dir;
    for (const OddFiles::Case& odd : OddFiles::oneOfEach(dir.path(), "", "larger than 4 MB")) {
        const std::string& path = odd.path;
        const std::string& reason = odd.reason;
        Dialogue dialogue{{"1", "old"}};
        testing::internal::CaptureStdout();
        EXPECT_FALSE(DialogueFile::read(path, dialogue)) << path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "DialogueFile: Skipped " + path + ": " + reason + ".\n");
        EXPECT_EQ(dialogue, (Dialogue{{"1", "old"}}));
    }
}

TEST(DialogueFile, SpeakerNameIsTheFileStem) {
    EXPECT_EQ(DialogueFile::speakerName("/data/patients/Old Tom.txt"), "Old Tom");
    EXPECT_EQ(DialogueFile::speakerName("/data/people/Mrs.Reed.txt"), "Mrs.Reed");
    EXPECT_EQ(DialogueFile::speakerName("people/Ash"), "Ash");
}
