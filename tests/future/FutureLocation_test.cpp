#include "future/FutureLocation.h"

#include "drawing/DrawerCache.h"
#include "drawing/ImageLoader.h"
#include "future/Deeds.h"
#include "future/FuturePlayer.h"
#include "future/Person.h"
#include "future/StaticImages.h"
#include "platform/FatalError.h"
#include "platform/Random.h"
#include "world/Box.h"
#include "world/Objectives.h"

#include "RandomDraws.h"
#include "RecordingDrawer.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

const char* const SceneKeys[] = {"First",        "Coffin",  "Bloodstains", "Soldiers",
                                 "Bloodstains2", "Flowers", "Flowers2",    "Flowers3"};

// A data folder whose "people" holds the given speakers, each with a line for every scene
// ("<name> <key>"), so that a person's current key shows which scene it was told.
class PeopleFolder {
  public:
    explicit PeopleFolder(const std::vector<std::string>& names)
        : env("QUORLINSWAR_DATA", dir.path().c_str()) {
        dir.makeDir("people");
        for (const std::string& name : names) {
            std::string contents;
            for (const char* key : SceneKeys)
                contents += std::string(key) + "\n" + name + " " + key + "\n";
            dir.write("people/" + name + ".txt", contents);
        }
    }
    const TempDir& folder() const { return dir; }

  private:
    TempDir dir;
    ScopedEnv env;
};

const std::vector<std::string> SixNames = {"Ann", "Bob", "Cal", "Dee", "Eve", "Fay"};
const std::vector<std::string> EightNames = {"Ann", "Bob", "Cal", "Dee",
                                             "Eve", "Fay", "Gus", "Hal"};

void press(FutureLocation& future, GameKey sym) {
    future.keyDown(sym);
}

std::vector<Person*> peopleOf(const FutureLocation& future) {
    std::vector<Person*> people;
    for (GameObject* object : future.getObjects())
        if (Person* person = dynamic_cast<Person*>(object))
            people.push_back(person);
    return people;
}

int countNamed(const FutureLocation& future, const std::string& name) {
    const std::vector<GameObject*>& objects = future.getObjects();
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [&](GameObject* o) { return o->getName() == name; }));
}

void leaveAndReturn(FutureLocation& future) {
    future.setActive(false);
    future.setActive(true);
}

int spotOf(const GameObject& object) {
    for (int i = 0; i < FutureLocation::SpotCount; ++i)
        if (object.getX() == FutureLocation::personX[i] &&
            object.getY() == FutureLocation::personY[i])
            return i;
    return -1;
}

// Every person on a spot of its own.
void expectPeopleOnSpots(const FutureLocation& future) {
    std::set<int> spots;
    for (Person* person : peopleOf(future)) {
        int spot = spotOf(*person);
        EXPECT_GE(spot, 0) << person->getSpeakerName();
        spots.insert(spot);
    }
    EXPECT_EQ(spots.size(), peopleOf(future).size());
}

void expectKeys(const FutureLocation& future, const std::string& key) {
    for (Person* person : peopleOf(future))
        EXPECT_EQ(person->getDialogueKey(), key) << person->getSpeakerName();
}

class FutureLocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Objectives::getInstance() = Objectives();
        Random::getGlobal().setCounter(1000);
    }
    void TearDown() override { Objectives::getInstance() = Objectives(); }

    static void achieve(int count) {
        const char* goals[] = {"KillDoctor", "KillTwoNurses", "Escape", "UpdateRecords",
                               "PatientsEscape"};
        for (int i = 0; i < count; ++i)
            Objectives::getInstance().objectiveAchieved(goals[i]);
    }
};

} // namespace

