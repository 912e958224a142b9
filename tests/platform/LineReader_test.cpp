#include "platform/LineReader.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Every line nextLine() gives, and every line readLine() gives until atEnd().
struct Read {
    Lines next;
    Lines untilEnd;
};

Read readAll(LineReader& byNext, LineReader& byLine) {
    Read read;
    std::string line;
    while (byNext.nextLine(line))
        read.next.push_back(line);
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(byNext.atEnd());
    while (!byLine.atEnd())
        read.untilEnd.push_back(byLine.readLine());
    return read;
}

} // namespace

// The same lines from a file as from the same bytes in memory.
TEST(LineReader, SplitsCutsAndDropsLineEndsAlikeFromFilesAndMemory) {
    const std::string cutCr = std::string(7, 'a') + "\r" + "tail";
    struct Case {
        const char* what;
        std::string text;
        Lines next; // what nextLine gives; readLine gives one more, empty, line after a final
                    // line break and for an empty text
    } cases[] = {
        {"no final line break", "one\ntwo", {"one", "two"}},
        {"final line break", "one\ntwo\n", {"one", "two"}},
        {"empty lines kept", "\n\nx\n", {"", "", "x"}},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"only one CR dropped", "one\r\r\n", {"one\r"}},
        {"CR at the end of the text", "one\r", {"one"}},
        {"CR inside a line kept", "o\rne\n", {"o\rne"}},
        {"long line cut, the rest skipped", std::string(20, 'x') + "\nnext", {"xxxxxxxx", "next"}},
        {"line of the limit kept whole", "12345678\r\n", {"12345678"}},
        // Cut lines are not at their line end: a CR kept at the cut belongs to the text.
        {"CR at the cut of a long line kept", cutCr + "\n", {cutCr.substr(0, 8)}},
        {"empty", "", {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Lines untilEnd = c.next;
        if (c.text.empty() || c.text.back() == '\n')
            untilEnd.push_back("");
        std::string path = dir.write("lines.txt", c.text);

        LineReader fileNext(path, 8), fileLine(path, 8);
        ASSERT_TRUE(fileNext.isOpen()) << c.what;
        Read fromFile = readAll(fileNext, fileLine);
        EXPECT_EQ(fromFile.next, c.next) << c.what;
        EXPECT_EQ(fromFile.untilEnd, untilEnd) << c.what;

        LineReader textNext = LineReader::overText(c.text, 8);
        LineReader textLine = LineReader::overText(c.text, 8);
        EXPECT_TRUE(textNext.isOpen()) << c.what;
        EXPECT_EQ(textNext.getStatus(), RegularFile::Status::Open) << c.what;
        EXPECT_EQ(textNext.refusal("Test"), "") << c.what;
        Read fromText = readAll(textNext, textLine);
        EXPECT_EQ(fromText.next, c.next) << c.what;
        EXPECT_EQ(fromText.untilEnd, untilEnd) << c.what;
    }
}

TEST(LineReader, AFileThatGrowsWhileReadEndsAtTheCap) {
    TempDir dir;
    std::string path = dir.write("growing.txt", "ab\ncd\nef");
    LineReader reader(path, LineReader::DefaultMaxLength, 8);
    ASSERT_TRUE(reader.isOpen());
    std::ofstream(path, std::ios::app) << "gh\nij\n";
    Lines lines;
    std::string line;
    while (reader.nextLine(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (Lines{"ab", "cd", "ef"}));
}

TEST(LineReader, AFileThatCannotBeReadGivesNoLines) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        RegularFile::Status status;
        std::string refusal;
    } cases[] = {
        {"missing", dir.file("absent.txt"), RegularFile::Status::Missing, ""},
        {"a folder", dir.makeDir("folder"), RegularFile::Status::NotRegular,
         "Reader: Skipped " + dir.file("folder") + ": not a regular file."},
        {"over the cap", dir.write("big.txt", std::string(9, 'x')), RegularFile::Status::TooLarge,
         "Reader: Skipped " + dir.file("big.txt") + ": larger than 8 bytes."},
    };
    for (const Case& c : cases) {
        LineReader reader(c.path, LineReader::DefaultMaxLength, 8);
        EXPECT_FALSE(reader.isOpen()) << c.what;
        EXPECT_EQ(reader.getStatus(), c.status) << c.what;
        EXPECT_EQ(reader.refusal("Reader"), c.refusal) << c.what;
        EXPECT_TRUE(reader.atEnd()) << c.what;
        std::string line = "left over";
        EXPECT_FALSE(reader.nextLine(line)) << c.what;
        EXPECT_EQ(line, "") << c.what;
        EXPECT_EQ(reader.readLine(), "") << c.what;
    }
}
