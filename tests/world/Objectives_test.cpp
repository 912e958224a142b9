/*
 * Checks the record of achieved objectives, which is a sorted collection of names without repeats
 * whose size is the score. Reports go in through objectiveAchieved, and the list and the score are
 * read back from the same collection. The drugged value is a separate number that is only stored
 * and returned.
 */
#include "world/Objectives.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

TEST(Objectives, StartsWithNothingAchieved) {
    Objectives objectives;
    EXPECT_EQ(objectives.getObjectivesScore(), 0);
    EXPECT_TRUE(objectives.getAchievedObjectives().empty());
    EXPECT_EQ(objectives.getDruggedVal(), 0.0f);
    objectives.setDruggedVal(0.35f);
    EXPECT_EQ(objectives.getDruggedVal(), 0.35f);
}

// "KillNurse" is never stored as such. It becomes KillNurse1 if that is free, else KillNurse2, and
// a third report changes nothing.
TEST(Objectives, KillNurseFillsTheFirstThenTheSecondNurse) {
    Objectives objectives;
    objectives.objectiveAchieved("KillNurse");
    EXPECT_EQ(objectives.getAchievedObjectives(), Names{"KillNurse1"});
    objectives.objectiveAchieved("KillNurse");
    EXPECT_EQ(objectives.getAchievedObjectives(), (Names{"KillNurse1", "KillNurse2"}));
    objectives.objectiveAchieved("KillNurse");
    EXPECT_EQ(objectives.getAchievedObjectives(), (Names{"KillNurse1", "KillNurse2"}));
    EXPECT_EQ(objectives.getObjectivesScore(), 2);
}

TEST(Objectives, SecondNurseReportedDirectlyThenKillNurse) {
    Objectives objectives;
    objectives.objectiveAchieved("KillNurse2");
    // The general name looks for the first free place, not for the one after the last, so
    // KillNurse1 is filled although KillNurse2 is already there.
    objectives.objectiveAchieved("KillNurse");
    EXPECT_EQ(objectives.getAchievedObjectives(), (Names{"KillNurse1", "KillNurse2"}));
}

// Names are not checked against a list, so a misspelt one scores like any other.
TEST(Objectives, UnknownNamesCountAndRepeatsDoNot) {
    Objectives objectives;
    objectives.objectiveAchieved("KillDoctor");
    objectives.objectiveAchieved("KillDoctor");
    objectives.objectiveAchieved("killdoctor"); // case matters: a new name
    objectives.objectiveAchieved("Esacpe");
    EXPECT_EQ(objectives.getObjectivesScore(), 3);
    EXPECT_EQ(objectives.getAchievedObjectives(), (Names{"Esacpe", "KillDoctor", "killdoctor"}));
}

// Seven reports give seven points, since the two equal ones are turned into two different names.
TEST(Objectives, AchievedListIsInByteOrder) {
    Objectives objectives;
    for (const char* name : {"UpdateRecords", "PatientsEscape", "KillTwoNurses", "Escape",
                             "KillDoctor", "KillNurse", "KillNurse"})
        objectives.objectiveAchieved(name);
    EXPECT_EQ(objectives.getAchievedObjectives(),
              (Names{"Escape", "KillDoctor", "KillNurse1", "KillNurse2", "KillTwoNurses",
                     "PatientsEscape", "UpdateRecords"}));
    EXPECT_EQ(objectives.getObjectivesScore(), 7);
}

// The other tests construct their own objects, so nothing they report reaches this shared one.
TEST(Objectives, OneInstancePerProcess) {
    EXPECT_EQ(&Objectives::getInstance(), &Objectives::getInstance());
}