TEST_F(FutureLocationTest, BuildsPlayerWallsAndSixPeople) {
    PeopleFolder folder(EightNames);
    // Three draws per person (spot, file, look) and the pair after the last one.
    std::vector<float> u = drawsAfter(77, 20);
    FutureLocation future;
    EXPECT_EQ(Random::getGlobal().getCounter(), 77 + 20);

    const std::vector<GameObject*>& objects = future.getObjects();
    ASSERT_EQ(objects.size(), 13u);
    EXPECT_EQ(objects[0], future.getPlayer());
    EXPECT_EQ(future.getPlayer()->getX(), 608.0f);
    const Box walls[] = {{0, -64, 1280, 64}, {-64, 0, 64, 800},  {1280, 0, 64, 800},
                         {0, 800, 1280, 64}, {276, 0, 662, 346}, {444, 344, 340, 186}};
    for (int i = 0; i < 6; ++i) {
        const GameObject& wall = *objects[1 + i];
        EXPECT_EQ(wall.getName(), "Wall");
        Box box = Box::of(wall);
        EXPECT_EQ(std::vector<float>({box.x, box.y, box.width, box.height}),
                  std::vector<float>({walls[i].x, walls[i].y, walls[i].width, walls[i].height}))
            << i;
    }

    std::vector<Person*> people = peopleOf(future);
    ASSERT_EQ(people.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(objects[7 + i], people[i]);
    expectPeopleOnSpots(future);
    std::set<std::string> names;
    for (Person* person : people) {
        names.insert(person->getSpeakerName());
        EXPECT_EQ(person->getDialogueKey(), "First");
    }
    EXPECT_EQ(names.size(), 6u);

    // The spot is drawn before the file, and the person's look after both.
    std::vector<int> spots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::string> files = EightNames;
    int spot0 = spots[int(u[0] * 10 * 0.999999f)];
    std::string file0 = files[int(u[1] * 8 * 0.999999f)];
    spots.erase(std::find(spots.begin(), spots.end(), spot0));
    files.erase(std::find(files.begin(), files.end(), file0));
    EXPECT_EQ(spotOf(*people[0]), spot0);
    EXPECT_EQ(people[0]->getSpeakerName(), file0);
    EXPECT_EQ(people[0]->getImageIndex(), int(u[2] * 2.99f));
    EXPECT_EQ(spotOf(*people[1]), spots[int(u[3] * 9 * 0.999999f)]);
    EXPECT_EQ(people[1]->getSpeakerName(), files[int(u[4] * 7 * 0.999999f)]);

    // A seed replays the same future.
    Random::getGlobal().setCounter(77);
    FutureLocation again;
    std::vector<Person*> replayed = peopleOf(again);
    ASSERT_EQ(replayed.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(replayed[i]->getSpeakerName(), people[i]->getSpeakerName());
        EXPECT_EQ(spotOf(*replayed[i]), spotOf(*people[i]));
        EXPECT_EQ(replayed[i]->getImageIndex(), people[i]->getImageIndex());
    }
}

TEST_F(FutureLocationTest, TooFewPeopleFilesStopTheStart) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string count;
    };
    const Case cases[] = {
        {"five files", {"Ann", "Bob", "Cal", "Dee", "Eve"}, "5"},
        {"an empty folder", {}, "0"},
    };
    for (const Case& c : cases) {
        PeopleFolder folder(c.names);
        try {
            FutureLocation future;
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FatalError& error) {
            std::string expected = "FutureLocation: The people folder " +
                                   folder.folder().file("people") + " holds " + c.count +
                                   " entries; it needs at least 6 dialogue files.";
            EXPECT_EQ(error.getMessage(), expected) << c.what;
        }
    }

    // Without the folder at all it is the same error, with no entries.
    TempDir empty;
    ScopedEnv env("QUORLINSWAR_DATA", empty.path().c_str());
    EXPECT_THROW(FutureLocation(), FatalError);
    // A folder handed in is read instead of the game's own.
    PeopleFolder given(SixNames);
    ScopedEnv stillEmpty("QUORLINSWAR_DATA", empty.path().c_str());
    FutureLocation future(FilePath(given.folder().path()));
    EXPECT_EQ(std::count_if(future.getObjects().begin(), future.getObjects().end(),
                            [](const GameObject* object) { return object->getName() == "Person"; }),
              6);
}

TEST_F(FutureLocationTest, TheFirstActivationStagesNothing) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    int32_t counter = Random::getGlobal().getCounter();
    std::vector<float> spotsBefore;
    for (Person* person : peopleOf(future))
        spotsBefore.push_back(float(spotOf(*person)));

    future.setActive(true);
    EXPECT_TRUE(future.isActive());
    EXPECT_EQ(Random::getGlobal().getCounter(), counter); // nobody placed afresh
    EXPECT_EQ(peopleOf(future).size(), 6u);
    EXPECT_EQ(future.getScenes().size(), 4u);
    EXPECT_EQ(countNamed(future, "Coffin"), 0);
    expectKeys(future, "First");
    std::vector<float> spotsAfter;
    for (Person* person : peopleOf(future))
        spotsAfter.push_back(float(spotOf(*person)));
    EXPECT_EQ(spotsAfter, spotsBefore);
}

