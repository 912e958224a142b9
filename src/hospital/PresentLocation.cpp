#include "hospital/PresentLocation.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "drawing/DrawerCache.h"
#include "drawing/LogicalScreen.h"
#include "hospital/Bed.h"
#include "hospital/BigDoors.h"
#include "hospital/CoffeeMachine.h"
#include "hospital/Computer.h"
#include "hospital/CupboardDoor.h"
#include "hospital/Doctor.h"
#include "hospital/DoctorDoor.h"
#include "hospital/DoctorGrate.h"
#include "hospital/Nurse.h"
#include "hospital/NursesStation.h"
#include "hospital/Patient.h"
#include "hospital/PresentPlayer.h"
#include "hospital/Socket.h"
#include "hospital/TV.h"
#include "hospital/TwoNurses.h"
#include "hospital/Watcher.h"
#include "platform/FatalError.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "world/ArrowKeys.h"
#include "world/Authority.h"
#include "world/Collisions.h"
#include "world/EmbeddedImage.h"
#include "world/Figure.h"
#include "world/Happenings.h"
#include "world/Item.h"
#include "world/ItemFactory.h"
#include "world/Objectives.h"
#include "world/Reach.h"
#include "world/ReachMark.h"
#include "world/Wall.h"
#include "world/Words.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace {

// The object as an item; null for any other kind. Taken by reference: the list holds no null.
Item* asItem(GameObject& object) {
    return dynamic_cast<Item*>(&object);
}

struct Spot {
    float x, y;
};

struct Rect {
    float x, y, width, height;
};

// The invisible walls: the top, the left side above and below the big doors, the corner by the
// cupboard, and two beyond the bottom and right edges. The gap at x = 0 between y 324 and 537
// is the way out.
constexpr float ScreenWidth = LogicalScreen::Width;
constexpr float ScreenHeight = LogicalScreen::Height;
constexpr Rect Walls[] = {
    {0, 0, ScreenWidth, 166},
    {0, 166, 140, 158},
    {0, 537, 140, 366},
    {1146, 676, 140, 124},
    {1221, 541, 59, 135},
    {0, ScreenHeight, ScreenWidth, 64},
    {ScreenWidth, 0, 64, ScreenHeight},
};

// The ten beds of the background picture, one beside each patient spot, where the art tool
// (tools/art/places.py) draws them: from the top of the headboard down to a figure's height
// above the wheels (see Bed). The first lies across against the back wall, the others stand
// head to the wall. The bed right of spot 8 leaves out the top of its headboard, where the feet
// of the patient on that spot stand.
constexpr Rect Beds[] = {
    {340, 144, 112, 27}, {376, 236, 74, 65}, {278, 396, 74, 65}, {528, 136, 74, 65},
    {462, 256, 74, 65},  {752, 282, 74, 65}, {622, 136, 74, 65}, {962, 374, 74, 65},
    {886, 136, 74, 65},  {994, 254, 72, 55},
};

constexpr Spot PatientSpots[] = {
    {270, 167}, {306, 246}, {207, 435}, {457, 167}, {555, 284},
    {681, 305}, {700, 167}, {890, 388}, {965, 185}, {1066, 167},
};

constexpr Spot NurseSpots[] = {
    {387, 721}, {892, 721}, {1008, 511}, {391, 492}, {153, 525}, {1079, 289},
};

// Six draws from the item definitions, each a different one.
constexpr int ItemCount = 6;
constexpr int PatientCount = 6;
constexpr int NurseCount = 2;
constexpr Spot DoctorStart = {1216, 290};
constexpr Spot TwoNursesStart = {11, 400};
// An item whose name ends in 's' lies as a heap of this many within ClusterSpread units.
constexpr int ClusterSize = 6;
constexpr float ClusterSpread = 32.0f;

// A patient within this many units of where the player's keys walk it gives way, shuffling
// this many units a frame.
constexpr float GiveWayReach = 4.0f;
constexpr float GiveWaySpeed = 2.0f;

// Left of this the watchers look every frame; elsewhere only when the player acts.
constexpr float WatchedNearExitX = 130.0f;

} // namespace

PresentLocation::PresentLocation(const FilePath& dataFolder) {
    build(dataFolder);
}

