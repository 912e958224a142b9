/*
 * Checks the item factory against small folders of definitions built in a temporary directory. A
 * factory lists the definition names when it is constructed, and getInteractions reads the
 * definitions later without using names up, while getRandomItem takes a name out of the list for
 * each draw. The tests therefore write the folder first, then build the factory, then change files
 * or draw. Draws go through the one global Random, whose counter moves on by one per draw, so
 * setting the counter replays a draw and reading it counts how many were made. Place keywords are
 * checked through whole items and by direct calls to the position getters.
 */
#include "world/ItemFactory.h"

#include "TempDir.h"
#include "platform/Random.h"
#include "world/Item.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <set>
#include <utility>

using Names = std::vector<std::string>;
using Interactions = std::multimap<std::string, Interaction>;

namespace {

// An items folder in a temporary directory: definitions and (empty) pictures.
struct ItemsFolder {
    // The folder and the files in it go through this member, so it has to live as long as the
    // factory reads from the path.
    TempDir dir;
    std::string path() const { return dir.file("items"); }
    // The stem is the key under which names and interactions are listed; it need not equal the
    // item's name, which is the first line of the text. An empty picture is enough because these
    // tests construct items but load no textures.
    void define(const std::string& stem, const std::string& text, bool withPicture = true) {
        dir.write("items/" + stem + ".txt", text);
        if (withPicture)
            dir.write("items/" + stem + ".png", "");
    }
};

// Gives one item's interactions as plain pairs that gtest can compare and print. Entries with
// equal keys keep their insertion order in a multimap, so the result also shows the order in which
// the lines were read.
std::vector<std::pair<std::string, std::string>> entriesOf(const Interactions& all,
                                                           const std::string& stem) {
    std::vector<std::pair<std::string, std::string>> found;
    auto range = all.equal_range(stem);
    for (auto it = range.first; it != range.second; ++it)
        found.emplace_back(it->second.messageWord, it->second.targetName);
    return found;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

} // namespace

// The order is by byte value, so capitals come before small letters: A is 65, T is 84 and a is 97.
// Only the last extension is taken off, which leaves "Tape.old" for Tape.old.txt.
TEST(ItemFactory, ListsDefinitionsByExactExtensionInSortedOrder) {
    ItemsFolder items;
    for (const char* stem : {"b", "a", "A", "Tape.old"})
        items.define(stem, "x\nFloor1\n");
    // The extension has to match in case, and a file called just "txt" has no extension at all, so
    // none of these three is listed.
    items.dir.write("items/C.TXT", "x\nFloor1\n");
    items.dir.write("items/d.Txt", "x\nFloor1\n");
    items.dir.write("items/txt", "x\nFloor1\n");
    // A folder is left out even though its name ends in .txt.
    items.dir.makeDir("items/folder.txt");
    ItemFactory factory{FilePath(items.path())};
    EXPECT_EQ(factory.getItemNames(), (Names{"A", "Tape.old", "a", "b"}));
}

TEST(ItemFactory, DefaultFolderIsItemsInTheDataFolder) {
    ItemsFolder items;
    items.define("Tape", "Tape\nFloor1\n");
    // The variable has to be set before the factory is constructed, because the default
    // constructor works out its folder from it.
    ScopedEnv data("QUORLINSWAR_DATA", items.dir.path().c_str());
    ItemFactory factory;
    EXPECT_EQ(factory.getItemNames(), Names{"Tape"});
}

// Interactions start on the third line, after the name and the place. A line is split at its first
// space only, so "Unlock Cupboard Door" aims at "Cupboard Door" and a second space stays in front
// of the target. A line without a space gives its word as both message and target, and an empty
// line still counts as an entry with two empty strings.
TEST(ItemFactory, InteractionLines) {
    ItemsFolder items;
    items.define("Poison", "Poison\nFloor1\nPoison CoffeeMachine\nUnlock Cupboard Door\n"
                           "PlugIn\n\nSeal  DoctorGrate");
    items.define("Bare", "Bare\nFloor2");     // no interactions at all
    items.define("Ended", "Ended\nFloor3\n"); // only the empty one of the final break
    items.define("Key", "Key\nFloor4\nUnlock CupboardDoor\n");
    // The carriage returns must not end up in the words, or the target would read "Computer" plus
    // an unseen character and match nothing.
    items.define("Windows", "Windows\r\nFloor5\r\nLogIn Computer\r\n");
    ItemFactory factory{FilePath(items.path())};
    Interactions all;
    factory.getInteractions(all);
    EXPECT_EQ(entriesOf(all, "Poison"), (Entries{{"Poison", "CoffeeMachine"},
                                                 {"Unlock", "Cupboard Door"},
                                                 {"PlugIn", "PlugIn"},
                                                 {"", ""},
                                                 {"Seal", " DoctorGrate"}}));
    EXPECT_EQ(entriesOf(all, "Bare"), Entries{});
    EXPECT_EQ(entriesOf(all, "Ended"), (Entries{{"", ""}}));
    EXPECT_EQ(entriesOf(all, "Key"), (Entries{{"Unlock", "CupboardDoor"}, {"", ""}}));
    EXPECT_EQ(entriesOf(all, "Windows"), (Entries{{"LogIn", "Computer"}, {"", ""}}));
    // Poison gives 5, Bare 0, Ended 1, Key 2 and Windows 2, which makes 10.
    EXPECT_EQ(all.size(), 10u);
    EXPECT_EQ(factory.getItemNames().size(), 5u); // reading them uses nothing up
}

TEST(ItemFactory, InteractionsSkipDefinitionsThatHaveGone) {
    ItemsFolder items;
    items.define("Kept", "Kept\nFloor1\nPoke Socket");
    items.define("Gone", "Gone\nFloor1\nPoke Socket");
    ItemFactory factory{FilePath(items.path())};
    // The name is already in the factory's list at this point, so getInteractions meets a name
    // whose file no longer opens. It has to pass over it and go on with the others.
    std::remove(items.dir.file("items/Gone.txt").c_str());
    Interactions all;
    factory.getInteractions(all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(all.count("Kept"), 1u);
}

// A line keeps its first 1023 characters and the rest is dropped up to the line break. If the rest
// were read as a new line instead, every later line would move down and the place would be taken
// from the middle of the name.
TEST(ItemFactory, OverlongLinesAreCutNotSplit) {
    ItemsFolder items;
    std::string longName(5000, 'N');
    std::string longWord(5000, 'W');
    items.define("Long", longName + "\nFloor3\n" + longWord + " Socket\nPoke TV");
    ItemFactory factory{FilePath(items.path())};
    Interactions all;
    factory.getInteractions(all);
    // The space before Socket lies at position 5000, beyond the cut, so what remains is a single
    // word and serves as message and target alike. "Poke TV" shows that reading goes on at the
    // next real line.
    Entries expected{{std::string(1023, 'W'), std::string(1023, 'W')}, {"Poke", "TV"}};
    EXPECT_EQ(entriesOf(all, "Long"), expected);

    // The factory hands out a plain pointer that the caller owns, so each test wraps it at once.
    std::unique_ptr<Item> item(factory.getRandomItem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getName(), std::string(1023, 'N'));
    EXPECT_EQ(item->getX(), 156); // the line after the long one is still line 2
    EXPECT_EQ(item->getY(), 626);
}

// The name comes from the first line and the place from the second, but the picture's path comes
// from the file's stem: the item is called "Duct Tape" and its picture is Tape.png. The place must
// lose its carriage return too, since keywords match exactly and an unknown one would put the item
// at 0, 0.
TEST(ItemFactory, AnItemIsMadeFromItsDefinition) {
    ItemsFolder items;
    items.define("Tape", "Duct Tape\r\nFruitBowl\r\nSeal DoctorGrate\r\n");
    ItemFactory factory{FilePath(items.path())};
    std::unique_ptr<Item> item(factory.getRandomItem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getName(), "Duct Tape");
    EXPECT_EQ(item->getImageFile(), items.dir.file("items/Tape.png"));
    EXPECT_EQ(item->getX(), 381);
    EXPECT_EQ(item->getY(), 581);
    EXPECT_TRUE(item->isStatic());
    EXPECT_TRUE(factory.getItemNames().empty());
    EXPECT_EQ(factory.getRandomItem(), nullptr); // nothing left: none, and no draw made
}

TEST(ItemFactory, TheDrawPicksByIndexIntoTheSortedNames) {
    ItemsFolder items;
    for (const char* stem : {"a", "b", "c", "d", "e"})
        items.define(stem, std::string(stem) + "\nFloor1\n");
    for (int32_t seed : {3, 40, 1234, -7}) {
        ItemFactory factory{FilePath(items.path())};
        // The counter is set to the same seed twice: once to look at the number that is coming,
        // and once more so that the factory draws that same number.
        Random::getGlobal().setCounter(seed);
        float u = Random::getGlobal().nextUnit();
        Random::getGlobal().setCounter(seed);
        std::unique_ptr<Item> item(factory.getRandomItem());
        ASSERT_TRUE(item);
        int index = static_cast<int>(u * 5.0f * 0.99999f);
        EXPECT_EQ(item->getName(), std::string(1, static_cast<char>('a' + index))) << seed;
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 1); // Floor1 draws nothing more
    }
}

// A draw takes its name off the list before it is known whether an item can be made, so the draw
// of NoPicture returns null and is not repeated with another name. Which of the two draws that is
// depends on the seed, so the test accepts either order. A picture without a definition is not
// listed, or a name would be left after two draws.
TEST(ItemFactory, AMissingPictureUsesUpItsName) {
    ItemsFolder items;
    items.define("NoPicture", "NoPicture\nFloor1\n", false);
    items.define("Whole", "Whole\nFloor2\n");
    items.dir.write("items/NoDefinition.png", "");
    ItemFactory factory{FilePath(items.path())};
    Random::getGlobal().setCounter(99);
    std::unique_ptr<Item> first(factory.getRandomItem());
    std::unique_ptr<Item> second(factory.getRandomItem());
    EXPECT_TRUE(factory.getItemNames().empty());
    EXPECT_NE(first == nullptr, second == nullptr); // exactly one of the two made an item
    Item* made = first ? first.get() : second.get();
    EXPECT_EQ(made->getName(), "Whole");
}

TEST(ItemFactory, DefinitionsAndPicturesThatAreNoFilesAreSkippedWithOneLine) {
    // A FIFO would hold the start for ever; /dev/zero and a huge picture would be read whole.
    ItemsFolder items;
    items.define("Whole", "Whole\nFloor2\nPoke Patient\n");
    std::string fifo = items.dir.file("items/Fifo.txt");
    // The FIFO gets into the list of names, unlike a folder, and is turned down only when its
    // definition is to be read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    items.dir.write("items/Fifo.png", "");
    items.define("Zero", "Zero\nFloor1\n", false);
    // The link itself looks like an ordinary entry in the folder; the check has to look at the
    // device it leads to.
    std::filesystem::create_symlink("/dev/zero", items.dir.file("items/Zero.png"));
    items.define("Huge", "Huge\nFloor3\n");
    // This sets the length to 3 GiB without writing that much data. The ull suffix is needed
    // because 3 << 30 does not fit in a 32-bit int.
    std::filesystem::resize_file(items.dir.file("items/Huge.png"), 3ull << 30);
    ItemFactory factory{FilePath(items.path())};

    std::multimap<std::string, Interaction> interactions;
    testing::internal::CaptureStdout();
    factory.getInteractions(interactions);
    // Only the FIFO is reported here, because collecting interactions reads the definitions and
    // leaves the pictures of Zero and Huge alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ItemFactory: Skipped " + fifo + ": not a regular file.\n");
    EXPECT_EQ(interactions.count("Whole"), 2u); // its line, and the empty one after it

    testing::internal::CaptureStdout();
    std::vector<std::string> made;
    // Four draws use up the four names Whole, Fifo, Zero and Huge, and three of them return null.
    for (int i = 0; i < 4; ++i)
        if (std::unique_ptr<Item> item{factory.getRandomItem()})
            made.push_back(item->getName());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, std::vector<std::string>{"Whole"});
    // The order of the draws is not fixed here, so each message is looked for on its own rather
    // than comparing the whole output.
    for (const std::string& line :
         {"ItemFactory: Skipped " + fifo + ": not a regular file.\n",
          "ItemFactory: Skipped " + items.dir.file("items/Zero.png") + ": not a regular file.\n",
          "ItemFactory: Skipped " + items.dir.file("items/Huge.png") + ": larger than 16 MB.\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "in:\n" << out;
}

TEST(ItemFactory, SixDrawsFromEightLeaveTwo) {
    ItemsFolder items;
    for (int i = 0; i < 8; ++i)
        items.define("Item" + std::to_string(i), "Item" + std::to_string(i) + "\nFloor6\n");
    ItemFactory factory{FilePath(items.path())};
    Random::getGlobal().setCounter(2024);
    // A set swallows repeats, so six entries after six draws prove that no name came up twice.
    std::set<std::string> drawn;
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<Item> item(factory.getRandomItem());
        ASSERT_TRUE(item);
        drawn.insert(item->getName());
        EXPECT_EQ(item->getX(), 1121);
        EXPECT_EQ(item->getY(), 729);
    }
    EXPECT_EQ(drawn.size(), 6u);
    ASSERT_EQ(factory.getItemNames().size(), 2u);
    for (const std::string& left : factory.getItemNames())
        EXPECT_EQ(drawn.count(left), 0u) << left;
}

// The cupboard has two spots with the same x and different y. The first item takes one by a draw
// and the second gets the one that is left, still at the cost of a draw, which makes four draws
// for two items.
TEST(ItemFactory, TwoCupboardItemsTakeBothSpots) {
    ItemsFolder items;
    items.define("Gloves", "Gloves\nCupboard\n");
    items.define("Mop", "Mop\nCupboard\n");
    for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
        // Spots are used up per factory, so each seed needs a new one to find both free again.
        ItemFactory factory{FilePath(items.path())};
        Random::getGlobal().setCounter(seed);
        std::unique_ptr<Item> a(factory.getRandomItem());
        std::unique_ptr<Item> b(factory.getRandomItem());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 4); // a name and a spot each
        EXPECT_EQ(a->getX(), 1219);
        EXPECT_EQ(b->getX(), 1219);
        // Two equal heights would collapse into one element, so comparing sets proves that both
        // spots were used, whichever came first.
        std::set<float> ys = {a->getY(), b->getY()};
        EXPECT_EQ(ys, (std::set<float>{591, 638})) << seed;
    }
}