TEST_F(FutureLocationTest, ReturnsStageTheScenesAndTakeSomeoneEachTime) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_GE(loads.size(), 9u);
    std::set<unsigned> bloodHandles = {loads[6].handle, loads[7].handle, loads[8].handle};

    // The funeral: four people in the left file, two in the right; then the first one goes.
    std::vector<Person*> before = peopleOf(future);
    leaveAndReturn(future);
    EXPECT_EQ(countNamed(future, "Coffin"), 1);
    std::vector<Person*> people = peopleOf(future);
    ASSERT_EQ(people.size(), 5u);
    EXPECT_EQ(std::vector<Person*>(before.begin() + 1, before.end()), people);
    const float files[5][2] = {{79, 482}, {79, 546}, {79, 610}, {269, 482}, {269, 546}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(people[i]->getX(), files[i][0]) << i;
        EXPECT_EQ(people[i]->getY(), files[i][1]) << i;
    }
    expectKeys(future, "Coffin");
    EXPECT_EQ(future.getBloodstains()->getPlaced().size(), 0u);

    // Leaving takes the coffin; the bloodstains come.
    future.setActive(false);
    EXPECT_EQ(countNamed(future, "Coffin"), 0);
    future.setActive(true);
    EXPECT_EQ(peopleOf(future).size(), 4u);
    expectPeopleOnSpots(future);
    expectKeys(future, "Bloodstains");
    ASSERT_EQ(future.getBloodstains()->getPlaced().size(), 32u);
    for (const StaticImages::Image& stain : future.getBloodstains()->getPlaced())
        EXPECT_EQ(bloodHandles.count(stain.image), 1u);

    leaveAndReturn(future);
    EXPECT_EQ(countNamed(future, "Soldiers"), 1);
    EXPECT_EQ(peopleOf(future).size(), 3u);
    expectKeys(future, "Soldiers");

    future.setActive(false);
    EXPECT_EQ(countNamed(future, "Soldiers"), 0);
    future.setActive(true);
    EXPECT_EQ(future.getBloodstains()->getPlaced().size(), 48u);
    EXPECT_EQ(peopleOf(future).size(), 0u); // two for the blood, one as every time
    EXPECT_TRUE(future.getScenes().empty());

    // Later returns find nobody and stage nothing.
    size_t objects = future.getObjects().size();
    leaveAndReturn(future);
    EXPECT_EQ(future.getObjects().size(), objects);
    EXPECT_EQ(future.getBloodstains()->getPlaced().size(), 48u);
    EXPECT_EQ(future.getFlowers()->getPlaced().size(), 0u);
}

TEST_F(FutureLocationTest, ReturnsPlacePeopleAfreshOneDrawEach) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    leaveAndReturn(future); // the funeral
    future.setActive(false);
    std::vector<Person*> people = peopleOf(future);
    ASSERT_EQ(people.size(), 5u);
    int32_t counter = Random::getGlobal().getCounter();
    std::vector<float> u = drawsAfter(counter, 2);
    future.setActive(true); // the bloodstains: placing draws first, then the stains
    std::vector<int> spots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int first = spots[int(u[0] * 10 * 0.999999f)];
    spots.erase(std::find(spots.begin(), spots.end(), first));
    int second = spots[int(u[1] * 9 * 0.999999f)];
    // The first of the five was placed on `first` and then left.
    EXPECT_EQ(spotOf(*peopleOf(future)[0]), second);
    EXPECT_NE(spotOf(*peopleOf(future)[0]), -1);
    EXPECT_GE(Random::getGlobal().getCounter(), counter + 5 + 32 * 3);
}

TEST_F(FutureLocationTest, EnoughObjectivesMakeThePeacefulFuture) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    leaveAndReturn(future); // the funeral
    leaveAndReturn(future); // the bloodstains
    ASSERT_EQ(peopleOf(future).size(), 4u);
    ASSERT_EQ(future.getBloodstains()->getPlaced().size(), 32u);

    achieve(3);
    leaveAndReturn(future); // three are not enough: the soldiers come
    ASSERT_EQ(peopleOf(future).size(), 3u);
    future.setActive(false);

    achieve(4);
    const char* words[] = {"Flowers", "Flowers2", "Flowers3"};
    for (int visit = 1; visit <= 3; ++visit) {
        future.setActive(true);
        EXPECT_EQ(future.getBloodstains()->getPlaced().size(), 0u) << visit;
        EXPECT_EQ(future.getFlowers()->getPlaced().size(), 32u * visit) << visit;
        EXPECT_EQ(peopleOf(future).size(), 3u) << visit; // nobody leaves
        expectPeopleOnSpots(future);
        expectKeys(future, words[visit - 1]);
        EXPECT_EQ(countNamed(future, "Soldiers"), 0);
        EXPECT_EQ(future.getScenes(), std::vector<std::string>{"Bloodstains2"});
        EXPECT_EQ(future.getFlowerVisits(), visit);
        future.setActive(false);
    }
}

