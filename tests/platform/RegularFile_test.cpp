/*
 * Checks a reader that opens a path only if it leads to a regular file no larger than a given cap,
 * and otherwise keeps a status and a reason. An open file is then either read whole into a string
 * or handed over as a stdio stream. The cap is applied both at opening and during the read, since
 * a file can grow in between.
 */
#include "platform/RegularFile.h"

#include "TempDir.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(RegularFile, OpensOnlyRegularFilesWithinTheirCap) {
    using Status = RegularFile::Status;
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> make;
        Status status;
        const char* reason;
    } cases[] = {
        {"small file", [](const TempDir& d) { return d.write("f", "0123456789"); }, Status::Open,
         ""},
        {"exactly the cap", [](const TempDir& d) { return d.write("f", std::string(64, 'x')); },
         Status::Open, ""},
        {"a byte over", [](const TempDir& d) { return d.write("f", std::string(65, 'x')); },
         Status::TooLarge, "larger than 64 bytes"},
        {"link to a file",
         [](const TempDir& d) {
             // A link is judged by what it leads to: this one opens, while the one to /dev/zero is
             // refused.
             fs::create_symlink(d.write("target", "linked"), d.file("f"));
             return d.file("f");
         },
         Status::Open, ""},
        {"missing", [](const TempDir& d) { return d.file("nothing"); }, Status::Missing,
         "No such file or directory"},
        {"below a file", [](const TempDir& d) { return d.write("plain", "x") + "/f"; },
         Status::Missing, "Not a directory"},
        {"folder", [](const TempDir& d) { return d.makeDir("f"); }, Status::NotRegular,
         "not a regular file"},
        // Opened for reading with no writer, a FIFO would block for ever.
        {"fifo",
         [](const TempDir& d) {
             mkfifo(d.file("f").c_str(), 0644);
             return d.file("f");
         },
         Status::NotRegular, "not a regular file"},
        {"link to /dev/zero",
         [](const TempDir& d) {
             fs::create_symlink("/dev/zero", d.file("f"));
             return d.file("f");
         },
         Status::NotRegular, "not a regular file"},
        {"sparse 4 GB",
         [](const TempDir& d) {
             std::string f = d.write("f", "");
             // 4ull << 30 is 4294967296 bytes, which a 32-bit size would wrap to 0 and let under
             // the cap. The file is a hole, so it takes almost no disk space.
             fs::resize_file(f, 4ull << 30);
             return f;
         },
         Status::TooLarge, "larger than 64 bytes"},
    };
    for (const Case& c : cases) {
        // Most rows use the name "f", so each needs a folder of its own.
        TempDir dir;
        std::string path = c.make(dir);
        RegularFile file(path, 64);
        EXPECT_EQ(file.getStatus(), c.status) << c.name;
        EXPECT_EQ(file.reason(), c.reason) << c.name;
        // Refused means that something is there but is not acceptable; a missing file is not a
        // refusal.
        EXPECT_EQ(file.isRefused(), c.status == Status::NotRegular || c.status == Status::TooLarge)
            << c.name;
        // This check looks at the kind of file and not its size, so files over the cap still pass.
        EXPECT_EQ(RegularFile::isRegular(path),
                  c.status == Status::Open || c.status == Status::TooLarge)
            << c.name;
        // Filled beforehand to show that a failed read empties the string instead of leaving old
        // contents.
        std::string bytes = "left over";
        EXPECT_EQ(file.readAll(bytes), c.status == Status::Open) << c.name;
        if (c.status != Status::Open) {
            EXPECT_EQ(bytes, "") << c.name;
        }
    }
}

TEST(RegularFile, ReadsWholeOrHandsOverAStream) {
    TempDir dir;
    std::string path = dir.write("text", "line one\nline two\n");
    {
        RegularFile file(path, RegularFile::TextLimit);
        std::string bytes;
        ASSERT_TRUE(file.readAll(bytes));
        EXPECT_EQ(bytes, "line one\nline two\n");
        // Two lines of nine bytes each, newlines included.
        EXPECT_EQ(file.getSize(), 18u);
    }
    RegularFile file(path, RegularFile::TextLimit);
    // From here the stream belongs to the caller, who must close it; a second request gets null.
    std::FILE* stream = file.releaseStream();
    ASSERT_NE(stream, nullptr);
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "line one\n");
    EXPECT_EQ(file.releaseStream(), nullptr) << "handed over once";
    std::fclose(stream);

    EXPECT_EQ(RegularFile(dir.file("missing"), 64).releaseStream(), nullptr);
}

TEST(RegularFile, AFileThatGrowsPastItsCapWhileReadIsRefused) {
    TempDir dir;
    std::string path = dir.write("growing", std::string(60, 'x'));
    RegularFile file(path, 64);
    ASSERT_TRUE(file.isOpen());
    {
        // The file passed at 60 bytes when opened; ten more make 70, over the cap of 64. Closing
        // this stream flushes the bytes to the file before the read starts.
        std::FILE* more = std::fopen(path.c_str(), "ab");
        std::fputs("0123456789", more);
        std::fclose(more);
    }
    std::string bytes;
    EXPECT_FALSE(file.readAll(bytes));
    // The failed read changes the status of a file that had opened, so it must be checked again
    // after reading.
    EXPECT_EQ(file.getStatus(), RegularFile::Status::TooLarge);
    EXPECT_EQ(bytes, "");
}
