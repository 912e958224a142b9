// What a frame of the ward puts on the screen, and in which order.

#include "WardFixture.h"

#include "hospital/Doctor.h"
#include "hospital/Patient.h"
#include "hospital/TwoNurses.h"
#include "world/Item.h"
#include "world/ReachMark.h"

#include <gtest/gtest.h>

using namespace ward;
using Call = RecordingDrawer::Call;

namespace {

using Args = std::vector<float>;
const Args Plain = {1, 1, 1, 1, 1, 1};

Args at(float x, float y, const Args& rest = Plain) {
    Args args = {x, y};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

// The end of a step on screen and its picture.
std::vector<Call> drawFrame(Ward& ward) {
    ward.drawer.clear();
    ward->settle();
    ward->draw(&ward.drawer);
    return ward.drawer.calls;
}

// The ward's own images, by the order it loads them.
unsigned handle(const Ward& ward, int n) {
    return ward.loaded.at(n).handle;
}
enum { HospitalLeft, HospitalRight, GrainLeft, GrainRight, Inventory, TextBack };

// Where the calls after the scene start: the translate that undoes the bob.
std::size_t overlaysStart(const std::vector<Call>& calls) {
    std::size_t last = 0;
    for (std::size_t n = 0; n < calls.size(); ++n)
        if (calls[n].op == "translate")
            last = n;
    return last + 1;
}

bool drawsSpriteAt(const std::vector<Call>& calls, float x, float y) {
    for (const Call& call : calls)
        if (call.op == "drawSubImage" && call.args[0] == x && call.args[1] == y)
            return true;
    return false;
}

bool drawsImage(const std::vector<Call>& calls, unsigned image) {
    for (const Call& call : calls)
        if (call.op == "drawImage" && call.handle == image)
            return true;
    return false;
}

} // namespace

TEST(PresentLocationDrawing, TheSceneBobsWithTheMusicAndTheOverlaysStayPut) {
    struct Case {
        float ampEnv, shift; // the scene moves down by shift
    };
    const Case cases[] = {{0.0f, 24.0f}, {0.5f, 0.0f}, {1.0f, -24.0f}, {0.25f, 12.0f}};
    for (const Case& c : cases) {
        Ward ward;
        ward->setAmpEnv(c.ampEnv);
        EXPECT_EQ(ward->getAmpEnv(), c.ampEnv);
        std::vector<Call> calls = drawFrame(ward);
        ASSERT_GE(calls.size(), 9u);
        EXPECT_EQ(calls[0].op, "fillRect");
        EXPECT_EQ(calls[0].args, (Args{0, 0, 1280, 800, 255, 255, 255, 255}));
        EXPECT_EQ(calls[1].op, "translate");
        EXPECT_FLOAT_EQ(calls[1].args[0], 0.0f);
        EXPECT_FLOAT_EQ(calls[1].args[1], c.shift) << c.ampEnv;
        EXPECT_EQ(calls[2].op, "drawImage");
        EXPECT_EQ(calls[2].handle, handle(ward, HospitalLeft));
        EXPECT_EQ(calls[2].args, at(0, 0));
        EXPECT_EQ(calls[3].handle, handle(ward, HospitalRight));
        EXPECT_EQ(calls[3].args, at(640, 0));

        std::size_t n = overlaysStart(calls);
        ASSERT_GT(n, 4u);
        EXPECT_FLOAT_EQ(calls[n - 1].args[1], -c.shift);
        // The grain at the player's drug level, then the strip; no line, so no text box.
        float grain = ward.player().getDrugged() * 0.66f;
        ASSERT_EQ(calls.size(), n + 3);
        EXPECT_EQ(calls[n].handle, handle(ward, GrainLeft));
        EXPECT_EQ(calls[n].args, at(0, 0, {1, 1, 1, 1, 1, grain}));
        EXPECT_EQ(calls[n + 1].handle, handle(ward, GrainRight));
        EXPECT_EQ(calls[n + 1].args, at(640, 0, {1, 1, 1, 1, 1, grain}));
        EXPECT_EQ(calls[n + 2].handle, handle(ward, Inventory));
        EXPECT_EQ(calls[n + 2].args, at(20, 16));
    }
}

TEST(PresentLocationDrawing, TheGrainThickensWithTheDrug) {
    Ward ward;
    for (int dose = 0; dose < 3; ++dose)
        ward.player().message("Drug");
    std::vector<Call> calls = drawFrame(ward);
    std::size_t n = overlaysStart(calls);
    EXPECT_FLOAT_EQ(calls[n].args.back(), ward.player().getDrugged() * 0.66f);
    EXPECT_FLOAT_EQ(calls[n].args.back(), 0.55f * 0.66f);
}

TEST(PresentLocationDrawing, ObjectsAreSortedByTopEdgeAndTheOrderIsKept) {
    Ward ward;
    drawFrame(ward);
    const std::vector<GameObject*>& objects = ward->getObjects();
    for (std::size_t n = 1; n < objects.size(); ++n)
        EXPECT_LE(objects[n - 1]->getY(), objects[n]->getY()) << n;
    // The player is no longer first: the walls along the top are.
    EXPECT_NE(objects[0], ward->getPlayer());
}

TEST(PresentLocationDrawing, ClosedDoorsHideWhatIsBehindThem) {
    Ward ward;
    Doctor* doctor = firstOf<Doctor>(*ward);
    Item* inCupboard = item(*ward, "Note");
    inCupboard->setPosition(1200, 600);
    Item* inWard = item(*ward, "Bleach");
    inWard->setPosition(600, 450);

    std::vector<Call> calls = drawFrame(ward);
    EXPECT_TRUE(drawsImage(calls, inWard->getImage()));
    EXPECT_FALSE(drawsImage(calls, inCupboard->getImage()));
    EXPECT_FALSE(drawsSpriteAt(calls, 1216, 290 - 59)); // the doctor in the office
    EXPECT_FALSE(drawsSpriteAt(calls, 11, 400 - 91));   // the pair beyond the big doors
    EXPECT_TRUE(drawsSpriteAt(calls, 640, 400 - 59));   // the player

    // Opened, each shows what it hid.
    take(*ward, "Key", 0);
    standAt(ward.player(), 1080, 620, Direction::East);
    ward->useItem(0);
    standAt(ward.player(), 1070, 300, Direction::East);
    ward->interact();
    workBigDoors(*ward);
    ASSERT_TRUE(ward->isCupboardDoorOpen() && ward->isDoctorDoorOpen() && ward->areBigDoorsOpen());
    ward.player().setPosition(640, 400);
    calls = drawFrame(ward);
    EXPECT_TRUE(drawsImage(calls, inCupboard->getImage()));
    EXPECT_TRUE(drawsSpriteAt(calls, doctor->getX(), doctor->getY() - 59));
    EXPECT_TRUE(drawsSpriteAt(calls, 11, 400 - 91));

    // The player too, once out beyond the doors and shut out.
    ward.player().setPosition(-20, 400);
    ward->message("*BigDoorsClose");
    ASSERT_FALSE(ward->areBigDoorsOpen());
    calls = drawFrame(ward);
    EXPECT_FALSE(drawsSpriteAt(calls, -20, 400 - 59));
}

TEST(PresentLocationDrawing, CarriedItemsShowInTheirSlots) {
    Ward ward;
    Item* cord = take(*ward, "Cord", 1);
    std::vector<Call> calls = drawFrame(ward);
    EXPECT_FALSE(drawsImage(std::vector<Call>(calls.begin(), calls.begin() + overlaysStart(calls)),
                            cord->getImage()));
    std::size_t n = overlaysStart(calls) + 3;
    ASSERT_EQ(calls.size(), n + 1);
    // Fitted into the middle square of the strip (cells 58 wide from x 96).
    EXPECT_EQ(calls[n].handle, cord->getImage());
    EXPECT_GE(calls[n].args[0], 96.0f);
    EXPECT_LE(calls[n].args[0] + cord->getWidth(), 96.0f + 58.0f);

    Item* tape = take(*ward, "Tape", 0);
    Item* key = take(*ward, "Key", 2);
    calls = drawFrame(ward);
    n = overlaysStart(calls) + 3;
    ASSERT_EQ(calls.size(), n + 3);
    EXPECT_EQ(calls[n].handle, tape->getImage());
    EXPECT_EQ(calls[n + 1].handle, cord->getImage());
    EXPECT_EQ(calls[n + 2].handle, key->getImage());
}

TEST(PresentLocationDrawing, ALineShowsInTheTextBox) {
    Ward ward;
    Patient* patient = firstOf<Patient>(*ward);
    patient->setPosition(640, 320);
    ward->interact();
    ASSERT_FALSE(ward->getText().empty());
    std::vector<Call> calls = drawFrame(ward);
    ASSERT_GE(calls.size(), 2u);
    const Call& back = calls[calls.size() - 2];
    const Call& text = calls.back();
    EXPECT_EQ(back.handle, handle(ward, TextBack));
    EXPECT_EQ(back.args, at(128, 600));
    EXPECT_EQ(text.op, "drawText");
    EXPECT_EQ(text.text, ward->getText());
    EXPECT_EQ(text.handle, 1u); // the one font the ward loaded
    EXPECT_EQ(text.args, (Args{140, 650, 1000, 1, 0, 0, 0, 1}));

    press(*ward, GameKey::Space);
    calls = drawFrame(ward);
    EXPECT_NE(calls.back().op, "drawText");
    EXPECT_FALSE(drawsImage(calls, handle(ward, TextBack)));
}

namespace {

// The marks drawn over what is in reach: their top-left corners, inside the bobbing scene.
std::vector<std::pair<float, float>> marks(const std::vector<Call>& calls) {
    std::vector<std::pair<float, float>> found;
    for (std::size_t n = 0; n < overlaysStart(calls); ++n)
        if (calls[n].op == "fillRect" && calls[n].args[2] == ReachMark::Size)
            found.push_back({calls[n].args[0], calls[n].args[1]});
    return found;
}

} // namespace

TEST(PresentLocationDrawing, WhatIsInReachIsMarkedBeforeAKeyIsPressed) {
    Ward ward;
    parkPatients(*ward);
    parkNurses(*ward);
    Patient* patient = firstOf<Patient>(*ward);
    standAt(ward.player(), 640, 400, Direction::North);
    EXPECT_TRUE(marks(drawFrame(ward)).empty()) << "nothing in reach";

    // Just in front: the mark stands over the patient's head.
    patient->setPosition(640, 400 - 69 - 10);
    const float markX = 640 + 32 - ReachMark::Size / 2;
    const float markY = 400 - 69 - 10 - Figure::SpriteAbove - ReachMark::Above - ReachMark::Size;
    std::vector<std::pair<float, float>> shown = marks(drawFrame(ward));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].first, markX);
    EXPECT_FLOAT_EQ(shown[0].second, markY);

    // While a line is on screen the keys first dismiss it: no marks.
    ward->interact();
    ASSERT_FALSE(ward->getText().empty());
    EXPECT_TRUE(marks(drawFrame(ward)).empty());
    press(*ward, GameKey::Space);

    // An item alone in reach, for an empty pocket: marked over its box.
    patient->setPosition(3000, 0);
    Item* cord = item(*ward, "Cord");
    ASSERT_NE(cord, nullptr);
    cord->setPosition(660, 400 - 40);
    shown = marks(drawFrame(ward));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].second, 400 - 40 - ReachMark::Above - ReachMark::Size);
}