// Keywords have to match exactly: a small first letter, a trailing space, an empty string and an
// unknown floor all give 0, 0. The folder does not exist because positions do not depend on any
// definition.
TEST(ItemFactory, PositionsByPlaceKeyword) {
    ItemFactory factory{FilePath("/nonexistent")};
    struct Case {
        const char* place;
        float x, y;
    } cases[] = {
        {"Floor1", 780, 220},    {"Floor2", 326, 346},
        {"Floor3", 156, 626},    {"Floor4", 1032, 618},
        {"Floor5", 102, 156},    {"Floor6", 1121, 729},
        {"FruitBowl", 381, 581}, {"floor1", 0, 0},
        {"Floor1 ", 0, 0},       {"", 0, 0},
        {"Floor7", 0, 0},
    };
    for (const Case& c : cases) {
        // These places have one fixed spot, so asking for them must leave the counter at 5. A draw
        // here would shift the results of later draws.
        Random::getGlobal().setCounter(5);
        EXPECT_EQ(factory.getPositionX(c.place), c.x) << c.place;
        EXPECT_EQ(factory.getPositionY(c.place), c.y) << c.place;
        EXPECT_EQ(Random::getGlobal().getCounter(), 5) << c.place;
    }
}

// The x call comes first and the y call then answers for the same spot, so the two have to be made
// in that order and as a pair. After the three spots are gone the answer is 0, 0 without a draw.
TEST(ItemFactory, StationSpotsComeInPairsEachOnceThenNone) {
    ItemFactory factory{FilePath("/nonexistent")};
    Random::getGlobal().setCounter(31);
    std::set<std::pair<float, float>> spots;
    for (int i = 0; i < 3; ++i) {
        float x = factory.getPositionX("NursesStation");
        float y = factory.getPositionY("NursesStation");
        spots.emplace(x, y);
    }
    EXPECT_EQ(spots, (std::set<std::pair<float, float>>{{860, 580}, {585, 585}, {740, 580}}));
    int32_t before = Random::getGlobal().getCounter();
    EXPECT_EQ(factory.getPositionX("NursesStation"), 0);
    EXPECT_EQ(factory.getPositionY("NursesStation"), 0);
    EXPECT_EQ(Random::getGlobal().getCounter(), before);
    // The two cupboard spots are taken here and their values ignored; only the third request,
    // which finds none left, is of interest.
    factory.getPositionX("Cupboard");
    factory.getPositionY("Cupboard");
    factory.getPositionX("Cupboard");
    factory.getPositionY("Cupboard");
    EXPECT_EQ(factory.getPositionX("Cupboard"), 0);
    EXPECT_EQ(factory.getPositionY("Cupboard"), 0);
}