PresentLocation::~PresentLocation() = default;

void PresentLocation::build(const FilePath& dataFolder) {
    ItemFactory factory(dataFolder.getChild("items"));

    FilePath patientsFolder = dataFolder.getChild("patients");
    std::vector<int> patientSpots;
    for (int i = 0; i < static_cast<int>(std::size(PatientSpots)); ++i)
        patientSpots.push_back(i);
    std::vector<FilePath> dialogueFiles;
    int fileCount = patientsFolder.getNumChildren();
    for (int i = 0; i < fileCount; ++i)
        dialogueFiles.push_back(patientsFolder.getChild(i));
    // Checked before anything is built: each patient needs a dialogue file of its own.
    if (fileCount < PatientCount)
        throw FatalError("PresentLocation: The patients folder " + patientsFolder.getPath() +
                         " holds " + std::to_string(fileCount) + " files; the ward needs " +
                         std::to_string(PatientCount) + ".");
    std::vector<int> nurseSpots;
    for (int i = 0; i < static_cast<int>(std::size(NurseSpots)); ++i)
        nurseSpots.push_back(i);

    factory.getInteractions(interactions);

    player = objects.add(std::make_unique<PresentPlayer>());
    for (const Rect& wall : Walls)
        objects.add(std::make_unique<Wall>(wall.x, wall.y, wall.width, wall.height));
    for (const Rect& bed : Beds)
        objects.add(std::make_unique<Bed>(bed.x, bed.y, bed.width, bed.height));
    objects.add(std::make_unique<BigDoors>());
    objects.add(std::make_unique<CoffeeMachine>());
    objects.add(std::make_unique<CupboardDoor>());
    objects.add(std::make_unique<DoctorDoor>());
    objects.add(std::make_unique<DoctorGrate>());
    objects.add(std::make_unique<NursesStation>());
    objects.add(std::make_unique<TV>());
    objects.add(std::make_unique<Socket>());
    objects.add(std::make_unique<Computer>());

    for (int n = 0; n < ItemCount; ++n) {
        Item* item = objects.add(factory.getRandomItem());
        if (!item)
            continue;
        const std::string name = item->getName();
        if (name.empty() || name.back() != 's')
            continue;
        for (int copy = 1; copy < ClusterSize; ++copy) {
            float dx = ClusterSpread * Random::getGlobal().nextUnit();
            float dy = ClusterSpread * Random::getGlobal().nextUnit();
            objects.add(std::make_unique<Item>(name, item->getImageFile(), item->getX() + dx,
                                               item->getY() + dy));
        }
    }

    // The picks after the last patient (and nurse) are still drawn: the random sequence of a
    // seed stays the same whatever uses it later.
    int i = Random::getGlobal().nextIndex(patientSpots.size());
    int j = Random::getGlobal().nextIndex(dialogueFiles.size());
    for (int n = 0; n < PatientCount; ++n) {
        const Spot& spot = PatientSpots[patientSpots[i]];
        objects.add(std::make_unique<Patient>(spot.x, spot.y, dialogueFiles[j]));
        patientSpots.erase(patientSpots.begin() + i);
        dialogueFiles.erase(dialogueFiles.begin() + j);
        i = Random::getGlobal().nextIndex(patientSpots.size());
        j = Random::getGlobal().nextIndex(dialogueFiles.size());
    }

    int k = Random::getGlobal().nextIndex(nurseSpots.size());
    for (int n = 0; n < NurseCount; ++n) {
        const Spot& spot = NurseSpots[nurseSpots[k]];
        authorities.push_back(objects.add(std::make_unique<Nurse>(spot.x, spot.y, player)));
        nurseSpots.erase(nurseSpots.begin() + k);
        // Meant: the second pick is truncated from r x (remaining - 0.5), not drawn like the
        // others, so the last of the five spots left comes up half as often as each of the
        // rest. Every seeded ward and every kept replay depends on where the second nurse
        // stands.
        k = static_cast<int>(Random::getGlobal().nextUnit() *
                             (static_cast<float>(nurseSpots.size()) - 0.5f));
    }

    authorities.push_back(
        objects.add(std::make_unique<Doctor>(DoctorStart.x, DoctorStart.y, player)));
    authorities.push_back(
        objects.add(std::make_unique<TwoNurses>(TwoNursesStart.x, TwoNursesStart.y, player)));

    // The staff find their way round the beds and the patients.
    for (Authority* authority : authorities)
        if (auto* watcher = dynamic_cast<Watcher*>(authority))
            watcher->walkAmong(&objects.all());

    script = std::make_unique<WardScript>(objects, authorities, *player);
}

