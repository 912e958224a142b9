#include "hospital/Patient.h"

#include "platform/Random.h"

#include "RandomDraws.h"
#include "RecordingDrawer.h"
#include "TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

TEST(Patient, TalksFromTheTextOfItsCurrentKey) {
    TempDir dir;
    std::string file = dir.write("patients/Old Tom.txt", "1\nT1\n2\nT2\n1\nlater one\n");
    Patient patient(0, 0, file);
    EXPECT_EQ(patient.getSpeakerName(), "Old Tom");
    // No colon after the speaker's name.
    EXPECT_EQ(patient.message("Interact"), "Old Tom\n  T1");
    EXPECT_EQ(patient.message("Interact"), "Old Tom\n  T1");
    EXPECT_EQ(patient.message("3"), ""); // no such key: unchanged
    EXPECT_EQ(patient.getDialogueKey(), "1");
    EXPECT_EQ(patient.message("Interact"), "Old Tom\n  T1");
    EXPECT_EQ(patient.message("2"), "");
    EXPECT_EQ(patient.message("Interact"), "Old Tom\n  T2");
    EXPECT_EQ(patient.message("Poison"), "");
    EXPECT_EQ(patient.message("Interact"), "Old Tom\n  T2");
    EXPECT_EQ(patient.message("1"), "");
    EXPECT_EQ(patient.message("Interact"), "Old Tom\n  T1"); // the first pair of key 1
}

TEST(Patient, WithoutDialogueSaysOnlyItsName) {
    TempDir dir;
    Patient missing(0, 0, dir.file("patients/Quiet Ann.txt"));
    EXPECT_EQ(missing.message("Interact"), "Quiet Ann\n  ");
    EXPECT_EQ(missing.message("1"), "");
    EXPECT_EQ(missing.message("Interact"), "Quiet Ann\n  ");

    // A file without a key "1" speaks an empty text until one of its keys arrives.
    Patient later(0, 0, dir.write("patients/Jo.txt", "2\nhello"));
    EXPECT_EQ(later.message("Interact"), "Jo\n  ");
    later.message("2");
    EXPECT_EQ(later.message("Interact"), "Jo\n  hello");
}

TEST(Patient, WordsItHandlesItselfAreNeverKeys) {
    TempDir dir;
    Patient patient(0, 0, dir.write("p/Ed.txt", "1\none\nDrug\ndrugged\nInteract\nhuh"));
    patient.message("Drug");
    patient.message("Interact");
    EXPECT_EQ(patient.getDialogueKey(), "1");
    EXPECT_EQ(patient.message("Interact"), "Ed\n  one");
}

TEST(Patient, ConstructionDrawsDrugLevelThenLook) {
    for (int32_t seed : {0, 17, 12345, -99}) {
        std::vector<float> u = drawsAfter(seed, 2);
        Patient patient(306, 246, "none/Ann.txt");
        EXPECT_FLOAT_EQ(patient.getDrugLevel(), 0.1f + 0.9f * u[0]) << seed;
        EXPECT_EQ(patient.getImageIndex(), int(u[1] * 2.99f)) << seed;
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 2);
        EXPECT_EQ(patient.getX(), 306.0f);
        EXPECT_EQ(patient.getY(), 246.0f);
        EXPECT_EQ(patient.getWidth(), 64.0f);
        EXPECT_EQ(patient.getHeight(), 69.0f);
        EXPECT_FALSE(patient.isStatic());
        EXPECT_EQ(patient.getName(), "Patient");
        EXPECT_EQ(patient.getDialogueKey(), "1");
    }
}

TEST(Patient, DrugRaisesTheLevelUpToOne) {
    Random::getGlobal().setCounter(0);
    Patient patient(0, 0, "none/Ann.txt");
    float start = patient.getDrugLevel();
    EXPECT_EQ(patient.message("Drug"), "");
    EXPECT_FLOAT_EQ(patient.getDrugLevel(), start + 0.1f);
    for (int i = 0; i < 9; ++i)
        patient.message("Drug");
    EXPECT_EQ(patient.getDrugLevel(), 1.0f);
    patient.message("Drug");
    EXPECT_EQ(patient.getDrugLevel(), 1.0f);
}

TEST(Patient, TremblesWithItsDrugLevelXFirst) {
    Random::getGlobal().setCounter(40);
    Patient patient(500, 300, "none/Ann.txt");
    for (int i = 0; i < 12; ++i)
        patient.message("Drug"); // level 1: up to 4 units a frame
    for (int frame = 0; frame < 3; ++frame) {
        int32_t counter = Random::getGlobal().getCounter();
        std::vector<float> u = drawsAfter(counter, 2);
        float x = patient.getX(), y = patient.getY();
        patient.move(nullptr);
        EXPECT_FLOAT_EQ(patient.getX(), x + (8 * u[0] - 4));
        EXPECT_FLOAT_EQ(patient.getY(), y + (8 * u[1] - 4));
        EXPECT_LE(std::abs(patient.getX() - x), 4.0f);
    }

    // A lightly drugged patient moves a tenth as far for the same draws.
    Random::getGlobal().setCounter(0);
    std::vector<float> look = drawsAfter(0, 4);
    float level = 0.1f + 0.9f * look[0];
    Patient light(100, 100, "none/Ann.txt");
    light.move(nullptr);
    EXPECT_FLOAT_EQ(light.getX(), 100 + (8 * look[2] - 4) * level);
    EXPECT_FLOAT_EQ(light.getY(), 100 + (8 * look[3] - 4) * level);
}

