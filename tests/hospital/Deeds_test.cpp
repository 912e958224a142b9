// Every deed in the ward is answered: the caption it asks for and the sound it makes, and the
// item uses that would do nothing now are refused with the item kept.

#include "WardFixture.h"

#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/TwoNurses.h"

#include <gtest/gtest.h>

using namespace ward;

namespace {

void faceDoctorDoor(PresentPlayer& player) {
    standAt(player, 1070, 300, Direction::East);
}
// The open door is a strip along the top of the doorway, reached from below.
void faceOpenDoctorDoor(PresentPlayer& player) {
    standAt(player, 1090, 310, Direction::North);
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
void faceCupboard(PresentPlayer& player) {
    standAt(player, 1070, 600, Direction::East);
}
void faceComputer(PresentPlayer& player) {
    standAt(player, 650, 500, Direction::South);
}
void faceNothing(PresentPlayer& player) {
    standAt(player, 640, 300, Direction::North);
}

// Takes the item into slot z and uses it on what the player then faces.
void use(Ward& ward, const std::string& itemName, void (*faceTarget)(PresentPlayer&)) {
    ASSERT_NE(take(*ward, itemName, 0), nullptr) << itemName;
    captionsSaid();
    soundsMade();
    faceTarget(ward.player());
    ward->useItem(0);
}

void killNurses(Ward& ward) {
    for (Nurse* nurse : allOf<Nurse>(*ward))
        nurse->message("Kill");
}

} // namespace

TEST(Deeds, EachDeedIsCaptionedAndSounded) {
    using S = SoundEffect;
    struct Case {
        const char* what;
        void (*before)(Ward&); // what the ward has come to first; may be null
        const char* item;
        void (*faceTarget)(PresentPlayer&);
        std::vector<std::string> captions;
        std::vector<SoundEffect> sounds;
        bool kept; // the item is still in the pocket afterwards
    };
    const Case cases[] = {
        {"thrown at nothing", nullptr, "Key", faceNothing, {"Throw (Key)"}, {S::Throw}, false},
        {"no use on the television", nullptr, "Note", faceTV, {"NoUse (Note)"}, {S::Refused}, true},
        {"the grate taped, the door not barred",
         nullptr,
         "Tape",
         faceGrate,
         {"Seal DoctorGrate (Tape)", "OfficeDoorUnbarred"},
         {S::Use, S::Done},
         false},
        // The reach finds the office door rather than the grate: the caption says what
        // happened, and what is still open.
        {"the tape on the office door",
         nullptr,
         "Tape",
         faceDoctorDoor,
         {"Bar DoctorDoor (Tape)", "OfficeGrateOpen"},
         {S::Use, S::Done},
         false},
        {"the office door open",
         [](Ward& w) {
             faceDoctorDoor(w.player());
             w->interact();
         },
         "Cord",
         faceOpenDoctorDoor,
         {"Bar DoctorDoor: open (Cord)"},
         {S::Refused},
         true},
        {"the office door barred already",
         [](Ward& w) { use(w, "Tape", faceDoctorDoor); },
         "Cord",
         faceDoctorDoor,
         {"Bar DoctorDoor: barred (Cord)"},
         {S::Refused},
         true},
        {"the television on",
         nullptr,
         "Cord",
         faceTV,
         {"PlugIn TV (Cord)", "TVOn", "PairComesOut", "DoctorComesOut"},
         {S::Use, S::TvOn, S::DoorsOpen},
         false},
        {"the television with the doctor barred in",
         [](Ward& w) { use(w, "Tape", faceDoctorDoor); },
         "Cord",
         faceTV,
         {"PlugIn TV (Cord)", "TVOn", "PairComesOut", "DoctorKnocks"},
         {S::Use, S::TvOn, S::DoorsOpen},
         false},
        {"the television with the pair dead",
         [](Ward& w) { firstOf<TwoNurses>(*w)->message("Kill"); },
         "Cord",
         faceTV,
         {"PlugIn TV (Cord)", "TVOn", "DoctorComesOut"},
         {S::Use, S::TvOn, S::DoorsOpen},
         false},
        {"the coffee poisoned",
         nullptr,
         "Pills",
         faceCoffeeMachine,
         {"Poison CoffeeMachine (Pills)"},
         {S::Use},
         false},
        {"the coffee poisoned while the nurses walk to it",
         [](Ward& w) { w->teaBreak(); },
         "Pills",
         faceCoffeeMachine,
         {"Poison CoffeeMachine (Pills)"},
         {S::Use},
         false},
        {"the coffee after the tea break",
         [](Ward& w) {
             w->teaBreak();
             killNurses(w);
         },
         "Pills",
         faceCoffeeMachine,
         {"Poison CoffeeMachine: too late (Pills)"},
         {S::Refused},
         true},
        {"logged in", nullptr, "Note", faceComputer, {"LogIn Computer (Note)"}, {S::Use}, false},
        // Done already, by another item of the kind: this one is kept for what else it does.
        {"logged in already",
         [](Ward& w) { named(*w, "Computer")->message("LogIn"); },
         "Note",
         faceComputer,
         {"LogIn Computer: logged in (Note)"},
         {S::Refused},
         true},
        {"the cupboard unlocked",
         nullptr,
         "Key",
         faceCupboard,
         {"Unlock CupboardDoor (Key)"},
         {S::Use, S::DoorsOpen},
         false},
        {"the cupboard unlocked already",
         [](Ward& w) {
             named(*w, "CupboardDoor")->message("Unlock");
             named(*w, "CupboardDoor")->message("Interact"); // shut again
         },
         "Key",
         faceCupboard,
         {"Unlock CupboardDoor: unlocked (Key)"},
         {S::Refused},
         true},
        {"the television on already",
         [](Ward& w) { named(*w, "TV")->message("PlugIn"); },
         "Cord",
         faceTV,
         {"PlugIn TV: on (Cord)"},
         {S::Refused},
         true},
        {"the empty socket poked",
         nullptr,
         "Key",
         faceSocket,
         {"Poke Socket (Key)", "QuorlinDead"},
         {S::Use, S::Death},
         false},
    };
    for (const Case& c : cases) {
        Ward ward;
        parkPatients(*ward);
        parkNurses(*ward);
        if (c.before)
            c.before(ward);
        use(ward, c.item, c.faceTarget);
        EXPECT_EQ(captionsSaid(), c.captions) << c.what;
        EXPECT_EQ(soundsMade(), c.sounds) << c.what;
        EXPECT_EQ(ward.player().getItemZ() != nullptr, c.kept) << c.what;
    }
}

TEST(Deeds, PickingUpNamesTheItem) {
    Ward ward;
    ASSERT_NE(take(*ward, "Tape", 1), nullptr);
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"Pickup (Tape)"});
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::Pickup});
    // Nothing in reach: nothing said.
    standAt(ward.player(), 640, 300, Direction::North);
    ward->pickupItem(0);
    EXPECT_TRUE(captionsSaid().empty());
    EXPECT_TRUE(soundsMade().empty());
}