void PresentLocation::loadTextures(Drawer* drawer) {
    hospitalLeftImage =
        EmbeddedImage::load(drawer, Images::hospital_l_jpg, Images::hospital_l_jpgSize);
    hospitalRightImage =
        EmbeddedImage::load(drawer, Images::hospital_r_jpg, Images::hospital_r_jpgSize);
    drugGrainLeftImage =
        EmbeddedImage::load(drawer, Images::druggrain_l_jpg, Images::druggrain_l_jpgSize);
    drugGrainRightImage =
        EmbeddedImage::load(drawer, Images::druggrain_r_jpg, Images::druggrain_r_jpgSize);
    inventoryImage = EmbeddedImage::load(drawer, Images::inventory_png, Images::inventory_pngSize);
    textBackImage = EmbeddedImage::load(drawer, Images::textback_png, Images::textback_pngSize);
    font = DrawerCache::font(drawer, "Georgia.ttf", 32);
    for (GameObject* object : objects.all())
        object->loadTextures(drawer);
}

void PresentLocation::setActive(bool nowActive) {
    if (!nowActive) {
        releaseKeys();
        Objectives::getInstance().setDruggedVal(player->getDrugged());
        text.clear();
        active = false;
        return;
    }
    if (active)
        return;
    // Keys that went down elsewhere were never pressed here.
    releaseKeys();

    int kills = 0;
    for (const std::string& name : Objectives::getInstance().getAchievedObjectives())
        if (name == Goal::KillDoctor || name == Goal::KillNurse1 || name == Goal::KillNurse2)
            ++kills;
    if (kills == 3 && script->areBigDoorsOpen()) {
        // With all the staff dead and the doors open, the patients walk out while the player
        // is away.
        objects.destroyAll(Kind::Patient);
        Objectives::getInstance().objectiveAchieved(Goal::PatientsEscape);
    }

    ++visitCount;
    const std::string visit = std::to_string(visitCount);
    for (GameObject* patient : objects.findAll(Kind::Patient))
        patient->message(visit);
    active = true;
}

bool PresentLocation::isHidden(const GameObject& object, View view) const {
    const float x = object.getX();
    const float y = object.getY();
    // A watcher has to stand further inside the office before the door blocks its sight.
    const float officeLeft = view == View::Player ? 1146.0f : 1186.0f;
    if (view == View::Player && !script->isCupboardDoorOpen() && x > 1144.0f && y > 575.0f)
        return true;
    if (!script->isDoctorDoorOpen() && x > officeLeft && y > 252.0f && y < 400.0f)
        return true;
    if (!script->areBigDoorsOpen() && x < 110.0f && y > 340.0f && y < 525.0f)
        return true;
    return false;
}

// ---- Frame update ------------------------------------------------------------------------

void PresentLocation::releaseKeys() {
    player->releaseKeys();
    for (int slot = 0; slot < 3; ++slot) {
        throwArmed[slot] = 0;
        pocketHeld[slot] = false;
        pocketHeldFor[slot] = 0;
    }
}

void PresentLocation::move() {
    if (teaBreakWarning > 0) {
        --teaBreakWarning;
        if (teaBreakWarning == 0)
            Happenings::getInstance().caption(CaptionKey::TeaBreakSoon);
    }
    for (int slot = 0; slot < 3; ++slot) {
        if (throwArmed[slot] > 0)
            --throwArmed[slot];
        if (!pocketHeld[slot] || ++pocketHeldFor[slot] < HoldToThrowFrames)
            continue;
        pocketHeld[slot] = false;
        throwArmed[slot] = 0;
        if (slotItem(slot) && !findTarget()) {
            useItem(slot);
            checkPlayerWasSeen();
        }
    }
    moveObjects();
    if (script->noticeEscape())
        return;
    if (player->getX() < WatchedNearExitX)
        checkPlayerWasSeen();
}

