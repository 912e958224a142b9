// A visit to the ward built from the game's own data folder, played as a player would: keys for
// every act, frames in between, and the ward left to run while its staff walk about.

#include "WardFixture.h"

#include "hospital/Doctor.h"
#include "hospital/Patient.h"
#include "hospital/TwoNurses.h"
#include "world/DialogueFile.h"

#include <gtest/gtest.h>

using namespace ward;

namespace {

bool holds(const PresentLocation& location, const std::string& name) {
    return named(location, name) != nullptr;
}

// The first seed from 1 whose ward has the items the script needs.
int32_t seedWith(const std::vector<std::string>& names) {
    for (int32_t seed = 1; seed < 1000; ++seed) {
        auto location = build(seed);
        bool all = true;
        for (const std::string& name : names)
            all = all && holds(*location, name);
        if (all)
            return seed;
    }
    return 0;
}

struct RealWard {
    explicit RealWard(const std::vector<std::string>& needs)
        : data("QUORLINSWAR_DATA", (std::string(QW_SOURCE_DIR) + "/data").c_str()),
          seed(seedWith(needs)), location(build(seed)) {
        location->loadTextures(&drawer);
    }

    // One frame as the playing state runs it.
    void frame() {
        location->move();
        location->setAmpEnv(0.5f);
        drawer.clear();
        location->draw(&drawer);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void tap(GameKey sym) {
        press(*location, sym);
        frame();
    }
    PresentPlayer& player() { return *location->getPlayer(); }

    ScopedEnv data;
    int32_t seed;
    std::unique_ptr<PresentLocation> location;
    RecordingDrawer drawer;
};

std::string lineOf(const Patient& patient, const std::string& key) {
    std::map<std::string, std::string> dialogue;
    DialogueFile::read(FilePath(std::string(QW_SOURCE_DIR) + "/data/patients/" +
                                patient.getSpeakerName() + ".txt"),
                       dialogue);
    return patient.getSpeakerName() + "\n  " + dialogue[key];
}

// Below a patient, facing up at it.
void standBelow(PresentPlayer& player, const GameObject& patient) {
    standAt(player, patient.getX(), patient.getY() + 75, Direction::North);
}

} // namespace

TEST(PresentLocationScript, AVisitWithTheRealData) {
    resetObjectives();
    RealWard ward({"Plasters", "Cord"});
    ASSERT_NE(ward.seed, 0) << "no ward with plasters and a cord in the first thousand seeds";
    PresentLocation& location = *ward.location;
    location.setActive(true);
    ward.frames(3);

    // Talk to a patient: the line of the first visit, until space.
    Patient* patient = firstOf<Patient>(location);
    standBelow(ward.player(), *patient);
    ward.tap(GameKey::Space);
    EXPECT_EQ(location.getText(), lineOf(*patient, "1"));
    ward.frames(10);
    EXPECT_EQ(location.getText(), lineOf(*patient, "1"));
    ward.tap(GameKey::Space);
    EXPECT_TRUE(location.getText().empty());

    // Pick up plasters from the floor and give them to the patient.
    Item* plasters = item(location, "Plasters");
    standAt(ward.player(), plasters->getX() - 8, plasters->getY() + 54, Direction::North);
    ward.tap(GameKey::Z);
    ASSERT_NE(ward.player().getItemZ(), nullptr);
    EXPECT_EQ(ward.player().getItemZ()->getName(), "Plasters");
    standBelow(ward.player(), *patient);
    ward.tap(GameKey::Z);
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
    ward.tap(GameKey::Space);
    EXPECT_EQ(location.getText(), lineOf(*patient, "Plaster"));
    ward.tap(GameKey::Space);

    // Open the big doors.
    standAt(ward.player(), 150, 357, Direction::West);
    ward.tap(GameKey::Space);
    EXPECT_TRUE(location.areBigDoorsOpen());
    EXPECT_TRUE(location.getText().empty());

    // Take the cord and plug the television in: the doctor and the pair come out for it.
    Item* cord = item(location, "Cord");
    standAt(ward.player(), cord->getX(), cord->getY() + 80, Direction::North);
    ward.tap(GameKey::X);
    ASSERT_EQ(ward.player().getItemX(), cord);
    standAt(ward.player(), 170, 330, Direction::North);
    ward.tap(GameKey::X);
    EXPECT_EQ(ward.player().getItemX(), nullptr);
    EXPECT_TRUE(location.isDoctorDoorOpen());
    Doctor* doctor = firstOf<Doctor>(location);
    TwoNurses* pair = firstOf<TwoNurses>(location);
    EXPECT_TRUE(doctor->isGoingToTV());
    EXPECT_TRUE(pair->isWatchingTV());

    // Out of their way until the pair has left the doorway (walking straight at the set, they
    // may stick on the way), then from the doorway out and away.
    standAt(ward.player(), 640, 400, Direction::West);
    for (int n = 0; n < 300 && pair->getX() < 140.0f; ++n)
        ward.frame();
    ASSERT_GE(pair->getX(), 140.0f);
    standAt(ward.player(), 70, 420, Direction::West);
    location.keyDown(GameKey::Left);
    for (int n = 0; n < 600 && !location.hasEscaped(); ++n)
        ward.frame();
    location.keyUp(GameKey::Left);
    EXPECT_TRUE(location.hasEscaped());
    EXPECT_TRUE(achieved("Escape"));
    EXPECT_LT(ward.player().getX(), -84.0f);

    // The ward goes on: the doctor switches the set off and goes back to the office, which
    // shuts behind the doctor.
    for (int n = 0; n < 3000 && (doctor->isGoingToTV() || doctor->isReturning()); ++n)
        ward.frame();
    EXPECT_FALSE(doctor->isGoingToTV());
    EXPECT_FALSE(doctor->isReturning());
    EXPECT_GT(doctor->getX(), 1169.0f);
    EXPECT_FALSE(location.isDoctorDoorOpen());
    EXPECT_TRUE(location.isHidden(*doctor));
    EXPECT_FALSE(pair->isWatchingTV());

    // Back from the future, the patient speaks the second visit's line.
    location.setActive(false);
    location.setActive(true);
    EXPECT_EQ(location.getVisitCount(), 2);
    EXPECT_EQ(patient->getDialogueKey(), "2");
    resetObjectives();
}
