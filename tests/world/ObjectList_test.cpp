#include "world/ObjectList.h"

#include "FakeObject.h"

#include <gtest/gtest.h>

namespace {

// Counts itself in and out, so a test sees who deleted it and when.
struct Counted : FakeObject {
    int& alive;
    Counted(int& alive, const std::string& name, float y)
        : FakeObject(name, 0, y, 10, 10), alive(alive) {
        ++alive;
    }
    ~Counted() override { --alive; }
};

std::string names(const ObjectList& list) {
    std::string out;
    for (GameObject* object : list.all())
        out += object->getName() + std::to_string(static_cast<int>(object->getY())) + " ";
    return out;
}

} // namespace

TEST(ObjectList, OwnsWhatItHoldsUntilItIsTakenOrDestroyed) {
    int alive = 0;
    std::unique_ptr<GameObject> taken;
    {
        ObjectList list;
        Counted* a = list.add(std::make_unique<Counted>(alive, "A", 1));
        Counted* b = list.add(std::make_unique<Counted>(alive, "B", 2));
        list.add(std::make_unique<Counted>(alive, "A", 3));
        list.add(std::make_unique<Counted>(alive, "C", 4));
        EXPECT_EQ(list.add(std::unique_ptr<Counted>()), nullptr); // nothing to add
        EXPECT_EQ(names(list), "A1 B2 A3 C4 ");
        EXPECT_EQ(alive, 4);

        // Taken: out of the list, alive, the caller's; the others keep their order.
        std::unique_ptr<Counted> handed = list.take(b);
        EXPECT_EQ(handed.get(), b);
        EXPECT_EQ(names(list), "A1 A3 C4 ");
        EXPECT_EQ(list.take(b), nullptr); // no longer listed
        taken = std::move(handed);

        list.destroy(a);
        EXPECT_EQ(alive, 3);
        list.destroy(a); // not listed: nothing happens
        list.destroy(nullptr);
        EXPECT_EQ(names(list), "A3 C4 ");
        EXPECT_EQ(alive, 3);

        // A taken object comes back at the end.
        list.add(std::move(taken));
        EXPECT_EQ(names(list), "A3 C4 B2 ");
        taken = list.take(list.findFirst("B"));
    }
    // The list deleted what it still held, not what it had handed on.
    EXPECT_EQ(alive, 1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getName(), "B");
}

TEST(ObjectList, FindsAndDestroysByKindInListOrder) {
    int alive = 0;
    ObjectList list;
    for (float y : {5.0f, 1.0f, 4.0f, 2.0f})
        list.add(std::make_unique<Counted>(alive, y < 3 ? "Low" : "High", y));
    list.add(std::make_unique<Counted>(alive, "Other", 3));

    EXPECT_EQ(list.findFirst("High")->getY(), 5.0f);
    EXPECT_EQ(list.findFirst("Missing"), nullptr);
    std::vector<GameObject*> low = list.findAll("Low");
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[0]->getY(), 1.0f);
    EXPECT_EQ(low[1]->getY(), 2.0f);

    EXPECT_EQ(list.destroyAll("High"), 2);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(names(list), "Low1 Low2 Other3 ");
    EXPECT_EQ(list.destroyAll("High"), 0);
}

TEST(ObjectList, SortsByDepthKeepingTheOrderOfLevelObjects) {
    int alive = 0;
    ObjectList list;
    list.add(std::make_unique<Counted>(alive, "A", 9));
    list.add(std::make_unique<Counted>(alive, "B", 3));
    list.add(std::make_unique<Counted>(alive, "C", 9));
    list.add(std::make_unique<Counted>(alive, "D", 3));
    list.sortByDepth();
    EXPECT_EQ(names(list), "B3 D3 A9 C9 ");
    // What it answers as a list and by index agree after the sort.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], list.all()[2]);
    EXPECT_EQ(list[2]->getName(), "A");
}
