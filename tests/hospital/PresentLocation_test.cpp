// Building the ward, its layout, and entering and leaving it.

#include "WardFixture.h"

#include "hospital/Bed.h"
#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/Patient.h"
#include "hospital/TwoNurses.h"
#include "platform/FatalError.h"
#include "world/Authority.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <utility>

using namespace ward;

namespace {

using Placed = std::tuple<std::string, float, float>;

std::vector<Placed> layoutOf(const PresentLocation& location) {
    std::vector<Placed> placed;
    for (GameObject* object : location.getObjects()) {
        std::string name = object->getName();
        if (Patient* patient = dynamic_cast<Patient*>(object))
            name += ":" + patient->getSpeakerName();
        placed.emplace_back(name, object->getX(), object->getY());
    }
    return placed;
}

const float PatientSpots[10][2] = {{270, 167}, {306, 246}, {207, 435}, {457, 167}, {555, 284},
                                   {681, 305}, {700, 167}, {890, 388}, {965, 185}, {1066, 167}};
const float NurseSpots[6][2] = {{387, 721}, {892, 721}, {1008, 511},
                                {391, 492}, {153, 525}, {1079, 289}};

int spotIndex(const float (*spots)[2], int count, float x, float y) {
    for (int i = 0; i < count; ++i)
        if (spots[i][0] == x && spots[i][1] == y)
            return i;
    return -1;
}

} // namespace

TEST(PresentLocation, SameSeedBuildsTheSameWard) {
    DataFolder data;
    std::set<std::vector<Placed>> distinct;
    for (int32_t seed : {1, 99, 123456, -7}) {
        std::vector<Placed> first = layoutOf(*build(seed));
        EXPECT_EQ(layoutOf(*build(seed)), first) << seed;
        distinct.insert(first);
    }
    // The seed does decide something.
    EXPECT_GT(distinct.size(), 1u);
}

TEST(PresentLocation, BuildsPlayerWallsFixturesThenTheCast) {
    DataFolder data;
    auto location = build(3);
    const std::vector<GameObject*>& objects = location->getObjects();
    ASSERT_GE(objects.size(), 27u);
    EXPECT_EQ(objects[0], location->getPlayer());
    EXPECT_EQ(objects[0]->getX(), 640.0f);
    EXPECT_EQ(objects[0]->getY(), 400.0f);

    const float walls[7][4] = {{0, 0, 1280, 166},     {0, 166, 140, 158},   {0, 537, 140, 366},
                               {1146, 676, 140, 124}, {1221, 541, 59, 135}, {0, 800, 1280, 64},
                               {1280, 0, 64, 800}};
    for (int w = 0; w < 7; ++w) {
        const GameObject* wall = objects[1 + w];
        EXPECT_EQ(wall->getName(), "Wall");
        EXPECT_EQ(Box::of(*wall).x, walls[w][0]) << w;
        EXPECT_EQ(Box::of(*wall).y, walls[w][1]) << w;
        EXPECT_EQ(Box::of(*wall).width, walls[w][2]) << w;
        EXPECT_EQ(Box::of(*wall).height, walls[w][3]) << w;
    }
    // Then the ten beds, invisible obstacles like the walls.
    for (int b = 0; b < 10; ++b) {
        EXPECT_NE(dynamic_cast<const Bed*>(objects[8 + b]), nullptr) << b;
        EXPECT_EQ(objects[8 + b]->getName(), "Wall") << b;
    }
    const char* fixtures[] = {"BigDoors",   "CoffeeMachine", "CupboardDoor",
                              "DoctorDoor", "DoctorGrate",   "NursesStation",
                              "TV",         "Socket",        "Computer"};
    for (int f = 0; f < 9; ++f)
        EXPECT_EQ(objects[18 + f]->getName(), fixtures[f]);

    // Then the items (eleven: five of them copies of the Pills), six patients, the two
    // nurses, the doctor and the pair, in that order.
    std::vector<std::string> rest;
    for (std::size_t n = 27; n < objects.size(); ++n)
        rest.push_back(dynamic_cast<Item*>(objects[n]) ? "Item" : objects[n]->getName());
    std::vector<std::string> expected(11, "Item");
    expected.insert(expected.end(), 6, "Patient");
    expected.insert(expected.end(), {"Nurse", "Nurse", "Doctor", "TwoNurses"});
    EXPECT_EQ(rest, expected);

    const std::vector<Authority*>& watchers = location->getAuthorities();
    std::vector<Nurse*> nurses = allOf<Nurse>(*location);
    ASSERT_EQ(watchers.size(), 4u);
    ASSERT_EQ(nurses.size(), 2u);
    EXPECT_EQ(watchers[0], nurses[0]);
    EXPECT_EQ(watchers[1], nurses[1]);
    EXPECT_EQ(watchers[2], firstOf<Doctor>(*location));
    EXPECT_EQ(watchers[3], firstOf<TwoNurses>(*location));
    EXPECT_EQ(watchers[2]->getX(), 1216.0f);
    EXPECT_EQ(watchers[2]->getY(), 290.0f);
    EXPECT_EQ(watchers[3]->getX(), 11.0f);
    EXPECT_EQ(watchers[3]->getY(), 400.0f);

    EXPECT_EQ(location->getVisitCount(), 0);
    EXPECT_FALSE(location->isActive());
    EXPECT_FALSE(location->areBigDoorsOpen() || location->isDoctorDoorOpen() ||
                 location->isCupboardDoorOpen() || location->isGrateTaped() ||
                 location->isDoctorDoorBarred() || location->hasEscaped());
}

