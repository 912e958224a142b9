#pragma once

#include <map>
#include <string>
#include <vector>

// The story goals reached in the hospital, and the player's drug level on leaving it.
// Process-wide; an objective once achieved stays achieved.
class Objectives {
  public:
    static Objectives& getInstance();

    // Tests use their own instances; the game uses getInstance(). Starts with the seven goals
    // of the hospital, none achieved.
    Objectives();

    // "KillNurse" stands for either nurse: it achieves "KillNurse1", or "KillNurse2" once the
    // first is achieved. Any other name is achieved as given, added if it was not known.
    void objectiveAchieved(const std::string& name);
    int getObjectivesScore() const;
    // The achieved names in byte order.
    std::vector<std::string> getAchievedObjectives() const;
    void setDruggedVal(float value) { druggedVal = value; }
    float getDruggedVal() const { return druggedVal; }

  private:
    float druggedVal = 0.0f;
    std::map<std::string, bool> objectives;
};
