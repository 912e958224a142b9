#pragma once

#include "hospital/Sight.h"
#include "hospital/WardScript.h"
#include "platform/FilePath.h"
#include "world/Box.h"
#include "world/Interaction.h"
#include "world/Location.h"
#include "world/ObjectList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Authority;
class GameObject;
class Item;
class PresentPlayer;

// The hospital ward of the present. Its object list owns everything in the ward (the player,
// walls, fixtures, items, patients and the four watchers; the player owns what it carries), runs
// the frame with its collisions and sight tests, draws it, and turns keys into walking, picking up,
// using and talking. The story's state (doors, grate, escape) is kept by its WardScript.
class PresentLocation : public Location {
  public:
    // Whose view a hidden region is judged for. The player cannot see or reach into the closed
    // cupboard, office or corridor; a watcher's sight is blocked only by the closed office door
    // (from further inside the office) and the closed big doors.
    enum class View { Player, Watcher };

    // Builds the ward from the items and patients of dataFolder; the random picks are made in a
    // fixed order, so a seeded random source builds the same ward every time. Throws FatalError
    // when the patients folder holds fewer than six dialogue files.
    explicit PresentLocation(const FilePath& dataFolder);
    // The same from the game's data folder.
    PresentLocation() : PresentLocation(FilePath::getDataFilesDir()) {}
    ~PresentLocation() override;
    PresentLocation(const PresentLocation&) = delete;
    PresentLocation& operator=(const PresentLocation&) = delete;

    void loadTextures(Drawer* drawer) override;
    // One frame: moves and collides, then notices the escape or lets the watchers look when the
    // player is near the exit. Runs whether or not the ward is active.
    void move() override;
    void settle() override;
    void draw(Drawer* drawer) override;
    void keyDown(GameKey key) override;
    void keyUp(GameKey key) override;
    void setAmpEnv(float ampEnv) override { this->ampEnv = ampEnv; }
    // Entering counts the visit and tells the patients; leaving lets go of the arrow keys and
    // hands the player's drug level on to the future.
    void setActive(bool active) override;
    // The watchers' announcements: Event::DoctorDoorClose, BigDoorsClose, GetCoffee and TVOff.
    std::string message(const std::string& event) override;

    // The music's tea-break cue: every watcher is told "TeaBreak".
    void teaBreak();
    // The tea break is due that many steps from now (none when negative): TeaBreakWarningSteps
    // before it, the ward says so.
    void expectTeaBreak(int steps);
    static constexpr int TeaBreakWarningSteps = 10 * 60;
    // The player, as drawn, and the line being read.
    void keepClear(std::vector<Box>& boxes) const override;
    // Sends "Alert" to every watcher whose sight box holds the player and that no closed door
    // shuts in.
    void checkPlayerWasSeen();

    // Space with no line on screen: talk to, or work, the object in front.
    void interact();
    // Slot 0, 1, 2 is the z, x, c key. Takes the item in front into the empty slot.
    void pickupItem(int slot);
    // Uses the item of a full slot on the object in front, or throws it when nothing is there.
    void useItem(int slot);

    // A pocket key with nothing in reach throws only when pressed again within this many
    // frames, or held this long: pressed a moment early, it keeps the item.
    static constexpr int SecondPressFrames = 60;
    static constexpr int HoldToThrowFrames = 20;

    // The rule behind everything hidden by a closed door: not drawn, not reachable, and, for a
    // watcher standing there, not seeing out. Judged by the top-left corner of the box.
    bool isHidden(const GameObject& object, View view = View::Player) const;
    // A watcher's 640 x 640 field of view in the direction it faces.
    static Box getSightBox(const Authority& watcher) { return Sight::of(watcher); }
    // The box in front of the player's feet that interactions, pickups and item uses reach.
    Box getPickupBox() const;

    PresentPlayer* getPlayer() const { return player; }
    const std::vector<GameObject*>& getObjects() const { return objects.all(); }
    const std::vector<Authority*>& getAuthorities() const { return authorities; }
    const std::string& getText() const { return text; }
    int getVisitCount() const { return visitCount; }
    float getAmpEnv() const { return ampEnv; }
    bool isCupboardDoorOpen() const { return script->isCupboardDoorOpen(); }
    bool isDoctorDoorOpen() const { return script->isDoctorDoorOpen(); }
    bool areBigDoorsOpen() const { return script->areBigDoorsOpen(); }
    bool isGrateTaped() const { return script->isGrateTaped(); }
    bool isDoctorDoorBarred() const { return script->isDoctorDoorBarred(); }
    bool hasEscaped() const { return script->hasEscaped(); }
    bool isActive() const { return active; }

  private:
    void build(const FilePath& dataFolder);
    void moveObjects();
    // A patient the player walks into, straight or diagonally, steps aside, across the
    // player's way, if there is room. before is the player's box before its step.
    void makeWay(const Box& before);
    // The object in front of the player, searched in the order the facing gives.
    GameObject* findTarget() const;
    Item* slotItem(int slot) const;
    // The item a pocket key with an empty slot would pick up; null for none.
    Item* findPickup() const;
    // Marks what space and the pocket keys would act on.
    void drawReachMarks(Drawer* drawer) const;
    // A pocket key on a full slot: used on what is in reach, else the throw is armed.
    void pocketKey(int slot);
    void releaseKeys();
    // The caption of an item use that would do nothing now, so that the item is kept; null
    // when the use goes ahead.
    const char* refusal(const std::string& word, const GameObject& target) const;

    unsigned hospitalLeftImage = 0;
    unsigned hospitalRightImage = 0;
    unsigned drugGrainLeftImage = 0;
    unsigned drugGrainRightImage = 0;
    unsigned inventoryImage = 0;
    unsigned textBackImage = 0;
    unsigned font = 0;
    float ampEnv = 0.0f;
    ObjectList objects;
    // Views into objects: the four watchers in the order they look, and the player.
    std::vector<Authority*> authorities;
    PresentPlayer* player = nullptr;
    std::multimap<std::string, Interaction> interactions;
    std::string text;
    std::unique_ptr<WardScript> script;
    int visitCount = 0;
    bool active = false;
    // Steps until the tea break is announced (0: nothing to announce); whether it has come.
    int teaBreakWarning = 0;
    bool teaBreakCalled = false;
    bool spottedBefore = false;
    // Per slot: frames left for a second press to throw, whether the key that armed the throw
    // is still down, and for how many frames.
    int throwArmed[3] = {0, 0, 0};
    bool pocketHeld[3] = {false, false, false};
    int pocketHeldFor[3] = {0, 0, 0};
};