TEST(PresentLocation, PatientsAndNursesTakeDistinctSpotsAndFiles) {
    DataFolder data;
    for (int32_t seed = 0; seed < 40; ++seed) {
        auto location = build(seed * 7919);
        std::vector<Patient*> patients = allOf<Patient>(*location);
        ASSERT_EQ(patients.size(), 6u);
        std::set<int> spots;
        std::set<std::string> speakers;
        for (Patient* patient : patients) {
            int spot = spotIndex(PatientSpots, 10, patient->getX(), patient->getY());
            EXPECT_GE(spot, 0) << seed;
            spots.insert(spot);
            speakers.insert(patient->getSpeakerName());
        }
        EXPECT_EQ(spots.size(), 6u) << seed;
        EXPECT_EQ(speakers.size(), 6u) << seed;

        std::vector<Nurse*> nurses = allOf<Nurse>(*location);
        ASSERT_EQ(nurses.size(), 2u);
        int a = spotIndex(NurseSpots, 6, nurses[0]->getX(), nurses[0]->getY());
        int b = spotIndex(NurseSpots, 6, nurses[1]->getX(), nurses[1]->getY());
        EXPECT_GE(a, 0);
        EXPECT_GE(b, 0);
        EXPECT_NE(a, b) << seed;
    }
}

// The spots and files follow from the random draws in the documented order: the item draws
// first, then spot and file, a patient's own two draws, the next spot and file, ...; then the
// nurses' spot, each nurse's own three draws and the next spot from the shortened list.
TEST(PresentLocation, PicksSpotsAndFilesFromTheDrawsInOrder) {
    DataFolder data;
    // Enough seeds that every spot index comes up, the last ones included.
    for (int32_t seed = -300; seed < 300; seed += 7) {
        // The six definitions take 6 picks, one spot each for the cupboard and the station,
        // and ten for the heap of Pills: 18 draws.
        Random& random = Random::getGlobal();
        random.setCounter(seed + 18);
        auto pick = [&](std::size_t n) { return int(random.nextUnit() * float(n) * 0.999999f); };
        std::vector<int> spots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::vector<std::string> files = patientNames();
        std::vector<Placed> expected;
        int i = pick(spots.size());
        int j = pick(files.size());
        for (int n = 0; n < 6; ++n) {
            expected.emplace_back(files[j], PatientSpots[spots[i]][0], PatientSpots[spots[i]][1]);
            random.nextUnit(); // the patient's drug level
            random.nextUnit(); // and look
            spots.erase(spots.begin() + i);
            files.erase(files.begin() + j);
            i = pick(spots.size());
            j = pick(files.size());
        }
        std::vector<int> nurseSpots = {0, 1, 2, 3, 4, 5};
        std::vector<std::pair<float, float>> expectedNurses;
        int k = pick(nurseSpots.size());
        for (int n = 0; n < 2; ++n) {
            expectedNurses.emplace_back(NurseSpots[nurseSpots[k]][0], NurseSpots[nurseSpots[k]][1]);
            for (int d = 0; d < 3; ++d)
                random.nextUnit();
            nurseSpots.erase(nurseSpots.begin() + k);
            k = int(random.nextUnit() * (float(nurseSpots.size()) - 0.5f));
        }
        int32_t end = random.getCounter();
        EXPECT_EQ(end, seed + 53);

        auto location = build(seed);
        EXPECT_EQ(random.getCounter(), end) << "draws used by the construction, seed " << seed;
        std::vector<Placed> actual;
        for (Patient* patient : allOf<Patient>(*location))
            actual.emplace_back(patient->getSpeakerName(), patient->getX(), patient->getY());
        EXPECT_EQ(actual, expected) << seed;
        std::vector<std::pair<float, float>> nurses;
        for (Nurse* nurse : allOf<Nurse>(*location))
            nurses.emplace_back(nurse->getX(), nurse->getY());
        EXPECT_EQ(nurses, expectedNurses) << seed;
    }
}

