// The ward's event script: doors, the television, the office trap, the socket, and the
// watchers' announcements.

#include "WardFixture.h"

#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/TwoNurses.h"

#include <gtest/gtest.h>

using namespace ward;

namespace {

// Where the player stands, and faces, to reach each fixture alone.
void faceDoctorDoor(PresentPlayer& player) {
    standAt(player, 1070, 300, Direction::East);
}
void faceGrate(PresentPlayer& player) {
    standAt(player, 1080, 170, Direction::East);
}
void faceTV(PresentPlayer& player) {
    standAt(player, 300, 220, Direction::West);
}
void faceSocket(PresentPlayer& player) {
    standAt(player, 140, 250, Direction::West);
}
void faceCoffeeMachine(PresentPlayer& player) {
    standAt(player, 1040, 460, Direction::East);
}

void use(Ward& ward, const std::string& itemName, void (*faceTarget)(PresentPlayer&)) {
    ASSERT_NE(take(*ward, itemName, 0), nullptr) << itemName;
    faceTarget(ward.player());
    ward->useItem(0);
    ASSERT_EQ(ward.player().getItemZ(), nullptr) << itemName << " was not used";
}

} // namespace

TEST(PresentLocationEvents, DoorsReportTheirStateAndNoEventIsShown) {
    Ward ward;
    workBigDoors(*ward);
    EXPECT_TRUE(ward->areBigDoorsOpen());
    EXPECT_TRUE(ward->getText().empty());
    // The corridor can be seen and reached now.
    EXPECT_FALSE(ward->isHidden(*firstOf<TwoNurses>(*ward)));
    workBigDoors(*ward);
    EXPECT_FALSE(ward->areBigDoorsOpen());
    EXPECT_TRUE(ward->isHidden(*firstOf<TwoNurses>(*ward)));

    faceDoctorDoor(ward.player());
    ward->interact();
    EXPECT_TRUE(ward->isDoctorDoorOpen());
    EXPECT_TRUE(ward->getText().empty());
    EXPECT_FALSE(ward->isHidden(*firstOf<Doctor>(*ward)));
    // The open door is a strip along the top of the doorway, reached from below.
    parkNurses(*ward);
    standAt(ward.player(), 1090, 310, Direction::North);
    ward->interact();
    EXPECT_FALSE(ward->isDoctorDoorOpen());

    // The locked cupboard says so, and the line stays.
    standAt(ward.player(), 1080, 620, Direction::East);
    ward->interact();
    EXPECT_EQ(ward->getText(), "This door is locked.");
    EXPECT_FALSE(ward->isCupboardDoorOpen());
    use(ward, "Key", [](PresentPlayer& p) { standAt(p, 1080, 620, Direction::East); });
    EXPECT_TRUE(ward->isCupboardDoorOpen());
    EXPECT_TRUE(ward->getText().empty());
    // Open, the cupboard door lies along the bottom.
    standAt(ward.player(), 1150, 620, Direction::South);
    ward->interact();
    EXPECT_FALSE(ward->isCupboardDoorOpen());
    EXPECT_TRUE(ward->getText().empty());
}

TEST(PresentLocationEvents, TheCoffeeMachinesPriceListStaysUntilSpace) {
    Ward ward;
    faceCoffeeMachine(ward.player());
    press(*ward, GameKey::Space);
    EXPECT_EQ(ward->getText(), "Coffee Machine:\n  Coffee: 50p; Tea 50p; Hot Chocolate 80p");
    for (int frame = 0; frame < 50; ++frame)
        ward->move();
    press(*ward, GameKey::Z); // other keys leave it
    EXPECT_FALSE(ward->getText().empty());
    press(*ward, GameKey::Space);
    EXPECT_TRUE(ward->getText().empty());
}

