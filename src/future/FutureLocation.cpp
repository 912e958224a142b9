#include "future/FutureLocation.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "drawing/DrawerCache.h"
#include "drawing/LogicalScreen.h"
#include "future/Coffin.h"
#include "future/FuturePlayer.h"
#include "future/Person.h"
#include "future/Soldiers.h"
#include "future/StaticImages.h"
#include "platform/FatalError.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "world/ArrowKeys.h"
#include "world/Box.h"
#include "world/Collisions.h"
#include "world/EmbeddedImage.h"
#include "world/Objectives.h"
#include "world/Reach.h"
#include "world/ReachMark.h"
#include "world/Wall.h"
#include "world/Words.h"

#include <algorithm>
#include <iostream>

const float FutureLocation::personX[SpotCount] = {120,  284, 364, 582,  778,
                                                  1028, 998, 70,  1152, 1166};
const float FutureLocation::personY[SpotCount] = {232, 324, 512, 536, 516, 200, 666, 666, 708, 78};
// Two windows of the ruin's top row lit, the boarded window opened, bunting from the ruin's
// corner, a kite over the left, birds over the broken roof, the monument's plaque written anew.
const float FutureLocation::progressX[Deeds::Count] = {302, 524, 376, 936, 24, 724, 577};
const float FutureLocation::progressY[Deeds::Count] = {40, 40, 123, 150, 0, 24, 495};

namespace {

constexpr float ScreenWidth = LogicalScreen::Width;
constexpr float ScreenHeight = LogicalScreen::Height;

bool isPerson(const GameObject* object) {
    return object->getName() == Kind::Person;
}

} // namespace

FutureLocation::FutureLocation(const FilePath& dataFolder)
    : dataFolder(dataFolder), startLine(dataFolder) {
    FilePath peopleDir = dataFolder.getChild("people");
    int fileCount = peopleDir.getNumChildren();
    // Checked before anything is made, so nothing is left behind when start-up stops here.
    if (fileCount < PeopleCount)
        throw FatalError("FutureLocation: The people folder " + peopleDir.getPath() + " holds " +
                         std::to_string(fileCount) + " entries; it needs at least " +
                         std::to_string(PeopleCount) + " dialogue files.");

    std::vector<int> spots;
    for (int i = 0; i < SpotCount; ++i)
        spots.push_back(i);
    std::vector<FilePath> files;
    for (int i = 0; i < fileCount; ++i)
        files.push_back(peopleDir.getChild(i));

    player = objects.add(std::make_unique<FuturePlayer>());
    // Round the screen's edges, then the buildings in the middle of the square.
    objects.add(std::make_unique<Wall>(0, -64, ScreenWidth, 64));
    objects.add(std::make_unique<Wall>(-64, 0, 64, ScreenHeight));
    objects.add(std::make_unique<Wall>(ScreenWidth, 0, 64, ScreenHeight));
    objects.add(std::make_unique<Wall>(0, ScreenHeight, ScreenWidth, 64));
    objects.add(std::make_unique<Wall>(276, 0, 662, 346));
    objects.add(std::make_unique<Wall>(444, 344, 340, 186));

    // The order of the draws is part of the game: a seed replays the same future, including
    // the pair drawn after the last person.
    int k = Random::getGlobal().nextIndex(spots.size());
    int f = Random::getGlobal().nextIndex(files.size());
    for (int i = 0; i < PeopleCount; ++i) {
        objects.add(std::make_unique<Person>(personX[spots[k]], personY[spots[k]], files[f]));
        spots.erase(spots.begin() + k);
        files.erase(files.begin() + f);
        k = Random::getGlobal().nextIndex(spots.size());
        f = Random::getGlobal().nextIndex(files.size());
    }

    coffin = std::make_unique<Coffin>();
    soldiers = std::make_unique<Soldiers>();
}

FutureLocation::~FutureLocation() = default;