void PresentLocation::moveObjects() {
    const Box before = Box::of(*player);
    // Once out, the player stays where the escape left them.
    // The player and the staff, who walk where they mean to, are eased round corners; the
    // patients only sway.
    Collisions::moveObjects(objects.all(), this, script->hasEscaped() ? player : nullptr,
                            [this](const GameObject& object) {
                                return &object == player ||
                                       dynamic_cast<const Authority*>(&object) != nullptr;
                            });
    if (!script->hasEscaped())
        makeWay(before);
}

void PresentLocation::makeWay(const Box& before) {
    const float dx = static_cast<float>(player->heldX());
    const float dy = static_cast<float>(player->heldY());
    if (dx == 0.0f && dy == 0.0f)
        return;
    const Box ahead = before.movedTo(before.x + dx * GiveWayReach, before.y + dy * GiveWayReach);
    const Box aheadAcross = before.movedTo(before.x + dx * GiveWayReach, before.y);
    for (GameObject* patient : objects.findAll(Kind::Patient)) {
        const Box box = Box::of(*patient);
        if (!box.overlaps(ahead))
            continue;
        // Walked into across (Left or Right held) it shuffles up or down, else left or right.
        // Walked into diagonally, the way it is met decides: a patient that the step across
        // alone would meet is met across.
        const bool across = dy == 0.0f || (dx != 0.0f && box.overlaps(aheadAcross));
        // Straight on, it goes to the side it already stands more on, else to the other. Met
        // diagonally, the player slides along it in the other direction held: it goes the
        // opposite way first, out of the slide.
        bool back;
        if (across)
            back = dy != 0.0f ? dy > 0.0f : box.y + box.height / 2 < before.y + before.height / 2;
        else
            back = dx != 0.0f ? dx > 0.0f : box.x + box.width / 2 < before.x + before.width / 2;
        for (float side :
             {back ? -GiveWaySpeed : GiveWaySpeed, back ? GiveWaySpeed : -GiveWaySpeed}) {
            const Box aside =
                across ? box.movedTo(box.x, box.y + side) : box.movedTo(box.x + side, box.y);
            if (Collisions::fits(objects.all(), patient, aside)) {
                patient->setPosition(aside.x, aside.y);
                break;
            }
        }
    }
}

void PresentLocation::checkPlayerWasSeen() {
    const Box playerBox = Box::of(*player);
    for (Authority* watcher : authorities) {
        if (isHidden(*watcher, View::Watcher))
            continue;
        if (!getSightBox(*watcher).overlaps(playerBox))
            continue;
        auto* seen = dynamic_cast<Watcher*>(watcher);
        // Heard only in the ward: away, the staff may still take the player's empty bed.
        if (active && seen && !seen->isAlerted() && !seen->isDead()) {
            Happenings::getInstance().sound(SoundEffect::Spotted);
            // Once is enough to learn what the mark means.
            if (!spottedBefore)
                Happenings::getInstance().caption(CaptionKey::Spotted);
            spottedBefore = true;
        }
        watcher->message(Word::Alert);
    }
}

void PresentLocation::teaBreak() {
    teaBreakWarning = 0;
    teaBreakCalled = true;
    Happenings::getInstance().caption(CaptionKey::TeaBreak);
    for (Authority* watcher : authorities)
        watcher->message(Word::TeaBreak);
}

void PresentLocation::expectTeaBreak(int steps) {
    if (steps < 0 || teaBreakCalled)
        return;
    teaBreakWarning = std::max(1, steps - TeaBreakWarningSteps);
}

void PresentLocation::keepClear(std::vector<Box>& boxes) const {
    // The whole sprite above the feet, wherever the music's sway takes it.
    const float bob = 24.0f;
    const float spriteHeight = 128.0f;
    boxes.emplace_back(player->getX(), player->getY() - Figure::SpriteAbove - bob, Figure::Width,
                       spriteHeight + 2 * bob);
    if (!text.empty())
        boxes.emplace_back(128.0f, 600.0f, 1024.0f, 200.0f);
}