TEST_F(FutureLocationTest, PeacefulFromTheStartSendsFlowersThenFlowers2) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    achieve(5);
    leaveAndReturn(future);
    EXPECT_EQ(peopleOf(future).size(), 6u);
    expectKeys(future, "Flowers");
    EXPECT_EQ(countNamed(future, "Coffin"), 0);
    leaveAndReturn(future);
    expectKeys(future, "Flowers2");
    EXPECT_EQ(future.getScenes().size(), 4u);
}

TEST_F(FutureLocationTest, TheDrugLevelIsTakenOnReturn) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    Objectives::getInstance().setDruggedVal(0.8f);
    future.setActive(true); // already here: nothing is taken
    EXPECT_EQ(future.getDruggedVal(), 0.0f);
    future.setActive(false);
    EXPECT_FALSE(future.isActive());
    future.setActive(true);
    EXPECT_EQ(future.getDruggedVal(), 0.8f);

    achieve(4); // the peaceful return takes it too
    Objectives::getInstance().setDruggedVal(0.25f);
    leaveAndReturn(future);
    EXPECT_EQ(future.getDruggedVal(), 0.25f);
}

TEST_F(FutureLocationTest, TheSoldiersLeaveForGood) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    for (int i = 0; i < 3; ++i)
        leaveAndReturn(future);
    ASSERT_EQ(countNamed(future, "Soldiers"), 1);
    future.setActive(false);
    EXPECT_EQ(countNamed(future, "Soldiers"), 0);

    // A peaceful return has no soldiers left to remove, and leaving again deletes nothing twice.
    achieve(4);
    size_t objects = future.getObjects().size();
    future.setActive(true);
    EXPECT_EQ(future.getObjects().size(), objects);
    future.setActive(false);
    future.setActive(false);
    EXPECT_EQ(future.getObjects().size(), objects);
}

TEST_F(FutureLocationTest, ACoffinOrSoldiersNeverStagedAreReleasedWithThePlace) {
    // Run under valgrind or AddressSanitizer: neither leaks nor double deletes may show.
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    { FutureLocation untouched; }
    {
        FutureLocation funeralOnly; // the coffin deleted on leaving, the soldiers never staged
        funeralOnly.loadTextures(&drawer);
        leaveAndReturn(funeralOnly);
        funeralOnly.setActive(false);
    }
    {
        FutureLocation onStage; // the soldiers still in the list at the end
        onStage.loadTextures(&drawer);
        for (int i = 0; i < 3; ++i)
            leaveAndReturn(onStage);
        ASSERT_EQ(countNamed(onStage, "Soldiers"), 1);
    }
}

TEST_F(FutureLocationTest, UpdatePeopleNumbersTheLaterFlowers) {
    PeopleFolder folder(SixNames);
    FutureLocation future;
    future.updatePeople("Soldiers");
    expectKeys(future, "Soldiers");
    EXPECT_EQ(future.getFlowerVisits(), 0);
    future.updatePeople("Flowers");
    expectKeys(future, "Flowers");
    future.updatePeople("Bloodstains");
    future.updatePeople("Flowers");
    expectKeys(future, "Flowers2");
    future.updatePeople("Flowers");
    expectKeys(future, "Flowers3");
    EXPECT_EQ(future.getFlowerVisits(), 3);
}

TEST_F(FutureLocationTest, ArrowsWalkThePlayerThroughTheSharedCollisions) {
    PeopleFolder folder(SixNames);
    FutureLocation future;
    FuturePlayer* player = future.getPlayer();
    for (Person* person : peopleOf(future))
        person->setPosition(1100, 100); // out of the way
    player->setPosition(0, 400);
    press(future, GameKey::Up);
    press(future, GameKey::Left);
    press(future, GameKey::Other); // other keys do nothing
    future.move();
    // The left wall stops the step across; the step up goes through.
    EXPECT_EQ(player->getX(), 0.0f);
    EXPECT_EQ(player->getY(), 397.0f);
    EXPECT_EQ(player->getDirection(), Direction::NorthWest);

    future.keyUp(GameKey::Left);
    press(future, GameKey::Right);
    future.move();
    EXPECT_EQ(player->getX(), 3.0f);
    EXPECT_EQ(player->getY(), 394.0f);
    future.keyUp(GameKey::Up);
    future.keyUp(GameKey::Right);
    press(future, GameKey::Down);
    future.move();
    EXPECT_EQ(player->getY(), 397.0f);

    // Leaving lets go of every key; the place still moves while the hospital is played.
    future.setActive(false);
    future.move();
    EXPECT_EQ(player->getY(), 397.0f);
    player->moveDown(true);
    future.move();
    EXPECT_EQ(player->getY(), 400.0f);
}