TEST(Patient, SharesThreeLooksAndDrawsAboveItsBox) {
    RecordingDrawer drawer;
    Random::getGlobal().setCounter(0);
    std::vector<std::unique_ptr<Patient>> patients;
    for (int i = 0; i < 6; ++i)
        patients.emplace_back(new Patient(100.0f * i, 300, "none/Ann.txt"));
    for (const std::unique_ptr<Patient>& patient : patients)
        patient->loadTextures(&drawer);
    // The later patients get the first one's textures: the drawer makes each look once.
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].args, (std::vector<float>{74, 128}));
    EXPECT_EQ(loads[1].args, (std::vector<float>{71, 128}));
    EXPECT_EQ(loads[2].args, (std::vector<float>{68, 128}));
    EXPECT_EQ(loads[0].handle, 1u);
    EXPECT_EQ(loads[1].handle, 2u);
    EXPECT_EQ(loads[2].handle, 3u);

    for (const std::unique_ptr<Patient>& patient : patients) {
        drawer.clear();
        patient->draw(&drawer);
        ASSERT_EQ(drawer.calls.size(), 1u);
        EXPECT_EQ(patient->getImage(), loads[patient->getImageIndex()].handle);
        EXPECT_EQ(drawer.calls[0].handle, patient->getImage());
        EXPECT_EQ(drawer.calls[0].args,
                  (std::vector<float>{patient->getX(), 241, 1, 1, 1, 1, 1, 1}));
        patient->setPosition(7, 8);
        EXPECT_EQ(patient->getX(), 7.0f);
        EXPECT_EQ(patient->getY(), 8.0f);
    }
}

TEST(Patient, KeepsTheTexturesOfItsOwnDrawer) {
    // Two wards on two drawers: loading the second must not change what the first one draws.
    RecordingDrawer first;
    RecordingDrawer second;
    second.nextHandle = 100;
    Random::getGlobal().setCounter(0);
    Patient inFirst(100, 300, "none/Ann.txt");
    Patient inSecond(200, 300, "none/Ann.txt");
    inFirst.loadTextures(&first);
    inSecond.loadTextures(&second);

    inFirst.draw(&first);
    inSecond.draw(&second);
    ASSERT_EQ(first.callsOf("drawImage").size(), 1u);
    ASSERT_EQ(second.callsOf("drawImage").size(), 1u);
    EXPECT_EQ(first.callsOf("drawImage")[0].handle,
              first.callsOf("loadImage").at(inFirst.getImageIndex()).handle);
    EXPECT_EQ(second.callsOf("drawImage")[0].handle,
              second.callsOf("loadImage").at(inSecond.getImageIndex()).handle);
}

TEST(Patient, MarksALineNotHeardThisVisit) {
    TempDir dir;
    Patient patient(0, 0, dir.write("patients/Wren.txt", "1\nfirst\n2\nsecond\n3\n\nPill\nthanks"));
    EXPECT_FALSE(patient.hasUnheardLine()) << "nothing before the first visit";
    struct Step {
        const char* word;
        bool unheard;
        const char* why;
    };
    const Step steps[] = {
        {"1", true, "the first visit"},
        {"Interact", false, "heard"},
        {"1", true, "a visit again: not yet heard on this one"},
        {"Interact", false, "heard"},
        {"Drug", false, "drugging says nothing new"},
        {"Pill", true, "an item's word brings a new line"},
        {"Interact", false, "heard"},
        {"2", true, "the next visit"},
        {"Interact", false, "heard"},
        {"Poison", false, "not a key"},
        {"5", true, "no line of its own: the last one, not heard this visit"},
        {"Interact", false, "heard"},
        {"3", false, "a visit whose line is empty has nothing to say"},
    };
    for (const Step& step : steps) {
        patient.message(step.word);
        EXPECT_EQ(patient.hasUnheardLine(), step.unheard) << step.word << ": " << step.why;
    }

    // The mark stands beside the head, clear of the reach mark over its middle.
    RecordingDrawer drawer;
    patient.message("2");
    patient.setPosition(100, 300);
    patient.draw(&drawer);
    std::vector<RecordingDrawer::Call> marks = drawer.callsOf("fillRect");
    ASSERT_FALSE(marks.empty());
    for (const RecordingDrawer::Call& mark : marks) {
        EXPECT_GE(mark.args[0], 100 + 64 - 6) << "right of the head's middle";
        EXPECT_LE(mark.args[1] + mark.args[3], 300 - 59) << "above the head";
    }
    drawer.clear();
    patient.message("Interact");
    patient.draw(&drawer);
    EXPECT_TRUE(drawer.callsOf("fillRect").empty());
}