void PresentLocation::keyDown(GameKey key) {
    if (applyArrowKey(*player, key, true))
        return;
    switch (key) {
    case GameKey::Z:
    case GameKey::X:
    case GameKey::C: {
        const int slot = key == GameKey::Z ? 0 : key == GameKey::X ? 1 : 2;
        if (slotItem(slot))
            pocketKey(slot);
        else
            pickupItem(slot);
        checkPlayerWasSeen();
        break;
    }
    case GameKey::Space:
        // Space first dismisses the line on screen; the line also keeps the watchers from
        // looking while the player reads it.
        if (!text.empty()) {
            text.clear();
            break;
        }
        interact();
        if (text.empty())
            checkPlayerWasSeen();
        break;
    default:
        break;
    }
}

void PresentLocation::keyUp(GameKey key) {
    if (applyArrowKey(*player, key, false))
        return;
    const int slot = key == GameKey::Z ? 0 : key == GameKey::X ? 1 : key == GameKey::C ? 2 : -1;
    if (slot >= 0)
        pocketHeld[slot] = false;
}

// ---- Drawing ------------------------------------------------------------------------------

void PresentLocation::settle() {
    // The sorted order is kept: the next step and the next interaction search see it too.
    objects.sortByDepth();
}

void PresentLocation::draw(Drawer* drawer) {
    // The scene bobs with the music, by at most 24 units either way.
    const float bob = 48.0f * ampEnv - 24.0f;
    drawer->fillRect(0, 0, ScreenWidth, ScreenHeight, 255, 255, 255, 255);
    drawer->translate(0, -bob);
    drawer->drawImage(hospitalLeftImage, 0, 0);
    drawer->drawImage(hospitalRightImage, 640, 0);
    for (GameObject* object : objects.all())
        if (!isHidden(*object))
            object->draw(drawer);
    if (text.empty() && !script->hasEscaped())
        drawReachMarks(drawer);
    drawer->translate(0, bob);

    const float grain = player->getDrugged() * 0.66f;
    drawer->drawImage(drugGrainLeftImage, 0, 0, 1, 1, 1, 1, 1, grain);
    drawer->drawImage(drugGrainRightImage, 640, 0, 1, 1, 1, 1, 1, grain);
    drawer->drawImage(inventoryImage, 20, 16);
    for (int slot = 0; slot < 3; ++slot)
        if (Item* item = slotItem(slot))
            item->drawInventory(drawer, slot);
    if (!text.empty()) {
        drawer->drawImage(textBackImage, 128, 600);
        drawer->drawText(text, font, 140, 650, 1000, 1, 0, 0, 0, 1);
    }
}

// ---- Interaction and items ----------------------------------------------------------------

Box PresentLocation::getPickupBox() const {
    return Reach::getPickupBox(Box::of(*player), player->getDirection());
}

Item* PresentLocation::findPickup() const {
    const Box reach = getPickupBox();
    // From the last object back, whatever the facing: of two items in reach the one lower on
    // the screen is taken.
    for (std::size_t n = objects.size(); n-- > 0;) {
        Item* item = asItem(*objects[n]);
        if (item && !isHidden(*item) && Box::of(*item).overlaps(reach))
            return item;
    }
    return nullptr;
}

void PresentLocation::drawReachMarks(Drawer* drawer) const {
    GameObject* target = findTarget();
    if (target)
        ReachMark::draw(drawer, *target);
    bool emptySlot = false;
    for (int slot = 0; slot < 3; ++slot)
        emptySlot = emptySlot || !slotItem(slot);
    Item* pickup = emptySlot ? findPickup() : nullptr;
    if (pickup && pickup != target)
        ReachMark::draw(drawer, *pickup);
}

Item* PresentLocation::slotItem(int slot) const {
    return player->getItem(slot);
}

GameObject* PresentLocation::findTarget() const {
    return Reach::findTarget(objects.all(), getPickupBox(), player->getDirection(), player,
                             [this](const GameObject* object) { return isHidden(*object); });
}

void PresentLocation::interact() {
    GameObject* target = findTarget();
    if (!target)
        return;
    text = target->message(Word::Interact);
    script->act(text);
}