TEST(PresentLocationEvents, TheTelevisionCallsEveryoneOut) {
    Ward ward;
    parkPatients(*ward);
    use(ward, "Cord", faceTV);
    EXPECT_TRUE(ward->getText().empty());
    EXPECT_TRUE(ward->areBigDoorsOpen());
    EXPECT_TRUE(ward->isDoctorDoorOpen());
    EXPECT_EQ(named(*ward, "DoctorDoor")->getX(), 1072.0f); // opened
    EXPECT_EQ(named(*ward, "BigDoors")->getHeight(), 16.0f);
    EXPECT_TRUE(firstOf<Doctor>(*ward)->isGoingToTV());
    EXPECT_TRUE(firstOf<TwoNurses>(*ward)->isWatchingTV());
    // The socket has its plug: poking it is safe now, and would use the key up for nothing,
    // so the key is kept and the caption says why.
    ASSERT_NE(take(*ward, "Key", 0), nullptr);
    captionsSaid();
    faceSocket(ward.player());
    ward->useItem(0);
    EXPECT_FALSE(ward.player().isDead());
    EXPECT_NE(ward.player().getItemZ(), nullptr);
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"Poke Socket: taken (Key)"});
}

TEST(PresentLocationEvents, TheTelevisionWithTheDoctorDead) {
    Ward ward;
    parkPatients(*ward);
    Doctor* doctor = firstOf<Doctor>(*ward);
    doctor->message("Kill");
    use(ward, "Cord", faceTV);
    EXPECT_FALSE(ward->isDoctorDoorOpen());
    EXPECT_EQ(named(*ward, "DoctorDoor")->getX(), 1146.0f); // never told to open
    EXPECT_TRUE(ward->areBigDoorsOpen());
    EXPECT_TRUE(firstOf<TwoNurses>(*ward)->isWatchingTV());
}

TEST(PresentLocationEvents, TheTelevisionWithTheOfficeDoorBarred) {
    Ward ward;
    parkPatients(*ward);
    use(ward, "Tape", faceDoctorDoor); // "Bar DoctorDoor"
    ASSERT_TRUE(ward->isDoctorDoorBarred());
    use(ward, "Cord", faceTV);
    EXPECT_FALSE(ward->isDoctorDoorOpen());
    EXPECT_EQ(named(*ward, "DoctorDoor")->getX(), 1146.0f);
    EXPECT_TRUE(ward->areBigDoorsOpen());
    EXPECT_FALSE(firstOf<Doctor>(*ward)->isDead()); // the grate is still open
}

TEST(PresentLocationEvents, TheOfficeTrapKillsTheDoctorOnlyInside) {
    resetObjectives();
    {
        Ward ward;
        Doctor* doctor = firstOf<Doctor>(*ward);
        use(ward, "Tape", faceGrate); // "Seal DoctorGrate"
        EXPECT_TRUE(ward->isGrateTaped());
        EXPECT_FALSE(doctor->isDead());
        use(ward, "Cord", faceDoctorDoor); // "Bar DoctorDoor"
        EXPECT_TRUE(ward->isDoctorDoorBarred());
        EXPECT_TRUE(doctor->isDead());
        EXPECT_TRUE(achieved("KillDoctor"));
    }
    resetObjectives();
    {
        Ward ward;
        Doctor* doctor = firstOf<Doctor>(*ward);
        use(ward, "Tape", faceGrate);
        doctor->setPosition(1169, 290); // in the doorway, not inside
        use(ward, "Cord", faceDoctorDoor);
        EXPECT_FALSE(doctor->isDead());
        // The next act that reaches something, once the doctor is back inside.
        faceCoffeeMachine(ward.player());
        doctor->setPosition(1200, 290);
        press(*ward, GameKey::Space);
        EXPECT_TRUE(doctor->isDead());
        EXPECT_TRUE(achieved("KillDoctor"));
    }
    resetObjectives();
}

TEST(PresentLocationEvents, PokingTheLiveSocketKillsThePlayer) {
    Ward ward;
    use(ward, "Key", faceSocket);
    EXPECT_TRUE(ward.player().isDead());
    EXPECT_EQ(ward.player().getWidth(), 0.0f);
    EXPECT_TRUE(ward->getText().empty());
}

TEST(PresentLocationEvents, TheDoctorShutsTheOfficeDoorBehindItself) {
    struct Case {
        float playerX, expectedX;
    };
    // The shut door's x is 1146: a right edge at or past it is put 1 left of the door.
    const Case cases[] = {{1100, 1081}, {1082, 1081}, {1081, 1081}, {1000, 1000}};
    for (const Case& c : cases) {
        Ward ward;
        faceDoctorDoor(ward.player());
        ward->interact();
        ASSERT_TRUE(ward->isDoctorDoorOpen());
        ward.player().setPosition(c.playerX, 700);
        EXPECT_EQ(ward->message("*DoctorDoorClose"), "");
        EXPECT_FALSE(ward->isDoctorDoorOpen());
        EXPECT_EQ(named(*ward, "DoctorDoor")->getX(), 1146.0f);
        EXPECT_EQ(ward.player().getX(), c.expectedX) << c.playerX;
        EXPECT_EQ(ward.player().getY(), 700.0f);
    }
}