TEST_F(FutureLocationTest, SpaceDismissesALineBeforeTalkingAgain) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    std::vector<Person*> people = peopleOf(future);
    for (Person* person : people)
        person->setPosition(1100, 100);
    FuturePlayer* player = future.getPlayer();
    player->setPosition(600, 600);
    press(future, GameKey::Space); // nobody in front
    EXPECT_EQ(future.getText(), "");

    float x, y, width, height;
    future.getPickupBox(x, y, width, height); // facing north, as at the start
    EXPECT_EQ(std::vector<float>({x, y, width, height}), std::vector<float>({592, 536, 80, 64}));
    people[2]->setPosition(600, 540);
    std::string line =
        people[2]->getSpeakerName() + "\n  " + people[2]->getSpeakerName() + " First";
    press(future, GameKey::Space);
    EXPECT_EQ(future.getText(), line);
    press(future, GameKey::Space);
    EXPECT_EQ(future.getText(), "");
    press(future, GameKey::Space);
    EXPECT_EQ(future.getText(), line);

    // Leaving puts the line away.
    future.setActive(false);
    EXPECT_EQ(future.getText(), "");
}

TEST_F(FutureLocationTest, FacingDecidesWhichOfTwoInReachAnswers) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    const struct {
        GameKey first, second;
        Direction::Value facing;
        bool laterAnswers;
    } cases[] = {
        {GameKey::Up, GameKey::Other, Direction::North, true},
        {GameKey::Up, GameKey::Right, Direction::NorthEast, true},
        {GameKey::Right, GameKey::Other, Direction::East, false},
        {GameKey::Down, GameKey::Right, Direction::SouthEast, false},
        {GameKey::Down, GameKey::Other, Direction::South, false},
        {GameKey::Down, GameKey::Left, Direction::SouthWest, false},
        {GameKey::Left, GameKey::Other, Direction::West, false},
        {GameKey::Up, GameKey::Left, Direction::NorthWest, true},
    };
    for (const auto& c : cases) {
        FutureLocation future;
        future.loadTextures(&drawer);
        FuturePlayer* player = future.getPlayer();
        press(future, c.first);
        press(future, c.second);
        future.move();
        future.keyUp(c.first);
        future.keyUp(c.second);
        ASSERT_EQ(player->getDirection(), c.facing);

        player->setPosition(600, 600);
        float x, y, width, height;
        future.getPickupBox(x, y, width, height);
        std::vector<Person*> people = peopleOf(future);
        for (Person* person : people)
            person->setPosition(1100, 100);
        // Both overlap the pickup box; the upper one comes first in the drawing order.
        float cx = x + width / 2 - 32, cy = y + height / 2 - 40;
        people[4]->setPosition(cx, cy + 10);
        people[1]->setPosition(cx, cy);
        future.draw(&drawer);
        Person* expected = c.laterAnswers ? people[4] : people[1];
        press(future, GameKey::Space);
        EXPECT_EQ(future.getText(),
                  expected->getSpeakerName() + "\n  " + expected->getSpeakerName() + " First")
            << c.facing;
    }
}

TEST_F(FutureLocationTest, LoadsItsPicturesAndFontInOrder) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    // Background halves, border, title, grain halves, three stains, three flowers, text panel;
    // then the player's eight strips, the three looks of the people, the coffin, the soldiers.
    ASSERT_EQ(loads.size(), 13u + 8u + 3u + 1u + 1u);
    EXPECT_EQ(loads[0].args, (std::vector<float>{640, 800}));
    EXPECT_EQ(loads[1].args, (std::vector<float>{640, 800}));
    EXPECT_EQ(loads[2].args, (std::vector<float>{640, 256}));
    EXPECT_EQ(loads[3].args, (std::vector<float>{850, 145}));
    EXPECT_EQ(loads[12].args, (std::vector<float>{1024, 252}));
    EXPECT_EQ(loads[21].args, (std::vector<float>{100, 140}));
    EXPECT_EQ(loads[25].args, (std::vector<float>{214, 128}));
    std::vector<RecordingDrawer::Call> fonts = drawer.callsOf("loadFont");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].text, "Georgia.ttf");
    EXPECT_EQ(fonts[0].args, std::vector<float>{32});
}

