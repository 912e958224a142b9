#include "platform/FilePath.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <vector>

TEST(FilePath, ListsChildrenInByteOrder) {
    TempDir dir;
    for (const char* name : {"b.txt", "A.txt", "a.png", ".hidden", "10", "9"})
        dir.write(name, "x");
    FilePath folder(dir.path());
    ASSERT_EQ(folder.getNumChildren(), 6);
    const char* expected[] = {".hidden", "10", "9", "A.txt", "a.png", "b.txt"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(folder.getChild(i).getPath(), dir.file(expected[i])) << i;
    EXPECT_EQ(folder.getChild(-1).getPath(), "");
    EXPECT_EQ(folder.getChild(6).getPath(), "");
}

TEST(FilePath, AWalkListsTheFolderOnce) {
    // Counting reads the folder; the walk after it answers from that listing, so a walk over
    // n entries costs one listing, not n. The next count reads the folder afresh.
    TempDir dir;
    for (const char* name : {"a", "b", "c"})
        dir.write(name, "x");
    FilePath folder(dir.path());
    ASSERT_EQ(folder.getNumChildren(), 3);
    std::filesystem::remove(dir.file("a"));
    dir.write("d", "x");
    EXPECT_EQ(folder.getChild(0).getPath(), dir.file("a"));
    EXPECT_EQ(folder.getChild(2).getPath(), dir.file("c"));
    FilePath copy = folder;
    EXPECT_EQ(copy.getChild(1).getPath(), dir.file("b"));
    ASSERT_EQ(folder.getNumChildren(), 3);
    EXPECT_EQ(folder.getChild(0).getPath(), dir.file("b"));
    EXPECT_EQ(folder.getChild(2).getPath(), dir.file("d"));
    // Without a count first, the first getChild lists; a new path forgets the listing.
    EXPECT_EQ(FilePath(dir.path()).getChild(0).getPath(), dir.file("b"));
    folder.setPath(dir.path() + "/");
    EXPECT_EQ(folder.getChild(0).getPath(), dir.path() + "//b");
}

TEST(FilePath, TextOperations) {
    struct Case {
        const char* path;
        const char* parent;
        const char* nameWithExtension;
        const char* name;
    } cases[] = {
        {"/x/y/Nurse.old.txt", "/x/y", "Nurse.old.txt", "Nurse.old"},
        {"plain", "plain", "plain", "plain"},
        {"/x/README", "/x", "README", "README"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        FilePath path(c.path);
        EXPECT_EQ(path.getParent().getPath(), c.parent) << c.path;
        EXPECT_EQ(path.getNameWithExtension(), c.nameWithExtension) << c.path;
        EXPECT_EQ(path.getName(), c.name) << c.path;
    }
    EXPECT_EQ(FilePath("/x/y/Nurse.old.txt").getExtension(), "txt");
    EXPECT_EQ(FilePath("/x/README").getExtension(), "/x/README");
    EXPECT_EQ(FilePath("").getExtension(), "");
    EXPECT_EQ(FilePath("").getChild("a").getPath(), "/a");
}

TEST(FilePath, FileSystemQueries) {
    TempDir dir;
    std::string file = dir.write("f.txt", "hello");
    EXPECT_TRUE(FilePath(file).isFile());
    EXPECT_FALSE(FilePath(dir.path()).isFile());
    EXPECT_TRUE(FilePath(dir.path()).isDirectory());
    EXPECT_FALSE(FilePath(dir.file("missing")).isFile());
    EXPECT_FALSE(FilePath(dir.file("missing")).exists());
    EXPECT_EQ(FilePath(dir.path()).getExtension(), "");
    EXPECT_EQ(FilePath(file).getNumChildren(), 0);
    EXPECT_EQ(FilePath("").getNumChildren(), 0);

    FilePath sub(dir.file("sub"));
    EXPECT_TRUE(sub.createAsDirectory());
    EXPECT_TRUE(sub.isDirectory());

    EXPECT_TRUE(FilePath(file).copyTo(dir.file("copy; rm -rf x.txt")));
    EXPECT_EQ(readFile(dir.file("copy; rm -rf x.txt")), "hello");
    EXPECT_FALSE(FilePath("").copyTo(dir.file("none")));
}

TEST(FilePath, DataFolderComesFromTheEnvironmentFirst) {
    TempDir dir;
    {
        ScopedEnv env("QUORLINSWAR_DATA", dir.path().c_str());
        EXPECT_EQ(FilePath::getDataFilesDir().getPath(), dir.path());
    }
    {
        ScopedEnv env("QUORLINSWAR_DATA", "");
        // The test programs sit in the build tree, whose data link is one folder up from here
        // at most; whatever is found must at least be named after the layout.
        std::string found = FilePath::getDataFilesDir().getPath();
        EXPECT_TRUE(found.find("data") != std::string::npos ||
                    found.find("share/quorlinswar") != std::string::npos)
            << found;
    }
}

TEST(FilePath, DataFolderLookupOrderBesideTheExecutable) {
    // The executable sits in <root>/usr/games, as Debian installs games; each row lays out
    // some of the candidate folders and names the one that must win.
    struct Case {
        std::vector<const char*> folders;
        const char* file; // a plain file where a folder might be expected
        const char* expected;
    } cases[] = {
        {{}, nullptr, "usr/games/data"},
        {{"usr/games/data"}, nullptr, "usr/games/data"},
        {{"usr/share/quorlinswar"}, nullptr, "usr/share/quorlinswar"},
        {{"usr/share/games/quorlinswar"}, nullptr, "usr/share/games/quorlinswar"},
        {{"usr/share/quorlinswar", "usr/share/games/quorlinswar"},
         nullptr,
         "usr/share/quorlinswar"},
        {{"usr/games/data", "usr/share/games/quorlinswar"}, nullptr, "usr/games/data"},
        {{}, "usr/share/games/quorlinswar", "usr/games/data"},
    };
    ScopedEnv unset("QUORLINSWAR_DATA", nullptr);
    for (const Case& c : cases) {
        TempDir root;
        root.makeDir("usr/games");
        for (const char* folder : c.folders)
            root.makeDir(folder);
        if (c.file)
            root.write(c.file, "not a folder");
        EXPECT_EQ(FilePath::getDataFilesDir(FilePath(root.file("usr/games"))).getPath(),
                  root.file(c.expected))
            << c.expected;
    }

    TempDir root;
    root.makeDir("usr/share/games/quorlinswar");
    ScopedEnv configured("QUORLINSWAR_DATA", "/somewhere/else");
    EXPECT_EQ(FilePath::getDataFilesDir(FilePath(root.file("usr/games"))).getPath(),
              "/somewhere/else");
}

TEST(FilePath, LinuxFolders) {
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    std::vector<FilePath> fonts = FilePath::getFontsDirs();
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0].getPath(), "/home/someone/.local/share/fonts");
    EXPECT_EQ(fonts[1].getPath(), "/home/someone/.fonts");
    EXPECT_EQ(fonts[2].getPath(), "/usr/local/share/fonts");
    EXPECT_EQ(fonts[3].getPath(), "/usr/share/fonts");
    EXPECT_EQ(FilePath::getAppDataPath().getPath(), "/home/someone/.local/share");
    EXPECT_EQ(FilePath::getHomeDir().getPath(), "/home/someone");
    EXPECT_FALSE(FilePath::getCurrentExecutableDir().getPath().empty());

    // Fontconfig's user folder follows XDG_DATA_HOME, and counts among the user's.
    ScopedEnv data("XDG_DATA_HOME", "/elsewhere/data");
    std::vector<FilePath> user = FilePath::getUserFontsDirs();
    ASSERT_EQ(user.size(), 3u);
    EXPECT_EQ(user[0].getPath(), "/elsewhere/data/fonts");
    EXPECT_EQ(user[1].getPath(), "/home/someone/.local/share/fonts");
    EXPECT_EQ(FilePath::getFontsDirs().size(), 5u);
}

TEST(FilePath, AppDataWithoutHomeComesFromTheUserDatabase) {
    ScopedEnv home("HOME", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    struct passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string path = FilePath::getAppDataPath().getPath();
    EXPECT_EQ(path, std::string(entry->pw_dir) + "/.local/share");
    EXPECT_EQ(path.find('~'), std::string::npos);
}