TEST(PresentLocation, ANameEndingInSLiesAsAHeapOfSix) {
    DataFolder data;
    for (int32_t seed : {2, 31, 4096}) {
        Ward ward(seed);
        const std::vector<GameObject*>& objects = ward->getObjects();
        std::vector<Item*> pills;
        std::size_t firstIndex = 0;
        for (std::size_t n = 0; n < objects.size(); ++n) {
            if (objects[n]->getName() != "Pills")
                continue;
            if (pills.empty())
                firstIndex = n;
            pills.push_back(dynamic_cast<Item*>(objects[n]));
        }
        ASSERT_EQ(pills.size(), 6u);
        // The copies come straight after the first, share its picture and lie within 32 to
        // the right of and below it (the fruit bowl).
        EXPECT_EQ(objects[firstIndex + 5], pills[5]);
        EXPECT_EQ(pills[0]->getX(), 381.0f);
        EXPECT_EQ(pills[0]->getY(), 581.0f);
        // One picture file, decoded and uploaded once for the whole heap.
        EXPECT_EQ(std::count_if(ward.loaded.begin(), ward.loaded.end(),
                                [](const RecordingDrawer::Call& load) {
                                    return load.args == std::vector<float>{33, 10};
                                }),
                  1)
            << seed;
        EXPECT_NE(pills[0]->getImage(), 0u);
        for (Item* copy : pills) {
            EXPECT_EQ(copy->getImageFile(), pills[0]->getImageFile());
            EXPECT_EQ(copy->getImage(), pills[0]->getImage());
            EXPECT_FLOAT_EQ(copy->getWidth(), 33);
            EXPECT_FLOAT_EQ(copy->getHeight(), 8);
            EXPECT_FLOAT_EQ(copy->getDrawOffset(), 2);
            EXPECT_GE(copy->getX(), 381.0f);
            EXPECT_LE(copy->getX(), 381.0f + 32.0f);
            EXPECT_GE(copy->getY(), 581.0f);
            EXPECT_LE(copy->getY(), 581.0f + 32.0f);
        }
        // Every other item lies alone.
        for (const char* single : {"Key", "Tape", "Cord", "Bleach", "Note"})
            EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                                    [&](GameObject* o) { return o->getName() == single; }),
                      1)
                << single;
    }
}

TEST(PresentLocation, TooFewPatientFilesStopTheStart) {
    for (int count : {0, 5}) {
        DataFolder data(count);
        try {
            PresentLocation location;
            FAIL() << "built a ward with " << count << " patient files";
        } catch (const FatalError& error) {
            EXPECT_NE(error.getMessage().find(data.dir.file("patients")), std::string::npos)
                << error.getMessage();
            EXPECT_NE(error.getMessage().find(" " + std::to_string(count) + " "), std::string::npos)
                << error.getMessage();
        }
    }
    DataFolder six(6);
    auto location = build(11);
    EXPECT_EQ(allOf<Patient>(*location).size(), 6u);
}

TEST(PresentLocation, LoadsItsPicturesAndFontThenEveryObjects) {
    DataFolder data;
    auto location = build(4);
    RecordingDrawer drawer;
    location->loadTextures(&drawer);
    ASSERT_EQ(drawer.callsOf("loadFont").size(), 1u);
    EXPECT_EQ(drawer.callsOf("loadFont")[0].text, "Georgia.ttf");
    EXPECT_EQ(drawer.callsOf("loadFont")[0].args, std::vector<float>{32.0f});
    // The six pictures of the ward come first: two halves of the ward and of the grain, the
    // strip and the text box, at their sizes.
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_GT(loads.size(), 6u);
    const float sizes[6][2] = {{640, 800}, {640, 800}, {640, 800},
                               {640, 800}, {210, 64},  {1024, 252}};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(loads[n].args, (std::vector<float>{sizes[n][0], sizes[n][1]})) << n;
    // The items have their boxes now.
    for (Item* item : allOf<Item>(*location))
        EXPECT_GT(item->getWidth(), 0.0f) << item->getName();
}

