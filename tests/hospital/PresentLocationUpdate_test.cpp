// The ward's frame: walking and collisions, the escape, what the watchers see, and the keys.

#include "WardFixture.h"

#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/Patient.h"
#include "hospital/TwoNurses.h"
#include "world/Authority.h"
#include "world/Box.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ward;

namespace {

// A watcher standing still, facing where it is told.
class StillWatcher : public Authority {
  public:
    StillWatcher(float x, float y, Direction::Value facing) : x(x), y(y), facing(facing) {}
    void move(Location*) override {}
    void loadTextures(Drawer*) override {}
    void draw(Drawer*) override {}
    void setPosition(float newX, float newY) override {
        x = newX;
        y = newY;
    }
    std::string getName() const override { return "Watcher"; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getWidth() const override { return 64.0f; }
    float getHeight() const override { return 69.0f; }
    std::string message(const std::string&) override { return std::string(); }
    Direction::Value getDirection() const override { return facing; }

  private:
    float x, y;
    Direction::Value facing;
};

// Stands the player so that after the next frame's sway (the player moves first while the list
// is in construction order, and draws the first two values) its x is exactly x.
void standSoThatAfterSwayXIs(PresentLocation& location, float x, float y) {
    PresentPlayer& player = *location.getPlayer();
    Random& random = Random::getGlobal();
    int32_t counter = random.getCounter();
    float sway = (8.0f * random.nextUnit() - 4.0f) * player.getDrugged();
    random.setCounter(counter);
    float start = x - sway;
    while (start + sway < x)
        start = std::nextafter(start, 1e9f);
    while (start + sway > x)
        start = std::nextafter(start, -1e9f);
    player.setPosition(start, y);
}

bool alerted(Authority* watcher) {
    if (auto* doctor = dynamic_cast<Doctor*>(watcher))
        return doctor->isAlerted();
    if (auto* nurse = dynamic_cast<Nurse*>(watcher))
        return nurse->isAlerted();
    return dynamic_cast<TwoNurses*>(watcher)->isAlerted();
}

} // namespace

TEST(PresentLocationUpdate, AWallStopsOneAxisOfADiagonalWalk) {
    Ward ward;
    parkNurses(*ward);
    PresentPlayer& player = ward.player();
    // Beside the wall left of the lower ward; down and left walks down along it.
    player.setPosition(140, 680);
    ward->keyDown(GameKey::Down);
    ward->keyDown(GameKey::Left);
    for (int frame = 0; frame < 20; ++frame) {
        float y = player.getY();
        ward->move();
        EXPECT_GE(player.getX(), 140.0f) << frame;
        EXPECT_GT(player.getY(), y + 0.5f) << frame;
    }
    // Straight into it: no way through.
    ward->keyUp(GameKey::Down);
    for (int frame = 0; frame < 20; ++frame) {
        ward->move();
        EXPECT_GE(player.getX(), 140.0f) << frame;
    }
}

TEST(PresentLocationUpdate, APatientWalkedIntoStepsAside) {
    // The player holds Right towards a patient standing in its way; the patient gives way, to
    // the open side when the desk (y 576 to 656) is below it, and the player walks on past.
    struct Case {
        float y;
        bool upward;
        const char* what;
    } cases[] = {
        {400, false, "in the open"},
        {576 - 69, true, "just above the desk: the only way is up"},
    };
    for (const Case& c : cases) {
        Ward ward;
        parkNurses(*ward);
        parkPatients(*ward);
        Patient* patient = allOf<Patient>(*ward)[0];
        patient->setPosition(480, c.y);
        PresentPlayer& player = ward.player();
        player.setPosition(400, c.y);
        ward->keyDown(GameKey::Right);
        int frames = 0;
        for (; frames < 300 && player.getX() < 560; ++frames)
            ward->move();
        // Unhindered the walk takes about 100 frames; a patient that only trembles is shoved
        // ahead all the way instead.
        EXPECT_LT(frames, 150) << c.what;
        EXPECT_LT(patient->getX(), 520) << c.what;
        EXPECT_EQ(patient->getY() < c.y, c.upward) << c.what;
        EXPECT_FALSE(Box::of(*patient).overlaps(Box(311, 576, 682, 80))) << c.what;
    }
}

TEST(PresentLocationUpdate, APatientWalkedIntoDiagonallyStepsAsideOutOfTheSlide) {
    // Held off on one axis by the patient, the player slides along it on the other; the patient
    // steps aside across the axis it was met on, against the slide, and the player's slide
    // clears it soon after.
    struct Case {
        GameKey keys[2];
        float playerX, playerY, patientX, patientY;
        float asideX, asideY; // which way the patient goes
        const char* what;
    } cases[] = {
        {{GameKey::Right, GameKey::Down}, 400, 400, 466, 410, 0, -1, "met across, sliding down"},
        {{GameKey::Right, GameKey::Up}, 400, 400, 466, 390, 0, 1, "met across, sliding up"},
        {{GameKey::Left, GameKey::Down}, 700, 400, 634, 410, 0, -1, "met across from the right"},
        {{GameKey::Down, GameKey::Right}, 600, 400, 610, 471, -1, 0, "met from above"},
        {{GameKey::Up, GameKey::Left}, 400, 400, 390, 329, 1, 0, "met from below"},
    };
    for (const Case& c : cases) {
        Ward ward;
        parkNurses(*ward);
        parkPatients(*ward);
        Patient* patient = allOf<Patient>(*ward)[0];
        patient->setPosition(c.patientX, c.patientY);
        PresentPlayer& player = ward.player();
        player.setPosition(c.playerX, c.playerY);
        for (GameKey key : c.keys)
            ward->keyDown(key);
        const bool across = c.asideY != 0;
        auto past = [&] {
            const Box p = Box::of(player), q = Box::of(*patient);
            return across ? p.y >= q.y + q.height || p.y + p.height <= q.y
                          : p.x >= q.x + q.width || p.x + p.width <= q.x;
        };
        int frames = 0;
        for (; frames < 120 && !past(); ++frames) {
            ward->move();
            ASSERT_FALSE(Box::of(player).overlaps(Box::of(*patient))) << c.what;
        }
        EXPECT_LT(frames, 40) << c.what;
        EXPECT_GE((patient->getX() - c.patientX) * c.asideX, 2.0f * std::fabs(c.asideX)) << c.what;
        EXPECT_GE((patient->getY() - c.patientY) * c.asideY, 2.0f * std::fabs(c.asideY)) << c.what;
    }
}

TEST(PresentLocationUpdate, APlayerCaughtInsideAnObstacleWalksOutButNotDeeper) {
    Ward ward;
    parkNurses(*ward);
    PresentPlayer& player = ward.player();
    // Half inside the nurses' desk (y 576 to 656) from below, between the parked nurses: up
    // leads deeper, down leads out.
    player.setPosition(650, 600);
    ward->keyDown(GameKey::Up);
    for (int frame = 0; frame < 10; ++frame)
        ward->move();
    EXPECT_EQ(player.getY(), 600.0f);
    ward->keyUp(GameKey::Up);
    ward->keyDown(GameKey::Down);
    for (int frame = 0; frame < 200 && player.getY() < 656.0f; ++frame)
        ward->move();
    EXPECT_GE(player.getY(), 656.0f);
    // Clear of it now, the desk blocks as it always did.
    ward->keyUp(GameKey::Down);
    ward->keyDown(GameKey::Up);
    for (int frame = 0; frame < 10; ++frame)
        ward->move();
    EXPECT_GE(player.getY(), 656.0f);
}

TEST(PresentLocationUpdate, TheCupboardDoorSwingingOpenOverThePlayerLetsThePlayerGo) {
    Ward ward;
    parkNurses(*ward);
    parkPatients(*ward);
    PresentPlayer& player = ward.player();
    ASSERT_NE(take(*ward, "Key", 0), nullptr);
    // In front of the cupboard, facing it: the door opens out across where the player stands.
    standAt(player, 1080, 680, Direction::East);
    ward->useItem(0);
    GameObject* door = named(*ward, "CupboardDoor");
    ASSERT_TRUE(Box::of(player).overlaps(Box::of(*door))) << "the open door lies over the player";
    ward->keyDown(GameKey::Left);
    for (int frame = 0; frame < 100 && Box::of(player).overlaps(Box::of(*door)); ++frame)
        ward->move();
    EXPECT_FALSE(Box::of(player).overlaps(Box::of(*door)));
    EXPECT_LT(player.getX(), 1080.0f);
}

TEST(PresentLocationUpdate, SightBoxesLookTheWayTheWatcherFaces) {
    struct Case {
        Direction::Value facing;
        float x, y;
    };
    // The watcher's box is (100, 200) 64 x 69; every sight box is 640 square.
    const Case cases[] = {
        {Direction::North, 132 - 320, 200 - 640},   {Direction::NorthEast, 100 - 64, 200 - 576},
        {Direction::East, 164, 234.5f - 320},       {Direction::SouthEast, 100 - 64, 200 - 64},
        {Direction::South, 132 - 320, 269},         {Direction::SouthWest, 164 - 576, 200 - 64},
        {Direction::West, 100 - 640, 234.5f - 320}, {Direction::NorthWest, 164 - 576, 200 - 576},
    };
    for (const Case& c : cases) {
        StillWatcher watcher(100, 200, c.facing);
        Box sight = PresentLocation::getSightBox(watcher);
        EXPECT_FLOAT_EQ(sight.x, c.x) << c.facing;
        EXPECT_FLOAT_EQ(sight.y, c.y) << c.facing;
        EXPECT_EQ(sight.width, 640.0f) << c.facing;
        EXPECT_EQ(sight.height, 640.0f) << c.facing;
    }
}

TEST(PresentLocationUpdate, TheClosedOfficeDoorHidesTheDoctorsView) {
    Ward ward;
    Doctor* doctor = firstOf<Doctor>(*ward);
    ASSERT_EQ(doctor->getDirection(), Direction::West);
    ward.player().setPosition(900, 300);

    ward->checkPlayerWasSeen();
    EXPECT_FALSE(doctor->isAlerted());

    // Nearer the door the doctor sees out, although still hidden from the player's view.
    doctor->setPosition(1180, 290);
    EXPECT_TRUE(ward->isHidden(*doctor));
    EXPECT_FALSE(ward->isHidden(*doctor, PresentLocation::View::Watcher));
    ward->checkPlayerWasSeen();
    EXPECT_TRUE(doctor->isAlerted());

    // With the door open the doctor sees from anywhere in the office.
    doctor->message("UnAlert");
    doctor->setPosition(1216, 290);
    ward.player().setPosition(1070, 300);
    face(ward.player(), Direction::East);
    ward->interact();
    ASSERT_TRUE(ward->isDoctorDoorOpen());
    ward.player().setPosition(900, 300);
    ward->checkPlayerWasSeen();
    EXPECT_TRUE(doctor->isAlerted());
}

TEST(PresentLocationUpdate, ThePairSeesNothingBehindTheClosedDoors) {
    Ward ward;
    TwoNurses* pair = firstOf<TwoNurses>(*ward);
    ward.player().setPosition(300, 400);
    ward->checkPlayerWasSeen();
    EXPECT_FALSE(pair->isAlerted());

    workBigDoors(*ward);
    ward->checkPlayerWasSeen();
    EXPECT_TRUE(pair->isAlerted());
}

TEST(PresentLocationUpdate, NearTheExitTheWatchersLookEveryFrame) {
    for (float x : {129.0f, 130.0f}) {
        Ward ward;
        parkNurses(*ward);
        TwoNurses* pair = firstOf<TwoNurses>(*ward);
        workBigDoors(*ward);
        standSoThatAfterSwayXIs(*ward, x, 400);
        ward->move();
        ASSERT_EQ(ward.player().getX(), x);
        EXPECT_EQ(pair->isAlerted(), x < 130.0f) << x;
        // Acting looks from anywhere: z with nothing to pick up still runs the test.
        press(*ward, GameKey::Z);
        EXPECT_TRUE(pair->isAlerted()) << x;
    }
}

TEST(PresentLocationUpdate, EscapeIsRecordedOnceAndFreesThePlayerFromTheWatchers) {
    resetObjectives();
    Ward ward;
    workBigDoors(*ward);
    PresentPlayer& player = ward.player();
    player.setPosition(-90, 400);
    for (Authority* watcher : ward->getAuthorities())
        watcher->message("Alert");

    ward->move();
    ASSERT_LT(player.getX(), -84.0f);
    EXPECT_TRUE(ward->hasEscaped());
    EXPECT_TRUE(achieved("Escape"));
    for (Authority* watcher : ward->getAuthorities())
        EXPECT_FALSE(alerted(watcher));

    // From now on the player stays put and nobody looks from the frame any more, although the
    // pair faces the player out there.
    ward->keyDown(GameKey::Left);
    float x = player.getX(), y = player.getY();
    for (int frame = 0; frame < 5; ++frame) {
        ward->move();
        EXPECT_EQ(player.getX(), x);
        EXPECT_EQ(player.getY(), y);
        EXPECT_FALSE(alerted(ward->getAuthorities()[3])) << frame;
    }
    resetObjectives();
}

TEST(PresentLocationUpdate, SpaceFirstDismissesTheLineWithoutLooking) {
    Ward ward;
    TwoNurses* pair = firstOf<TwoNurses>(*ward);
    workBigDoors(*ward);
    // A patient in front of the player, within the pair's view.
    Patient* patient = firstOf<Patient>(*ward);
    patient->setPosition(300, 400);
    standAt(ward.player(), 300, 480, Direction::North);

    press(*ward, GameKey::Space);
    std::string line = ward->getText();
    EXPECT_EQ(line.rfind(patient->getSpeakerName() + "\n  ", 0), 0u) << line;
    EXPECT_FALSE(pair->isAlerted()); // a line on screen: no look

    press(*ward, GameKey::Space);
    EXPECT_TRUE(ward->getText().empty());
    EXPECT_FALSE(pair->isAlerted());

    press(*ward, GameKey::Space);
    EXPECT_EQ(ward->getText(), line);
    press(*ward, GameKey::Space);

    // Space with nothing in front leaves no line, so the watchers look.
    patient->setPosition(2000, 0);
    press(*ward, GameKey::Space);
    EXPECT_TRUE(ward->getText().empty());
    EXPECT_TRUE(pair->isAlerted());
}

TEST(PresentLocationUpdate, ArrowsWalkUntilReleasedAndOtherKeysDoNothing) {
    Ward ward;
    parkNurses(*ward);
    PresentPlayer& player = ward.player();
    ward->keyDown(GameKey::Right);
    ward->keyDown(GameKey::Other);
    float x = player.getX();
    ward->move();
    EXPECT_GT(player.getX(), x + 0.5f);
    EXPECT_EQ(player.getDirection(), Direction::East);

    ward->keyUp(GameKey::Right);
    ward->keyDown(GameKey::Up);
    ward->keyUp(GameKey::Up);
    ward->move();
    EXPECT_EQ(player.getDirection(), Direction::East);
}

TEST(PresentLocationUpdate, TeaBreakGoesToEveryWatcher) {
    Ward ward;
    ward->teaBreak();
    for (Nurse* nurse : allOf<Nurse>(*ward))
        EXPECT_TRUE(nurse->isOnTeaBreak());
}

TEST(PresentLocationUpdate, TheWardGoesOnWhileThePlayerIsAway) {
    Ward ward;
    ward->setActive(false);
    std::vector<Patient*> patients = allOf<Patient>(*ward);
    float x = patients[0]->getX(), y = patients[0]->getY();
    for (int frame = 0; frame < 3; ++frame)
        ward->move();
    EXPECT_TRUE(patients[0]->getX() != x || patients[0]->getY() != y);
}