TEST(Deeds, APocketKeyAtNothingSaysASecondPressThrows) {
    Ward ward;
    parkPatients(*ward);
    parkNurses(*ward);
    ASSERT_NE(take(*ward, "Key", 0), nullptr);
    faceNothing(ward.player());
    captionsSaid();
    soundsMade();
    press(*ward, GameKey::Z);
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"ThrowArmed (Key)"});
    EXPECT_TRUE(soundsMade().empty());
    EXPECT_NE(ward.player().getItemZ(), nullptr) << "kept until the second press";
    press(*ward, GameKey::Z);
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"Throw (Key)"});
    EXPECT_EQ(ward.player().getItemZ(), nullptr);
}

TEST(Deeds, TheOfficeTrapSaysWhetherTheDoctorWasInside) {
    {
        Ward ward;
        parkPatients(*ward);
        use(ward, "Tape", faceGrate);
        use(ward, "Cord", faceDoctorDoor);
        EXPECT_EQ(captionsSaid(), (std::vector<std::string>{"Bar DoctorDoor (Cord)", "OfficeSealed",
                                                            "KillDoctor"}));
        EXPECT_EQ(soundsMade(), (std::vector<SoundEffect>{SoundEffect::Use, SoundEffect::Done,
                                                          SoundEffect::Death}));
    }
    {
        Ward ward;
        parkPatients(*ward);
        firstOf<Doctor>(*ward)->setPosition(700, 400);
        use(ward, "Tape", faceGrate);
        use(ward, "Cord", faceDoctorDoor);
        EXPECT_EQ(captionsSaid(),
                  (std::vector<std::string>{"Bar DoctorDoor (Cord)", "OfficeEmpty"}));
        EXPECT_FALSE(firstOf<Doctor>(*ward)->isDead());
    }
}

