// Reaching into the ward: talking, picking up, using and throwing items.

#include "WardFixture.h"

#include "hospital/Patient.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace ward;

namespace {

std::ptrdiff_t indexOf(const PresentLocation& location, const GameObject* object) {
    const std::vector<GameObject*>& objects = location.getObjects();
    auto found = std::find(objects.begin(), objects.end(), object);
    return found == objects.end() ? -1 : found - objects.begin();
}

void sortAsShown(Ward& ward) {
    ward->settle();
}

} // namespace

TEST(PresentLocationInteraction, TheNearestObjectInFrontAnswers) {
    struct Case {
        Direction::Value facing;
        float playerX, playerY, aX, aY, bX, bY;
        bool aWins;
    };
    const Case cases[] = {
        // Above the feet the lower one is nearer, below them the upper one; beside them the
        // one whose top edge is higher.
        {Direction::North, 600, 420, 600, 300, 600, 340, false},
        {Direction::South, 600, 200, 600, 280, 600, 320, true},
        {Direction::East, 600, 400, 670, 380, 670, 420, true},
        {Direction::West, 600, 400, 530, 380, 530, 420, true},
        {Direction::NorthWest, 600, 400, 520, 300, 520, 330, false},
        {Direction::SouthEast, 600, 400, 670, 470, 670, 500, true},
    };
    for (const Case& c : cases) {
        Ward ward;
        parkPatients(*ward);
        std::vector<Patient*> patients = allOf<Patient>(*ward);
        Patient* a = patients[0];
        Patient* b = patients[1];
        a->setPosition(c.aX, c.aY);
        b->setPosition(c.bX, c.bY);
        standAt(ward.player(), c.playerX, c.playerY, c.facing);
        sortAsShown(ward);
        ward->interact();
        const Patient* expected = c.aWins ? a : b;
        EXPECT_EQ(ward->getText().rfind(expected->getSpeakerName() + "\n", 0), 0u)
            << "facing " << c.facing << ": " << ward->getText();
    }
}

TEST(PresentLocationInteraction, TheComputerAnswersFromEitherSideOfTheDesk) {
    // The desk spans y 576 to 656 and the computer stands on it at x 624 to 734.
    struct Case {
        float y;
        Direction::Value facing;
        const char* what;
    } cases[] = {
        {656, Direction::North, "from below"},
        {576 - 69, Direction::South, "from above"},
    };
    for (const Case& c : cases) {
        Ward ward;
        parkPatients(*ward);
        standAt(ward.player(), 640, c.y, c.facing);
        sortAsShown(ward);
        ward->interact();
        EXPECT_EQ(ward->getText().rfind("Computer:", 0), 0u) << c.what << ": " << ward->getText();
    }
    // Elsewhere along the desk the desk itself answers.
    Ward ward;
    parkPatients(*ward);
    standAt(ward.player(), 400, 576 - 69, Direction::South);
    sortAsShown(ward);
    ward->interact();
    EXPECT_EQ(ward->getText().rfind("Computer:", 0), std::string::npos);
}

TEST(PresentLocationInteraction, NothingInReachNothingHappens) {
    Ward ward;
    standAt(ward.player(), 640, 400, Direction::South);
    ward->interact();
    EXPECT_TRUE(ward->getText().empty());
    ward->pickupItem(0);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
}

TEST(PresentLocationInteraction, PicksUpTheLaterOfTwoItemsIntoTheGivenSlot) {
    Ward ward;
    Item* cord = item(*ward, "Cord");
    Item* tape = item(*ward, "Tape");
    cord->setPosition(640, 480);
    tape->setPosition(650, 485);
    Item* later = indexOf(*ward, cord) > indexOf(*ward, tape) ? cord : tape;
    Item* earlier = later == cord ? tape : cord;
    std::size_t count = ward->getObjects().size();

    standAt(ward.player(), 640, 400, Direction::South);
    press(*ward, GameKey::X);
    EXPECT_EQ(ward.player().getItemX(), later);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
    EXPECT_EQ(indexOf(*ward, later), -1);
    EXPECT_EQ(ward->getObjects().size(), count - 1);

    press(*ward, GameKey::C);
    EXPECT_EQ(ward.player().getItemC(), earlier);
    EXPECT_EQ(ward.player().getItemX(), later);
}

