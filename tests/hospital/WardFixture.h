#pragma once

// A whole ward built from a small data folder of its own: six item definitions with real
// pictures and eight patients, found through QUORLINSWAR_DATA.

#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "platform/Random.h"
#include "world/GameObject.h"
#include "world/Happenings.h"
#include "world/Item.h"
#include "world/Objectives.h"

#include "RecordingDrawer.h"
#include "TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ward {

struct ItemDefinition {
    const char* stem;
    const char* place;
    const char* interactions; // one "<word> <target>" per line
    const char* picture;      // a file of tests/fixtures/items-pictures
};

// Exactly six, so every one of them lies in every ward. "Pills" ends in s: a heap of six.
inline const std::vector<ItemDefinition>& itemDefinitions() {
    static const std::vector<ItemDefinition> all = {
        {"Key", "Floor3", "Unlock CupboardDoor\nPoke Socket\n", "32x32.png"},
        {"Tape", "Floor4", "Seal DoctorGrate\nBar DoctorDoor\n", "40x50.png"},
        {"Cord", "Floor1", "PlugIn TV\nBar DoctorDoor\n", "20x12.png"},
        {"Pills", "FruitBowl", "Poison CoffeeMachine\nPill Patient\n", "33x10.png"},
        {"Bleach", "Cupboard", "Poison CoffeeMachine\n", "40x40.png"},
        {"Note", "NursesStation", "LogIn Computer\n", "40x40.png"},
    };
    return all;
}

inline const std::vector<std::string>& patientNames() {
    static const std::vector<std::string> all = {"Abel",  "Birch", "Cato", "Dory",
                                                 "Ester", "Fenn",  "Gale", "Hob"};
    return all;
}

// The data folder, in effect while this object lives.
class DataFolder {
  public:
    explicit DataFolder(int patients = 8) {
        for (const ItemDefinition& item : itemDefinitions()) {
            dir.write(std::string("items/") + item.stem + ".txt",
                      std::string(item.stem) + "\n" + item.place + "\n" + item.interactions);
            std::filesystem::copy_file(std::string(QW_SOURCE_DIR) +
                                           "/tests/fixtures/items-pictures/" + item.picture,
                                       dir.file(std::string("items/") + item.stem + ".png"));
        }
        dir.makeDir("patients");
        for (int n = 0; n < patients; ++n) {
            const std::string& name = patientNames()[n];
            dir.write("patients/" + name + ".txt",
                      "1\n" + name + " first\n2\n" + name + " second\nPill\n" + name + " pill\n");
        }
        env = std::make_unique<ScopedEnv>("QUORLINSWAR_DATA", dir.path().c_str());
    }

    TempDir dir;

  private:
    std::unique_ptr<ScopedEnv> env;
};

inline std::unique_ptr<PresentLocation> build(int32_t seed) {
    Random::getGlobal().setCounter(seed);
    return std::make_unique<PresentLocation>();
}

// A ward whose pictures are loaded, so that items have their boxes.
struct Ward {
    explicit Ward(int32_t seed = 7) : location(build(seed)) {
        location->loadTextures(&drawer);
        loaded = drawer.callsOf("loadImage");
        drawer.clear();
        Happenings::getInstance().clear();
    }

    PresentLocation& operator*() { return *location; }
    PresentLocation* operator->() { return location.get(); }
    PresentPlayer& player() { return *location->getPlayer(); }

    DataFolder data;
    RecordingDrawer drawer;
    std::unique_ptr<PresentLocation> location;
    // The images loaded by loadTextures, in order: the ward's own six come first.
    std::vector<RecordingDrawer::Call> loaded;
};

// The captions asked for since the last call, each its name, or "name (item)" when it names
// the item of the deed.
inline std::vector<std::string> captionsSaid() {
    std::vector<Happenings::Caption> taken;
    Happenings::getInstance().takeCaptions(taken);
    std::vector<std::string> names;
    for (const Happenings::Caption& caption : taken)
        names.push_back(caption.item.empty() ? caption.name
                                             : caption.name + " (" + caption.item + ")");
    return names;
}

