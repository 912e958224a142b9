#pragma once

#include "future/Deeds.h"
#include "future/StartLine.h"
#include "platform/FilePath.h"
#include "world/Location.h"
#include "world/ObjectList.h"
#include "world/Words.h"

#include <memory>
#include <string>
#include <vector>

class Coffin;
class FuturePlayer;
class GameObject;
class Soldiers;
class StaticImages;

// The world of the future, where the game starts: the player walks among six people and talks
// to them. Every return from the hospital stages the next scene of the story (a funeral,
// bloodstains, soldiers, more blood) and someone is gone, unless the hospital has gone well
// enough (more than three objectives), in which case flowers grow instead and nobody leaves.
// Each deed done in the ward also leaves its own mark on the square (a lit window, bunting, a
// kite...), shown from the next return on, whatever the scene.
class FutureLocation : public Location {
  public:
    // Where each deed's picture ("future/<goal>.png" of the data folder) lies on the square, in
    // the order of Deeds::Goals: its top-left corner.
    static const float progressX[Deeds::Count];
    static const float progressY[Deeds::Count];

    static constexpr int SpotCount = 10;
    static constexpr int PeopleCount = 6;
    // Where people stand: the top-left corners of their boxes.
    static const float personX[SpotCount];
    static const float personY[SpotCount];

    // Picks six spots and six dialogue files of the "people" of dataFolder at random (spot
    // first, then file, for each person). Throws FatalError when the folder holds fewer than
    // six entries.
    explicit FutureLocation(const FilePath& dataFolder);
    // The same from the game's data folder.
    FutureLocation() : FutureLocation(FilePath::getDataFilesDir()) {}
    ~FutureLocation() override;
    FutureLocation(const FutureLocation&) = delete;
    FutureLocation& operator=(const FutureLocation&) = delete;

    void loadTextures(Drawer* drawer) override;
    void move() override { moveObjects(); }
    void settle() override;
    void draw(Drawer* drawer) override;
    void keyDown(GameKey key) override;
    void keyUp(GameKey key) override;
    void setAmpEnv(float value) override { ampEnv = value; }
    // Leaving releases the keys and takes the coffin and the soldiers away; returning places
    // the people afresh and stages the next scene (or the peaceful future).
    void setActive(bool active) override;

    // Moves every moving object and slides it back out of whatever it ran into.
    void moveObjects();
    // Sends "Interact" to the first object in the pickup box and shows its reply.
    void interact();
    // The box in front of the player's feet, by its facing.
    void getPickupBox(float& x, float& y, float& width, float& height) const;
    // Sends scene to every person; "Flowers" becomes "Flowers2", "Flowers3", ... on later
    // peaceful returns.
    void updatePeople(const std::string& scene);

    const std::vector<GameObject*>& getObjects() const { return objects.all(); }
    FuturePlayer* getPlayer() const { return player; }
    const std::string& getText() const { return text; }
    bool isActive() const { return active; }
    float getDruggedVal() const { return druggedVal; }
    int getFlowerVisits() const { return flowerVisits; }
    const std::vector<std::string>& getScenes() const { return scenes; }
    // Null before loadTextures.
    const StaticImages* getBloodstains() const { return bloodstains.get(); }
    const StaticImages* getFlowers() const { return flowers.get(); }
    // Whether the square shows the mark of deed i of Deeds::Goals.
    bool showsDeed(int i) const { return deedShown[i]; }
    const StartLine& getStartLine() const { return startLine; }

  private:
    void placePeople();
    void stageScene(const std::string& scene);
    void lineUpForFuneral();
    void removePeopleForBloodstains2();

    unsigned futureLeftImage = 0;
    unsigned futureRightImage = 0;
    unsigned borderImage = 0;
    unsigned titleImage = 0;
    unsigned drugGrainLeftImage = 0;
    unsigned drugGrainRightImage = 0;
    unsigned textBackImage = 0;
    unsigned bloodImages[3] = {0, 0, 0};
    unsigned flowerImages[3] = {0, 0, 0};
    unsigned font = 0;
    unsigned deedImages[Deeds::Count] = {};
    bool deedShown[Deeds::Count] = {};
    FilePath dataFolder;
    StartLine startLine;
    bool texturesLoaded = false;
    std::unique_ptr<StaticImages> bloodstains;
    std::unique_ptr<StaticImages> flowers;
    float ampEnv = 0.0f;
    ObjectList objects;
    FuturePlayer* player = nullptr;
    // Waiting off stage for their scene, which hands them to objects for one visit; leaving
    // destroys them. Null once on stage.
    std::unique_ptr<Coffin> coffin;
    std::unique_ptr<Soldiers> soldiers;
    int flowerVisits = 0;
    std::string text;
    float whiteFade = 1.0f;
    float titleAlpha = 5.0f;
    float whiteShown = 0.0f; // as the last step left them for drawing
    float titleShown = 0.0f;
    bool active = true;
    float druggedVal = 0.0f;
    std::vector<std::string> scenes = {Scene::Coffin, Scene::Bloodstains, Scene::Soldiers,
                                       Scene::Bloodstains2};
};