void FutureLocation::loadTextures(Drawer* drawer) {
    futureLeftImage = EmbeddedImage::load(drawer, Images::future_l_jpg, Images::future_l_jpgSize);
    futureRightImage = EmbeddedImage::load(drawer, Images::future_r_jpg, Images::future_r_jpgSize);
    borderImage =
        EmbeddedImage::load(drawer, Images::futureborder_png, Images::futureborder_pngSize);
    titleImage = EmbeddedImage::load(drawer, Images::title_png, Images::title_pngSize);
    drugGrainLeftImage =
        EmbeddedImage::load(drawer, Images::druggrain_l_jpg, Images::druggrain_l_jpgSize);
    drugGrainRightImage =
        EmbeddedImage::load(drawer, Images::druggrain_r_jpg, Images::druggrain_r_jpgSize);
    bloodImages[0] = EmbeddedImage::load(drawer, Images::blood1_png, Images::blood1_pngSize);
    bloodImages[1] = EmbeddedImage::load(drawer, Images::blood2_png, Images::blood2_pngSize);
    bloodImages[2] = EmbeddedImage::load(drawer, Images::blood3_png, Images::blood3_pngSize);
    flowerImages[0] = EmbeddedImage::load(drawer, Images::flower1_png, Images::flower1_pngSize);
    flowerImages[1] = EmbeddedImage::load(drawer, Images::flower2_png, Images::flower2_pngSize);
    flowerImages[2] = EmbeddedImage::load(drawer, Images::flower3_png, Images::flower3_pngSize);
    textBackImage = EmbeddedImage::load(drawer, Images::textback_png, Images::textback_pngSize);
    font = DrawerCache::font(drawer, "Georgia.ttf", 32);
    // The deeds' pictures are the data folder's, beside the words: one that is missing or
    // does not decode is said and left out of the square.
    FilePath deedFolder = dataFolder.getChild("future");
    for (int i = 0; i < Deeds::Count; ++i) {
        std::string path = deedFolder.getChild(std::string(Deeds::Goals[i]) + ".png").getPath();
        deedImages[i] = DrawerCache::pictureFile(drawer, path).handle;
        if (!deedImages[i])
            std::cout << "FutureLocation: No picture " << path << "." << std::endl;
    }
    startLine.loadTextures(drawer);

    for (GameObject* object : objects.all())
        object->loadTextures(drawer);
    if (coffin)
        coffin->loadTextures(drawer);
    if (soldiers)
        soldiers->loadTextures(drawer);

    bloodstains = std::make_unique<StaticImages>(bloodImages[0], bloodImages[1], bloodImages[2]);
    flowers = std::make_unique<StaticImages>(flowerImages[0], flowerImages[1], flowerImages[2]);
    texturesLoaded = true;
}

void FutureLocation::moveObjects() {
    Collisions::moveObjects(objects.all(), this, nullptr, player);
}

void FutureLocation::draw(Drawer* drawer) {
    // The first frame comes before any texture exists: a white screen while they load.
    if (!texturesLoaded) {
        drawer->fillRect(0, 0, ScreenWidth, ScreenHeight, 255, 255, 255, 255);
        return;
    }

    drawer->fillRect(0, 0, ScreenWidth, ScreenHeight, 247, 255, 242, 255);

    // The square sways with the music; the frame and the overlays stay put.
    float shake = 48.0f * ampEnv;
    drawer->translate(0, -shake);
    drawer->drawImage(futureLeftImage, 0, 0);
    drawer->drawImage(futureRightImage, 640, 0);
    for (int i = 0; i < Deeds::Count; ++i)
        if (deedShown[i] && deedImages[i])
            drawer->drawImage(deedImages[i], progressX[i], progressY[i]);
    bloodstains->draw(drawer);
    flowers->draw(drawer);
    for (GameObject* object : objects.all())
        object->draw(drawer);
    if (text.empty())
        if (GameObject* target = Reach::findTarget(
                objects.all(), Reach::getPickupBox(Box::of(*player), player->getDirection()),
                player->getDirection(), player))
            ReachMark::draw(drawer, *target);
    drawer->translate(0, shake);

    drawer->drawImage(borderImage, 0, 544);
    drawer->drawImage(borderImage, 640, 544);
    float grain = 0.45f * druggedVal;
    drawer->drawImage(drugGrainLeftImage, 0, 0, 1, 1, 1, 1, 1, grain);
    drawer->drawImage(drugGrainRightImage, 640, 0, 1, 1, 1, 1, 1, grain);

    if (!text.empty()) {
        drawer->drawImage(textBackImage, 128, 600);
        drawer->drawText(text, font, 140, 650, 1000, 1, 0, 0, 0, 1);
    }

    if (titleShown > 0.0f) {
        drawer->drawImage(titleImage, 50, 50, 1, 1, 1, 1, 1, std::min(titleShown, 1.0f));
        startLine.draw(drawer, std::min(titleShown, 1.0f));
    }
    if (whiteShown > 0.0f) {
        unsigned char alpha =
            static_cast<unsigned char>(static_cast<int>(whiteShown * 255.0f) % 256);
        drawer->fillRect(0, 0, ScreenWidth, ScreenHeight, 255, 255, 255, alpha);
    }
}

void FutureLocation::settle() {
    objects.sortByDepth();
    // The title stands for 400 steps on screen and fades over the next 100; the white veil
    // clears over the first 100. Neither comes back. A step shows the value it found.
    titleShown = titleAlpha > 0.0f ? titleAlpha : 0.0f;
    if (titleAlpha > 0.0f)
        titleAlpha -= 0.01f;
    whiteShown = whiteFade > 0.0f ? whiteFade : 0.0f;
    if (whiteFade > 0.0f)
        whiteFade -= 0.01f;
}

