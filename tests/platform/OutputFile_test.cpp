// The writer of recordings: it never waits to open or to write, and an existing file is only
// ever replaced by a whole new one.
#include "platform/OutputFile.h"

#include "TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(OutputFile, ANewFileIsWrittenInPlaceAndAnOldOneReplacedOnlyWhenWhole) {
    TempDir dir;
    int error = 0;

    // New: there from the first byte, so that a crash leaves what was written.
    std::string fresh = dir.file("new.qwr");
    {
        OutputFile out;
        ASSERT_TRUE(out.open(fresh, error)) << error;
        ASSERT_TRUE(out.write("first\nsecond", error));
        EXPECT_EQ(readFile(fresh), "first\nsecond");
        out.cutBackTo(6); // back to the end of the last whole part
        EXPECT_TRUE(out.finish(error));
    }
    EXPECT_EQ(readFile(fresh), "first\n");

    // Old: kept as it was until the end, and kept for good when the writing is given up.
    std::string old = dir.write("old.qwr", "the old recording\n");
    {
        OutputFile out;
        ASSERT_TRUE(out.open(old, error));
        ASSERT_TRUE(out.write("half of a new one", error));
        EXPECT_EQ(readFile(old), "the old recording\n");
        out.discard();
    }
    EXPECT_EQ(readFile(old), "the old recording\n");
    {
        OutputFile out;
        ASSERT_TRUE(out.open(old, error));
        ASSERT_TRUE(out.write("a whole new one\n", error));
        EXPECT_TRUE(out.finish(error));
    }
    EXPECT_EQ(readFile(old), "a whole new one\n");
    // Through a link: the link stays, its file is replaced.
    fs::create_symlink(old, dir.file("link.qwr"));
    {
        OutputFile out;
        ASSERT_TRUE(out.open(dir.file("link.qwr"), error));
        ASSERT_TRUE(out.write("through the link\n", error));
        EXPECT_TRUE(out.finish(error));
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link.qwr")));
    EXPECT_EQ(readFile(old), "through the link\n");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files += entry.is_regular_file() && !entry.is_symlink() ? 1 : 0;
    EXPECT_EQ(files, 2) << "no temporary file is left behind";
}

TEST(OutputFile, NeverWaitsForAReader) {
    TempDir dir;
    int error = 0;
    std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    OutputFile nobody;
    EXPECT_FALSE(nobody.open(fifo, error));
    EXPECT_EQ(error, ENXIO) << "a FIFO that no process reads";

    // A reader that never reads: the pipe fills, and the write fails instead of waiting.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    OutputFile out;
    ASSERT_TRUE(out.open(fifo, error)) << error;
    EXPECT_FALSE(out.write(std::string(1 << 20, 'x'), error));
    EXPECT_EQ(error, EAGAIN);
    out.discard();
    close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A device is written as it is.
    OutputFile null;
    ASSERT_TRUE(null.open("/dev/null", error));
    EXPECT_TRUE(null.write("nothing\n", error));
    EXPECT_TRUE(null.finish(error));
    OutputFile full;
    ASSERT_TRUE(full.open("/dev/full", error));
    EXPECT_FALSE(full.write("nothing\n", error));
    EXPECT_EQ(error, ENOSPC);
}