// ---- Entering and leaving ---------------------------------------------------------------

TEST(PresentLocation, EachVisitIsCountedOnceAndToldToThePatients) {
    Ward ward;
    std::vector<Patient*> patients = allOf<Patient>(*ward);
    for (Patient* patient : patients)
        patient->message("Pill");

    ward->setActive(true);
    EXPECT_TRUE(ward->isActive());
    EXPECT_EQ(ward->getVisitCount(), 1);
    for (Patient* patient : patients)
        EXPECT_EQ(patient->getDialogueKey(), "1");

    // A second activation without leaving changes nothing.
    for (Patient* patient : patients)
        patient->message("Pill");
    ward->setActive(true);
    EXPECT_EQ(ward->getVisitCount(), 1);
    for (Patient* patient : patients)
        EXPECT_EQ(patient->getDialogueKey(), "Pill");

    ward->setActive(false);
    EXPECT_FALSE(ward->isActive());
    ward->setActive(true);
    EXPECT_EQ(ward->getVisitCount(), 2);
    for (Patient* patient : patients)
        EXPECT_EQ(patient->getDialogueKey(), "2");
}

TEST(PresentLocation, LeavingLetsGoOfTheKeysAndHandsOnTheDrugLevel) {
    Ward ward;
    ward->setActive(true);
    // A line on screen from a patient in front of the player.
    Patient* patient = firstOf<Patient>(*ward);
    patient->setPosition(640, 320);
    ward->interact();
    ASSERT_FALSE(ward->getText().empty());

    ward->keyDown(GameKey::Right);
    ward->keyDown(GameKey::Down);
    ward.player().message("Drug");
    ward->setActive(false);
    EXPECT_TRUE(ward->getText().empty());
    EXPECT_FLOAT_EQ(Objectives::getInstance().getDruggedVal(), ward.player().getDrugged());

    // Back in the hospital the player stands, still facing North.
    ward->setActive(true);
    ward.player().move(nullptr);
    EXPECT_EQ(ward.player().getDirection(), Direction::North);
}

TEST(PresentLocation, PatientsEscapeOnlyWithTheStaffDeadAndTheDoorsOpen) {
    resetObjectives();
    Ward ward;
    Objectives& objectives = Objectives::getInstance();
    objectives.objectiveAchieved("KillDoctor");
    objectives.objectiveAchieved("KillNurse");

    // Two of the three dead, doors open: the patients stay.
    workBigDoors(*ward);
    ASSERT_TRUE(ward->areBigDoorsOpen());
    ward->setActive(true);
    EXPECT_EQ(allOf<Patient>(*ward).size(), 6u);
    EXPECT_FALSE(achieved("PatientsEscape"));
    ward->setActive(false);

    // All three dead, doors shut: still there.
    objectives.objectiveAchieved("KillNurse");
    workBigDoors(*ward);
    ASSERT_FALSE(ward->areBigDoorsOpen());
    ward->setActive(true);
    EXPECT_EQ(allOf<Patient>(*ward).size(), 6u);
    EXPECT_FALSE(achieved("PatientsEscape"));
    ward->setActive(false);

    // Doors open: gone while the player was away, and the rest of the ward is untouched.
    std::size_t before = ward->getObjects().size();
    workBigDoors(*ward);
    ward->setActive(true);
    EXPECT_TRUE(allOf<Patient>(*ward).empty());
    EXPECT_EQ(ward->getObjects().size(), before - 6);
    EXPECT_TRUE(achieved("PatientsEscape"));
    EXPECT_EQ(ward->getVisitCount(), 3);

    // The next visit under the same conditions finds nobody and records it again.
    ward->setActive(false);
    resetObjectives();
    objectives.objectiveAchieved("KillDoctor");
    objectives.objectiveAchieved("KillNurse");
    objectives.objectiveAchieved("KillNurse");
    ward->setActive(true);
    EXPECT_TRUE(achieved("PatientsEscape"));
    EXPECT_EQ(ward->getObjects().size(), before - 6);
    resetObjectives();
}