TEST(PresentLocationInteraction, PickingUpSearchesFromTheEndWhateverTheFacing) {
    // Facing North the target search runs backwards too, facing South forwards; a pickup
    // takes the later item either way.
    for (Direction::Value facing : {Direction::North, Direction::South}) {
        Ward ward;
        Item* cord = item(*ward, "Cord");
        Item* tape = item(*ward, "Tape");
        standAt(ward.player(), 640, 400, facing);
        Box reach = ward->getPickupBox();
        cord->setPosition(reach.x + 8, reach.y + 8);
        tape->setPosition(reach.x + 16, reach.y + 10);
        Item* later = indexOf(*ward, cord) > indexOf(*ward, tape) ? cord : tape;
        ward->pickupItem(0);
        EXPECT_EQ(ward.player().getItemZ(), later) << facing;
    }
}

TEST(PresentLocationInteraction, TheClosedCupboardKeepsItsItems) {
    Ward ward;
    Item* bleach = item(*ward, "Bleach");
    ASSERT_GT(bleach->getX(), 1144.0f);
    ASSERT_GT(bleach->getY(), 575.0f);
    EXPECT_TRUE(ward->isHidden(*bleach));

    // Reaching down into the cupboard from above it.
    standAt(ward.player(), 1200, 510, Direction::South);
    ASSERT_TRUE(Box::of(*bleach).overlaps(ward->getPickupBox()));
    ward->pickupItem(0);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);

    // Unlocked with the key, the cupboard opens and the bleach can be taken.
    take(*ward, "Key", 1);
    standAt(ward.player(), 1080, 620, Direction::East);
    press(*ward, GameKey::X);
    ASSERT_TRUE(ward->isCupboardDoorOpen());
    EXPECT_FALSE(ward->isHidden(*bleach));
    standAt(ward.player(), 1200, 510, Direction::South);
    ward->pickupItem(0);
    EXPECT_EQ(ward.player().getItemZ(), bleach);
}

TEST(PresentLocationInteraction, NothingBehindTheClosedOfficeDoorIsReached) {
    Ward ward;
    parkNurses(*ward);
    Patient* patient = firstOf<Patient>(*ward);
    patient->setPosition(1200, 360); // inside the office, just behind the door
    take(*ward, "Pills", 0);
    standAt(ward.player(), 1200, 420, Direction::North);
    sortAsShown(ward); // the patient now comes after the door, nearer the player

    // Neither the pills nor a word reach the patient: the door is met instead.
    ward->useItem(0);
    EXPECT_NE(ward.player().getItemZ(), nullptr);
    ward->interact();
    EXPECT_TRUE(ward->isDoctorDoorOpen());
    EXPECT_TRUE(ward->getText().empty());

    // Open, the door is a strip above, and the patient is reached.
    ward->useItem(0);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
    ward->interact();
    EXPECT_EQ(ward->getText(),
              patient->getSpeakerName() + "\n  " + patient->getSpeakerName() + " pill");
}

TEST(PresentLocationInteraction, AnItemWithNothingButAWallInFrontIsThrown) {
    Ward ward;
    Item* cord = take(*ward, "Cord", 0);
    ASSERT_EQ(ward.player().getItemZ(), cord);
    standAt(ward.player(), 141, 700, Direction::West);
    press(*ward, GameKey::Z);
    // One press only readies the throw: a key pressed a moment early keeps the item.
    EXPECT_EQ(ward.player().getItemZ(), cord);
    press(*ward, GameKey::Z);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
    EXPECT_EQ(ward->getObjects().back(), cord);
    EXPECT_GT(cord->getFlight(), 0.0f);
    EXPECT_EQ(cord->getDirection(), Direction::West);
    // Beside the player on the facing side.
    EXPECT_FLOAT_EQ(cord->getX() + cord->getWidth(), 141.0f);

    // It comes to rest and stays in the ward.
    for (int frame = 0; frame < 200 && cord->getFlight() > 0.0f; ++frame)
        ward->move();
    EXPECT_EQ(cord->getFlight(), 0.0f);
    EXPECT_GE(indexOf(*ward, cord), 0);
}

