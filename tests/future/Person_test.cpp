#include "future/Person.h"

#include "platform/Random.h"

#include "RecordingDrawer.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <memory>

TEST(Person, TalksFromFirstThenFromTheKeysItIsSent) {
    TempDir dir;
    Person person(10, 20,
                  dir.write("people/Hesper.txt",
                            "First\nHello.\nCoffin\nSo sad.\nFlowers2\nLovely.\nFirst\nagain\n"));
    EXPECT_EQ(person.getSpeakerName(), "Hesper");
    EXPECT_EQ(person.getDialogueKey(), "First");
    EXPECT_EQ(person.message("Interact"), "Hesper\n  Hello.");
    EXPECT_EQ(person.message("Bloodstains"), ""); // not one of its keys
    EXPECT_EQ(person.message("Interact"), "Hesper\n  Hello.");
    EXPECT_EQ(person.message("Coffin"), "");
    EXPECT_EQ(person.message("Interact"), "Hesper\n  So sad.");
    EXPECT_EQ(person.message("Flowers2"), "");
    EXPECT_EQ(person.message("Interact"), "Hesper\n  Lovely.");
    EXPECT_EQ(person.message("First"), "");
    EXPECT_EQ(person.message("Interact"), "Hesper\n  Hello."); // the first pair of a key
}

TEST(Person, WithoutFirstSaysOnlyItsNameUntilOneOfItsKeys) {
    TempDir dir;
    Person person(0, 0, dir.write("people/Vell.txt", "Soldiers\nThey march.\nDrug\nHm."));
    EXPECT_EQ(person.message("Interact"), "Vell\n  ");
    EXPECT_EQ(person.message("Coffin"), "");
    EXPECT_EQ(person.message("Interact"), "Vell\n  ");
    EXPECT_EQ(person.message("Soldiers"), "");
    EXPECT_EQ(person.message("Interact"), "Vell\n  They march.");

    // "Drug" means nothing special here: it is a key like any other.
    EXPECT_EQ(person.message("Drug"), "");
    EXPECT_EQ(person.message("Interact"), "Vell\n  Hm.");
    Person plain(0, 0, dir.write("people/Sorrel.txt", "First\nHi."));
    EXPECT_EQ(plain.message("Drug"), "");
    EXPECT_EQ(plain.getDialogueKey(), "First");

    Person missing(0, 0, dir.file("people/Nobody.txt"));
    EXPECT_EQ(missing.message("Interact"), "Nobody\n  ");
}

TEST(Person, StandsStillWhereItIsPut) {
    for (int32_t seed : {0, 9, 4711}) {
        Random::getGlobal().setCounter(seed);
        float u = Random::getGlobal().nextUnit();
        Random::getGlobal().setCounter(seed);
        Person person(364, 512, "none/Oatley.txt");
        EXPECT_EQ(person.getImageIndex(), int(u * 2.99f)) << seed;
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 1);
        EXPECT_EQ(person.getX(), 364.0f);
        EXPECT_EQ(person.getY(), 512.0f);
        EXPECT_EQ(person.getWidth(), 64.0f);
        EXPECT_EQ(person.getHeight(), 69.0f);
        EXPECT_FALSE(person.isStatic());
        EXPECT_EQ(person.getName(), "Person");
        person.move(nullptr);
        EXPECT_EQ(person.getX(), 364.0f);
        EXPECT_EQ(person.getY(), 512.0f);
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 1);
        person.setPosition(5, 6);
        EXPECT_EQ(person.getX(), 5.0f);
        EXPECT_EQ(person.getY(), 6.0f);
    }
}

TEST(Person, EachDrawerMakesTheThreeLooksOnceAndEachPersonDrawsItsOwn) {
    Random::getGlobal().setCounter(0);
    std::vector<std::unique_ptr<Person>> people;
    for (int i = 0; i < 6; ++i)
        people.emplace_back(new Person(100.0f * i, 300, "none/Ann.txt"));
    // A second drawer (a window made again) gets the looks too, with handles of its own.
    for (unsigned first : {40u, 70u}) {
        RecordingDrawer drawer;
        drawer.nextHandle = first;
        for (const std::unique_ptr<Person>& person : people)
            person->loadTextures(&drawer);
        people[0]->loadTextures(&drawer);
        std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
        ASSERT_EQ(loads.size(), 3u) << first;
        for (const RecordingDrawer::Call& load : loads)
            EXPECT_EQ(load.args, (std::vector<float>{100, 140}));

        for (const std::unique_ptr<Person>& person : people) {
            drawer.clear();
            person->draw(&drawer);
            ASSERT_EQ(drawer.calls.size(), 1u);
            EXPECT_EQ(drawer.calls[0].handle, first + unsigned(person->getImageIndex()));
            EXPECT_EQ(drawer.calls[0].args,
                      (std::vector<float>{person->getX(), 241, 1, 1, 1, 1, 1, 1}));
        }
    }
}