TEST(Deeds, TheRecordsAndTheDoorsAnswerSpace) {
    Ward ward;
    parkPatients(*ward);
    use(ward, "Note", faceComputer);
    captionsSaid();
    soundsMade();
    faceComputer(ward.player());
    ward->interact();
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"RecordsUpdated"});
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::Done});

    workBigDoors(*ward);
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"BigDoorsOpen"});
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::DoorsOpen});
    // Shutting them again is heard as nothing.
    workBigDoors(*ward);
    EXPECT_TRUE(captionsSaid().empty());
    EXPECT_TRUE(soundsMade().empty());
}

TEST(Deeds, BeingSeenIsExplainedOnceAndHeardEachTime) {
    Ward ward;
    parkPatients(*ward);
    parkNurses(*ward);
    ward->setActive(true);
    Nurse* nurse = firstOf<Nurse>(*ward);
    nurse->setPosition(600, 300);
    const Box sight = PresentLocation::getSightBox(*nurse);
    ward.player().setPosition(sight.x + sight.width / 2, sight.y + sight.height / 2);
    captionsSaid();
    ward->checkPlayerWasSeen();
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"Spotted"});
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::Spotted});
    // Still seen while alerted: no new alarm.
    ward->checkPlayerWasSeen();
    EXPECT_TRUE(soundsMade().empty());
    nurse->message("UnAlert");
    ward->checkPlayerWasSeen();
    EXPECT_TRUE(captionsSaid().empty());
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::Spotted});

    // With the player in the future, the staff may still find the empty bed: not heard there.
    ward->setActive(false);
    nurse->message("UnAlert");
    ward->checkPlayerWasSeen();
    EXPECT_TRUE(nurse->isAlerted());
    EXPECT_TRUE(soundsMade().empty());
}

TEST(Deeds, TheNeedleAndTheDeathsAreToldOnce) {
    Ward ward;
    // The doctor's two doses in one step are one needle.
    ward.player().message("Drug");
    ward.player().message("Drug");
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"Needle"});
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::Needle});

    const std::vector<Nurse*> nurses = allOf<Nurse>(*ward);
    nurses[0]->message("Kill");
    nurses[0]->message("Kill");
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"KillNurse"});
    EXPECT_EQ(soundsMade(), std::vector<SoundEffect>{SoundEffect::Death});
    firstOf<TwoNurses>(*ward)->message("Kill");
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"KillTwoNurses"});
    ward.player().message("Kill");
    ward.player().message("Kill");
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"QuorlinDead"});
}

TEST(Deeds, TheTeaBreakIsAnnouncedAheadOfItsCue) {
    const int ahead = PresentLocation::TeaBreakWarningSteps;
    Ward ward;
    parkPatients(*ward);
    ward->expectTeaBreak(ahead + 3);
    captionsSaid();
    for (int step = 0; step < 2; ++step)
        ward->move();
    EXPECT_TRUE(captionsSaid().empty());
    ward->move();
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"TeaBreakSoon"});
    for (int step = 0; step < 10; ++step)
        ward->move();
    EXPECT_TRUE(captionsSaid().empty()) << "said once";

    ward->teaBreak();
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"TeaBreak"});

    // Due sooner than the warning: said on the next step. None due, or the break already
    // come: nothing.
    Ward soon;
    parkPatients(*soon);
    soon->expectTeaBreak(5);
    soon->move();
    EXPECT_EQ(captionsSaid(), std::vector<std::string>{"TeaBreakSoon"});
    soon->teaBreak();
    captionsSaid();
    soon->expectTeaBreak(ahead + 1);
    soon->expectTeaBreak(-1);
    for (int step = 0; step < 3; ++step)
        soon->move();
    EXPECT_TRUE(captionsSaid().empty());
}