TEST_F(FutureLocationTest, BeforeItsTexturesItIsAWhiteScreen) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].op, "fillRect");
    EXPECT_EQ(drawer.calls[0].args, (std::vector<float>{0, 0, 1280, 800, 255, 255, 255, 255}));
}

TEST_F(FutureLocationTest, TheSquareSwaysUnderFixedOverlays) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    unsigned left = loads[0].handle, right = loads[1].handle, border = loads[2].handle,
             title = loads[3].handle, grainLeft = loads[4].handle, grainRight = loads[5].handle,
             textBack = loads[12].handle;
    unsigned font = 1; // the recording drawer's first font

    Objectives::getInstance().setDruggedVal(0.5f);
    leaveAndReturn(future); // the funeral, with the drug level of the hospital
    for (Person* person : peopleOf(future))
        person->setPosition(1100, 100);
    Person* speaker = peopleOf(future)[0];
    speaker->setPosition(600, 600);
    future.getPlayer()->setPosition(600, 690);
    press(future, GameKey::Space);
    ASSERT_FALSE(future.getText().empty());

    future.setAmpEnv(0.5f);
    drawer.clear();
    future.settle();
    future.draw(&drawer);
    const std::vector<RecordingDrawer::Call>& calls = drawer.calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "fillRect");
    EXPECT_EQ(calls[0].args, (std::vector<float>{0, 0, 1280, 800, 247, 255, 242, 255}));
    EXPECT_EQ(calls[1].op, "translate");
    EXPECT_EQ(calls[1].args, (std::vector<float>{0, -24}));
    EXPECT_EQ(calls[2].handle, left);
    EXPECT_EQ(calls[2].args, (std::vector<float>{0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(calls[3].handle, right);
    EXPECT_EQ(calls[3].args, (std::vector<float>{640, 0, 1, 1, 1, 1, 1, 1}));

    // Everything of the square lies inside the shift: the people, the coffin and the player.
    size_t back = 0;
    for (size_t i = 2; i < calls.size(); ++i)
        if (calls[i].op == "translate") {
            back = i;
            break;
        }
    ASSERT_GT(back, 0u);
    EXPECT_EQ(calls[back].args, (std::vector<float>{0, 24}));
    std::set<unsigned> looks;
    for (Person* person : peopleOf(future))
        looks.insert(person->getImage());
    int people = 0, subImages = 0;
    for (size_t i = 4; i < back; ++i) {
        if (calls[i].op == "drawImage" && looks.count(calls[i].handle))
            ++people;
        if (calls[i].op == "drawSubImage")
            ++subImages;
    }
    EXPECT_EQ(people, 5);
    EXPECT_EQ(subImages, 1);            // the player
    EXPECT_EQ(back, 4u + 5u + 1u + 1u); // five people, the player, the coffin

    // Then the fixed layers, in order.
    std::vector<RecordingDrawer::Call> fixed(calls.begin() + back + 1, calls.end());
    ASSERT_EQ(fixed.size(), 8u);
    EXPECT_EQ(fixed[0].handle, border);
    EXPECT_EQ(fixed[0].args, (std::vector<float>{0, 544, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(fixed[1].handle, border);
    EXPECT_EQ(fixed[1].args, (std::vector<float>{640, 544, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(fixed[2].handle, grainLeft);
    EXPECT_EQ(fixed[2].args, (std::vector<float>{0, 0, 1, 1, 1, 1, 1, 0.45f * 0.5f}));
    EXPECT_EQ(fixed[3].handle, grainRight);
    EXPECT_EQ(fixed[3].args, (std::vector<float>{640, 0, 1, 1, 1, 1, 1, 0.45f * 0.5f}));
    EXPECT_EQ(fixed[4].handle, textBack);
    EXPECT_EQ(fixed[4].args, (std::vector<float>{128, 600, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(fixed[5].op, "drawText");
    EXPECT_EQ(fixed[5].handle, font);
    EXPECT_EQ(fixed[5].text, future.getText());
    EXPECT_EQ(fixed[5].args, (std::vector<float>{140, 650, 1000, 1, 0, 0, 0, 1}));
    EXPECT_EQ(fixed[6].handle, title);
    EXPECT_EQ(fixed[6].args, (std::vector<float>{50, 50, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(fixed[7].op, "fillRect");
    EXPECT_EQ(fixed[7].args, (std::vector<float>{0, 0, 1280, 800, 255, 255, 255, 255}));

    // The sway follows the music: none when quiet, twice as far when loud.
    for (float amp : {0.0f, 1.0f}) {
        future.setAmpEnv(amp);
        drawer.clear();
        future.draw(&drawer);
        std::vector<RecordingDrawer::Call> shifts = drawer.callsOf("translate");
        ASSERT_EQ(shifts.size(), 2u);
        EXPECT_EQ(shifts[0].args[1], -48 * amp);
        EXPECT_EQ(shifts[1].args[1], 48 * amp);
    }

    // Without a line there is no text box.
    press(future, GameKey::Space);
    drawer.clear();
    future.draw(&drawer);
    EXPECT_TRUE(drawer.callsOf("drawText").empty());
    for (const RecordingDrawer::Call& call : drawer.callsOf("drawImage"))
        EXPECT_NE(call.handle, textBack);
}

TEST_F(FutureLocationTest, TheTitleAndTheWhiteVeilFadeOnce) {
    PeopleFolder folder(SixNames);
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    unsigned title = drawer.callsOf("loadImage")[3].handle;

    std::vector<float> titleAlpha, veilAlpha; // -1: not drawn
    for (int frame = 1; frame <= 520; ++frame) {
        drawer.clear();
        future.settle();
        future.draw(&drawer);
        float t = -1, v = -1;
        for (const RecordingDrawer::Call& call : drawer.calls) {
            if (call.op == "drawImage" && call.handle == title)
                t = call.args[7];
            if (call.op == "fillRect" && call.args[4] == 255 && call.args[5] == 255)
                v = call.args[7];
        }
        titleAlpha.push_back(t);
        veilAlpha.push_back(v);
    }
    // Frame n is at index n - 1.
    EXPECT_EQ(veilAlpha[0], 255.0f);
    EXPECT_EQ(veilAlpha[1], 252.0f); // 0.99 x 255, truncated
    EXPECT_NEAR(veilAlpha[50], 127.0f, 2.0f);
    for (int i = 1; i < 100; ++i)
        EXPECT_LE(veilAlpha[i], veilAlpha[i - 1]) << i;
    EXPECT_GE(veilAlpha[98], 0.0f);
    for (int i = 101; i < 520; ++i)
        EXPECT_EQ(veilAlpha[i], -1.0f) << i;

    for (int i = 0; i < 399; ++i)
        EXPECT_EQ(titleAlpha[i], 1.0f) << i;
    EXPECT_NEAR(titleAlpha[449], 0.51f, 0.01f);
    for (int i = 400; i < 499; ++i)
        EXPECT_LT(titleAlpha[i], titleAlpha[i - 1]) << i;
    EXPECT_GT(titleAlpha[498], 0.0f);
    for (int i = 501; i < 520; ++i)
        EXPECT_EQ(titleAlpha[i], -1.0f) << i;

    // Neither comes back on a later visit.
    leaveAndReturn(future);
    drawer.clear();
    future.draw(&drawer);
    for (const RecordingDrawer::Call& call : drawer.callsOf("drawImage"))
        EXPECT_NE(call.handle, title);
    EXPECT_EQ(drawer.callsOf("fillRect").size(), 1u);
}

TEST_F(FutureLocationTest, TheShippedPeopleSpeakInEveryScene) {
    ScopedEnv env("QUORLINSWAR_DATA", QW_SOURCE_DIR "/data");
    FutureLocation future;
    std::vector<Person*> people = peopleOf(future);
    ASSERT_EQ(people.size(), 6u);
    for (Person* person : people) {
        std::string name = person->getSpeakerName() + "\n  ";
        for (const char* key : SceneKeys) {
            person->message(key);
            EXPECT_EQ(person->getDialogueKey(), key) << person->getSpeakerName();
            EXPECT_GT(person->message("Interact").size(), name.size())
                << person->getSpeakerName() << " at " << key;
        }
    }
}

// Each deed done in the ward leaves its picture on the square from the next return on, at its
// own place inside the sway; a picture that is missing is left out and the rest still show.
TEST_F(FutureLocationTest, EachDeedDoneMarksTheSquareFromTheNextReturn) {
    PeopleFolder folder(SixNames);
    std::filesystem::copy(QW_SOURCE_DIR "/data/future", folder.folder().file("future"));
    std::filesystem::remove(folder.folder().file("future/Escape.png"));
    RecordingDrawer drawer;
    FutureLocation future;
    testing::internal::CaptureStdout();
    future.loadTextures(&drawer);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Escape.png"), std::string::npos) << said;
    unsigned handles[Deeds::Count];
    for (int i = 0; i < Deeds::Count; ++i)
        handles[i] =
            DrawerCache::pictureFile(
                &drawer, folder.folder().file("future/" + std::string(Deeds::Goals[i]) + ".png"))
                .handle;

    // Which deeds the square shows, and where each lies, from one drawn frame.
    auto marks = [&] {
        drawer.clear();
        future.settle();
        future.draw(&drawer);
        std::vector<std::string> shown;
        const std::vector<RecordingDrawer::Call>& calls = drawer.calls;
        for (size_t i = 0; i < calls.size(); ++i)
            for (int d = 0; d < Deeds::Count; ++d)
                if (calls[i].op == "drawImage" && handles[d] && calls[i].handle == handles[d]) {
                    shown.push_back(Deeds::Goals[d]);
                    EXPECT_EQ(calls[i].args[0], FutureLocation::progressX[d]);
                    EXPECT_EQ(calls[i].args[1], FutureLocation::progressY[d]);
                    EXPECT_EQ(calls[2].op, "drawImage") << "over the background";
                    EXPECT_GT(i, 3u);
                }
        return shown;
    };
    EXPECT_TRUE(marks().empty());
    Objectives& objectives = Objectives::getInstance();
    objectives.objectiveAchieved("UpdateRecords");
    objectives.objectiveAchieved("KillNurse");
    EXPECT_TRUE(marks().empty()) << "the square changes on the return, not before";
    leaveAndReturn(future);
    EXPECT_EQ(marks(), (std::vector<std::string>{"KillNurse1", "UpdateRecords"}));

    // Bleak or peaceful, the marks stay and grow; the missing picture is left out.
    objectives.objectiveAchieved("Escape");
    objectives.objectiveAchieved("KillDoctor");
    leaveAndReturn(future);
    EXPECT_GT(future.getFlowerVisits(), 0);
    EXPECT_EQ(marks(), (std::vector<std::string>{"KillNurse1", "KillDoctor", "UpdateRecords"}));
    EXPECT_TRUE(future.showsDeed(4)) << "Escape is done, only its picture is missing";
}

// The shipped pictures each lie on the screen, clear of the title's corner only where the title
// is gone by the time any deed is done.
TEST_F(FutureLocationTest, TheShippedDeedPicturesDecodeAndLieOnTheScreen) {
    for (int i = 0; i < Deeds::Count; ++i) {
        SCOPED_TRACE(Deeds::Goals[i]);
        ImageLoader::ImageData image = ImageLoader().loadImage(
            std::string(QW_SOURCE_DIR "/data/future/") + Deeds::Goals[i] + ".png");
        std::unique_ptr<unsigned char[]> pixels(image.pixels);
        ASSERT_TRUE(pixels);
        EXPECT_GE(FutureLocation::progressX[i], 0.0f);
        EXPECT_GE(FutureLocation::progressY[i], 0.0f);
        EXPECT_LE(FutureLocation::progressX[i] + image.width, 1280.0f);
        EXPECT_LE(FutureLocation::progressY[i] + image.height, 544.0f) << "above the border";
    }
}

// Under the title, as long as it shows and at its opacity: the keys, then what the game is
// about, from the shipped words.
TEST_F(FutureLocationTest, TheStartLineComesAndGoesWithTheTitle) {
    ScopedEnv env("QUORLINSWAR_DATA", QW_SOURCE_DIR "/data");
    RecordingDrawer drawer;
    FutureLocation future;
    future.loadTextures(&drawer);
    const StartLine& line = future.getStartLine();
    for (const char* key : {"Arrows", "Space", "Z X C", "Esc"})
        EXPECT_NE(line.getKeys().find(key), std::string::npos) << key;
    EXPECT_FALSE(line.getAbout().empty());
    unsigned title = drawer.callsOf("loadImage")[3].handle;

    for (int frame = 1; frame <= 510; ++frame) {
        drawer.clear();
        future.settle();
        future.draw(&drawer);
        float titleAlpha = -1;
        std::vector<std::string> texts;
        std::vector<float> alphas;
        for (const RecordingDrawer::Call& call : drawer.calls) {
            if (call.op == "drawImage" && call.handle == title)
                titleAlpha = call.args[7];
            if (call.op == "drawText") {
                texts.push_back(call.text);
                alphas.push_back(call.args.back());
                EXPECT_GE(call.args[1], 195.0f) << "under the title";
            }
        }
        if (frame == 1 || frame == 450 || frame == 510) {
            SCOPED_TRACE(frame);
            if (titleAlpha < 0) {
                EXPECT_TRUE(texts.empty());
                continue;
            }
            EXPECT_EQ(texts, (std::vector<std::string>{line.getKeys(), line.getAbout()}));
            for (float alpha : alphas)
                EXPECT_EQ(alpha, titleAlpha);
        }
    }
}