void PresentLocation::pickupItem(int slot) {
    Item* item = findPickup();
    if (!item)
        return;
    player->setItem(slot, objects.take(item));
    Happenings::getInstance().sound(SoundEffect::Pickup);
    Happenings::getInstance().caption(CaptionKey::Pickup, item->getName());
}

void PresentLocation::pocketKey(int slot) {
    if (findTarget() || throwArmed[slot] > 0) {
        throwArmed[slot] = 0;
        pocketHeld[slot] = false;
        useItem(slot);
        return;
    }
    throwArmed[slot] = SecondPressFrames;
    pocketHeld[slot] = true;
    pocketHeldFor[slot] = 0;
    Happenings::getInstance().caption(CaptionKey::ThrowArmed, slotItem(slot)->getName());
}

void PresentLocation::useItem(int slot) {
    Item* item = slotItem(slot);
    // The keys only ask for a full slot; a build without assertions still does no harm.
    assert(item);
    if (!item)
        return;
    GameObject* target = findTarget();
    Happenings& happenings = Happenings::getInstance();
    const std::string name = item->getName();
    if (!target) {
        item->throwItem(*player, player->getDirection());
        // Back into the ward, last in the list, to fly from there.
        objects.add(player->takeItem(slot));
        happenings.sound(SoundEffect::Throw);
        happenings.caption(CaptionKey::Throw, name);
        return;
    }
    auto uses = interactions.equal_range(name);
    for (auto use = uses.first; use != uses.second; ++use) {
        if (use->second.targetName != target->getName())
            continue;
        const std::string& word = use->second.messageWord;
        if (const char* refused = refusal(word, *target)) {
            happenings.sound(SoundEffect::Refused);
            happenings.caption(refused, name);
            return;
        }
        // Said before the target answers, so that what follows from it comes after.
        happenings.sound(SoundEffect::Use);
        happenings.caption(word + " " + use->second.targetName, name);
        text = target->message(word);
        script->act(text);
        // Used up, whatever the target made of it.
        player->takeItem(slot).reset();
        return;
    }
    // Nothing in this ward takes that item: it stays in hand.
    happenings.sound(SoundEffect::Refused);
    happenings.caption(CaptionKey::NoUse, name);
}

const char* PresentLocation::refusal(const std::string& word, const GameObject& target) const {
    const std::string kind = target.getName();
    if (word == Word::Bar && kind == Kind::DoctorDoor) {
        // An open door cannot be barred, and a barred one needs nothing more.
        if (script->isDoctorDoorBarred())
            return CaptionKey::BarBarredDoor;
        if (script->isDoctorDoorOpen())
            return CaptionKey::BarOpenDoor;
    }
    if (word == Word::Seal && kind == Kind::DoctorGrate && script->isGrateTaped())
        return CaptionKey::SealTapedGrate;
    if (word == Word::Poke && kind == Kind::Socket && script->isSocketTaken())
        return CaptionKey::PokeTakenSocket;
    // Done already: the item is kept for the other things it does.
    if (auto* computer = dynamic_cast<const Computer*>(&target);
        computer && word == Word::LogIn && computer->isLoggedIn())
        return CaptionKey::LogInLoggedIn;
    if (auto* cupboard = dynamic_cast<const CupboardDoor*>(&target);
        cupboard && word == Word::Unlock && !cupboard->isLocked())
        return CaptionKey::UnlockUnlocked;
    if (auto* tv = dynamic_cast<const TV*>(&target); tv && word == Word::PlugIn && tv->isOn())
        return CaptionKey::PlugInTVOn;
    if (word == Word::Poison && kind == Kind::CoffeeMachine && teaBreakCalled) {
        // Too late once no nurse is still on the way to the machine: there is one tea break.
        bool stillComing = false;
        for (Authority* watcher : authorities)
            if (auto* nurse = dynamic_cast<const Nurse*>(watcher))
                stillComing = stillComing || (!nurse->isDead() && nurse->isOnTeaBreak());
        if (!stillComing)
            return CaptionKey::PoisonTooLate;
    }
    return nullptr;
}

std::string PresentLocation::message(const std::string& event) {
    return script->message(event);
}