TEST(PresentLocationEvents, ThePairShutsTheBigDoorsBehindItself) {
    struct Case {
        float playerX, expectedX;
    };
    // Out beyond the doorway the player stays out; in it, the player is put inside.
    const Case cases[] = {{-20, -20}, {-10, -10}, {-9, 140}, {60, 140}, {139, 140}, {140, 140}};
    for (const Case& c : cases) {
        Ward ward;
        workBigDoors(*ward);
        ASSERT_TRUE(ward->areBigDoorsOpen());
        ward.player().setPosition(c.playerX, 420);
        EXPECT_EQ(ward->message("*BigDoorsClose"), "");
        EXPECT_FALSE(ward->areBigDoorsOpen());
        EXPECT_EQ(named(*ward, "BigDoors")->getHeight(), 198.0f);
        EXPECT_EQ(ward.player().getX(), c.expectedX) << c.playerX;
        EXPECT_EQ(ward.player().getY(), 420.0f);
    }
}

TEST(PresentLocationEvents, ADoorAlreadyShutStaysShutWhenAWatcherCloseItBehindThem) {
    Ward ward;
    faceDoctorDoor(ward.player());
    ward->interact(); // open
    parkNurses(*ward);
    standAt(ward.player(), 1090, 310, Direction::North);
    ward->interact(); // and shut again by the player
    ASSERT_FALSE(ward->isDoctorDoorOpen());
    EXPECT_EQ(ward->message("*DoctorDoorClose"), "");
    EXPECT_FALSE(ward->isDoctorDoorOpen());
    EXPECT_EQ(named(*ward, "DoctorDoor")->getX(), 1146.0f) << "the door must not swing open";

    EXPECT_FALSE(ward->areBigDoorsOpen());
    EXPECT_EQ(ward->message("*BigDoorsClose"), "");
    EXPECT_FALSE(ward->areBigDoorsOpen());
    EXPECT_EQ(named(*ward, "BigDoors")->getHeight(), 198.0f) << "the big doors stay shut";
}

TEST(PresentLocationEvents, ANurseAsksForCoffee) {
    Ward ward;
    EXPECT_EQ(ward->message("*GetCoffee"), "");
    use(ward, "Bleach", faceCoffeeMachine);
    EXPECT_EQ(ward->message("*GetCoffee"), "Poison");
    EXPECT_EQ(ward->message("*GetCoffee"), "Poison");
}

TEST(PresentLocationEvents, TheDoctorSwitchesTheTelevisionOff) {
    Ward ward;
    parkPatients(*ward);
    use(ward, "Cord", faceTV);
    TwoNurses* pair = firstOf<TwoNurses>(*ward);
    ASSERT_TRUE(pair->isWatchingTV());
    EXPECT_EQ(ward->message("*TVOff"), "");
    EXPECT_FALSE(pair->isWatchingTV());
    EXPECT_TRUE(pair->isReturning());
    EXPECT_EQ(ward->message("Hello"), "");
    EXPECT_EQ(ward->message("*Electrocute"), ""); // only replies can electrocute
    EXPECT_FALSE(ward.player().isDead());
}

TEST(PresentLocationEvents, RepliesThatAreNoEventsStayAsLines) {
    resetObjectives();
    Ward ward;
    take(*ward, "Note", 1); // off the station, out of the way
    standAt(ward.player(), 670, 660, Direction::North);
    ward->interact();
    EXPECT_EQ(ward->getText(), "Computer:\n  Enter password to login");
    // An item's reply replaces the line.
    ward->useItem(1);
    EXPECT_EQ(ward->getText(), "Computer:\n  Welcome to the hospital records database.");
    press(*ward, GameKey::Space);
    press(*ward, GameKey::Space);
    EXPECT_EQ(ward->getText(), "Computer:\n  Records updated.");
    EXPECT_TRUE(achieved("UpdateRecords"));
    resetObjectives();
}