void FutureLocation::keyDown(GameKey key) {
    if (applyArrowKey(*player, key, true) || key != GameKey::Space)
        return;
    // A line on show is dismissed first; only the next press talks.
    if (!text.empty())
        text.clear();
    else
        interact();
}

void FutureLocation::keyUp(GameKey key) {
    applyArrowKey(*player, key, false);
}

void FutureLocation::getPickupBox(float& x, float& y, float& width, float& height) const {
    Box box = Reach::getPickupBox(Box::of(*player), player->getDirection());
    x = box.x;
    y = box.y;
    width = box.width;
    height = box.height;
}

void FutureLocation::interact() {
    Box pickupBox;
    getPickupBox(pickupBox.x, pickupBox.y, pickupBox.width, pickupBox.height);
    GameObject* target =
        Reach::findTarget(objects.all(), pickupBox, player->getDirection(), player);
    if (target)
        text = target->message(Word::Interact);
}

void FutureLocation::updatePeople(const std::string& scene) {
    std::string word = scene;
    if (word == Scene::Flowers) {
        ++flowerVisits;
        if (flowerVisits > 1)
            word += std::to_string(flowerVisits);
    }
    for (GameObject* person : objects.findAll(Kind::Person))
        person->message(word); // people answer scenes with nothing
}

void FutureLocation::setActive(bool nowActive) {
    if (!nowActive) {
        player->releaseKeys();
        active = false;
        text.clear();
        // The coffin and the soldiers belong to one visit only.
        objects.destroyAll(Kind::Coffin);
        objects.destroyAll(Kind::Soldiers);
        return;
    }
    // The game starts here, active: the first call stages nothing.
    if (active)
        return;
    // Keys that went down in the ward were never pressed here.
    player->releaseKeys();

    placePeople();
    const Objectives& objectives = Objectives::getInstance();
    const std::vector<std::string> achieved = objectives.getAchievedObjectives();
    for (int i = 0; i < Deeds::Count; ++i)
        deedShown[i] =
            std::find(achieved.begin(), achieved.end(), Deeds::Goals[i]) != achieved.end();
    if (Deeds::isPeaceful(objectives.getObjectivesScore())) {
        // The peaceful future: no scene is used up and nobody leaves.
        if (bloodstains)
            bloodstains->clear();
        if (flowers)
            flowers->addImages(32);
        objects.destroy(objects.findFirst(Kind::Soldiers));
        updatePeople(Scene::Flowers);
    } else {
        if (!scenes.empty()) {
            std::string scene = scenes.front();
            stageScene(scene);
            scenes.erase(scenes.begin());
        }
        // One person fewer on every return that is not peaceful.
        objects.destroy(objects.findFirst(Kind::Person));
    }
    druggedVal = objectives.getDruggedVal();
    active = true;
}

void FutureLocation::placePeople() {
    std::vector<int> spots;
    for (int i = 0; i < SpotCount; ++i)
        spots.push_back(i);
    for (GameObject* person : objects.findAll(Kind::Person)) {
        int k = Random::getGlobal().nextIndex(spots.size());
        person->setPosition(personX[spots[k]], personY[spots[k]]);
        spots.erase(spots.begin() + k);
    }
}

void FutureLocation::stageScene(const std::string& scene) {
    if (scene == Scene::Coffin) {
        objects.add(std::move(coffin));
        lineUpForFuneral();
        updatePeople(Scene::Coffin);
    } else if (scene == Scene::Bloodstains) {
        if (bloodstains)
            bloodstains->addImages(32);
        updatePeople(Scene::Bloodstains);
    } else if (scene == Scene::Soldiers) {
        objects.add(std::move(soldiers));
        updatePeople(Scene::Soldiers);
    } else if (scene == Scene::Bloodstains2) {
        if (bloodstains)
            bloodstains->addImages(16);
        removePeopleForBloodstains2();
        updatePeople(Scene::Bloodstains2);
    }
}

void FutureLocation::lineUpForFuneral() {
    const std::vector<GameObject*> people = objects.findAll(Kind::Person);
    // Two files beside the coffin, the left one the longer: four and two of six.
    std::size_t n = people.size();
    std::size_t i = 0;
    for (; i <= n / 2 && i < n; ++i)
        people[i]->setPosition(79.0f, 418.0f + 64.0f * static_cast<float>(i));
    for (std::size_t j = 0; i < n; ++i, ++j)
        people[i]->setPosition(269.0f, 482.0f + 64.0f * static_cast<float>(j));
}

void FutureLocation::removePeopleForBloodstains2() {
    // Meant: the entry that moves up into a freed place is passed over, so which two go
    // depends on how the people lie in the depth-sorted list; the kept replays rely on it.
    int removed = 0;
    for (std::size_t i = 0; i < objects.size() && removed < 2; ++i)
        if (isPerson(objects[i])) {
            objects.destroy(objects[i]);
            ++removed;
        }
}