TEST(PresentLocationInteraction, APocketKeyThrowsOnlyWhenPressedAgainOrHeld) {
    // Nothing but a wall in reach, facing West. Each case presses (or holds) z, lets steps go by,
    // and then maybe presses again.
    struct Case {
        bool held;
        int framesBetween;
        bool pressAgain;
        bool thrown;
        const char* what;
    } cases[] = {
        {false, 0, false, false, "one press: kept"},
        {false, PresentLocation::SecondPressFrames - 1, true, true, "a second press soon: thrown"},
        {false, PresentLocation::SecondPressFrames + 1, true, false,
         "a second press much later only readies it again"},
        {true, PresentLocation::HoldToThrowFrames - 1, false, false, "held a moment: kept"},
        {true, PresentLocation::HoldToThrowFrames, false, true, "held: thrown"},
    };
    for (const Case& c : cases) {
        Ward ward;
        Item* cord = take(*ward, "Cord", 0);
        standAt(ward.player(), 141, 700, Direction::West);
        ward->keyDown(GameKey::Z);
        if (!c.held)
            ward->keyUp(GameKey::Z);
        for (int frame = 0; frame < c.framesBetween; ++frame)
            ward->move();
        ward.player().setPosition(141, 700); // the drugged sway aside
        if (c.pressAgain)
            press(*ward, GameKey::Z);
        EXPECT_EQ(ward.player().getItemZ() == nullptr, c.thrown) << c.what;
        if (c.thrown) {
            EXPECT_EQ(ward->getObjects().back(), cord) << c.what;
        }
    }
}

TEST(PresentLocationInteraction, ThePocketKeyIsLetGoOfOnLeavingTheWard) {
    Ward ward;
    take(*ward, "Cord", 0);
    standAt(ward.player(), 141, 700, Direction::West);
    ward->keyDown(GameKey::Z); // readies the throw, and is still down
    ward->setActive(false);
    ward->setActive(true);
    for (int frame = 0; frame < 2 * PresentLocation::SecondPressFrames; ++frame)
        ward->move();
    ward.player().setPosition(141, 700);
    press(*ward, GameKey::Z);
    EXPECT_NE(ward.player().getItemZ(), nullptr) << "a fresh first press after coming back";
}

TEST(PresentLocationInteraction, AFiredInteractionUsesTheItemUpEvenWithoutAReply) {
    Ward ward;
    take(*ward, "Pills", 2);
    std::size_t pills = allOf<Item>(*ward).size();
    standAt(ward.player(), 1040, 460, Direction::East); // facing the coffee machine
    press(*ward, GameKey::C);
    EXPECT_EQ(ward.player().getItemC(), nullptr);
    EXPECT_TRUE(ward->getText().empty());
    EXPECT_EQ(allOf<Item>(*ward).size(), pills); // not thrown back either
    // The word did reach the machine.
    EXPECT_EQ(ward->message("*GetCoffee"), "Poison");
}

TEST(PresentLocationInteraction, AnItemNothingHereTakesStaysInHand) {
    Ward ward;
    Item* cord = take(*ward, "Cord", 1);
    standAt(ward.player(), 1040, 460, Direction::East);
    press(*ward, GameKey::Space);
    std::string prices = ward->getText();
    ASSERT_EQ(prices.rfind("Coffee Machine:", 0), 0u);

    press(*ward, GameKey::X);
    EXPECT_EQ(ward.player().getItemX(), cord);
    EXPECT_EQ(indexOf(*ward, cord), -1);
    EXPECT_EQ(ward->getText(), prices);
    EXPECT_EQ(ward->message("*GetCoffee"), "");
}

TEST(PresentLocationInteraction, ItemsWorkOnPatientsAndTheirAnswerStays) {
    Ward ward;
    parkPatients(*ward);
    Patient* patient = firstOf<Patient>(*ward);
    patient->setPosition(600, 300);
    take(*ward, "Pills", 0);
    standAt(ward.player(), 600, 420, Direction::North);
    press(*ward, GameKey::Z);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
    // The patient now talks from its "Pill" key.
    press(*ward, GameKey::Space);
    EXPECT_EQ(ward->getText(),
              patient->getSpeakerName() + "\n  " + patient->getSpeakerName() + " pill");
}