inline std::vector<SoundEffect> soundsMade() {
    std::vector<SoundEffect> taken;
    Happenings::getInstance().takeSounds(taken);
    return taken;
}

template <class T> std::vector<T*> allOf(const PresentLocation& location) {
    std::vector<T*> found;
    for (GameObject* object : location.getObjects())
        if (T* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    return found;
}

template <class T> T* firstOf(const PresentLocation& location) {
    std::vector<T*> found = allOf<T>(location);
    return found.empty() ? nullptr : found.front();
}

inline GameObject* named(const PresentLocation& location, const std::string& name) {
    for (GameObject* object : location.getObjects())
        if (object->getName() == name)
            return object;
    return nullptr;
}

inline Item* item(const PresentLocation& location, const std::string& name) {
    return dynamic_cast<Item*>(named(location, name));
}

inline void press(PresentLocation& location, GameKey sym) {
    location.keyDown(sym);
    location.keyUp(sym);
}

// Turns the player to face a direction without moving: one step with that direction's keys,
// then back to where it stood.
inline void face(PresentPlayer& player, Direction::Value facing) {
    static const bool Keys[Direction::Count][4] = {
        {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0},
        {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1},
    };
    float x = player.getX(), y = player.getY();
    player.moveUp(Keys[facing][0]);
    player.moveRight(Keys[facing][1]);
    player.moveDown(Keys[facing][2]);
    player.moveLeft(Keys[facing][3]);
    player.move(nullptr);
    player.moveUp(false);
    player.moveRight(false);
    player.moveDown(false);
    player.moveLeft(false);
    player.setPosition(x, y);
}

inline void standAt(PresentPlayer& player, float x, float y, Direction::Value facing) {
    face(player, facing);
    player.setPosition(x, y);
}

// Works the big doors from in front of them, as space does but without the sight test that
// follows a key, and puts the player back. Standing there, the reach takes in the strip of the
// open doors but not the socket above.
inline void workBigDoors(PresentLocation& location) {
    PresentPlayer& player = *location.getPlayer();
    float x = player.getX(), y = player.getY();
    standAt(player, 150, 357, Direction::West);
    location.interact();
    player.setPosition(x, y);
}

// Puts the named item (the first of that name) into a slot, picked up from the middle of the
// ward; the player ends where it stood, facing South.
inline Item* take(PresentLocation& location, const std::string& name, int slot) {
    PresentPlayer& player = *location.getPlayer();
    float x = player.getX(), y = player.getY();
    Item* wanted = item(location, name);
    if (!wanted)
        return nullptr;
    standAt(player, 640, 400, Direction::South);
    wanted->setPosition(640, 480);
    location.pickupItem(slot);
    player.setPosition(x, y);
    return wanted;
}

// Moves every patient off the screen, where nothing reaches them.
inline void parkPatients(PresentLocation& location) {
    float y = 0.0f;
    for (GameObject* object : location.getObjects())
        if (object->getName() == "Patient")
            object->setPosition(3000.0f, y += 100.0f);
}

// The nurses wander; tests of the player's own walk put them out of the way, below the station.
inline void parkNurses(PresentLocation& location) {
    float x = 500.0f;
    for (GameObject* object : location.getObjects()) {
        if (object->getName() == "Nurse") {
            object->setPosition(x, 720.0f);
            x += 300.0f;
        }
    }
}

// Objectives are process-wide: each test that depends on them starts from none.
inline void resetObjectives() {
    Objectives::getInstance() = Objectives();
}

inline bool achieved(const std::string& name) {
    for (const std::string& done : Objectives::getInstance().getAchievedObjectives())
        if (done == name)
            return true;
    return false;
}

} // namespace ward
