#include "future/Coffin.h"
#include "hospital/BigDoors.h"
#include "hospital/CoffeeMachine.h"
#include "hospital/Computer.h"
#include "hospital/CupboardDoor.h"
#include "hospital/DoctorDoor.h"
#include "hospital/DoctorGrate.h"
#include "hospital/NursesStation.h"
#include "hospital/Socket.h"
#include "hospital/TV.h"
#include "world/Box.h"
#include "world/Objectives.h"
#include "world/Wall.h"

#include "RecordingDrawer.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

using Make = std::function<GameObject*()>;

template <class T> Make make() {
    return [] { return new T(); };
}

// An image drawn: its place in the fixture's load order (1 = first), and where.
struct Drawn {
    unsigned image;
    float x, y;
    bool operator==(const Drawn& o) const { return image == o.image && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "image " << d.image << " at (" << d.x << ", " << d.y << ")";
}

std::vector<Drawn> drawnBy(GameObject& fixture, RecordingDrawer& drawer) {
    drawer.clear();
    fixture.draw(&drawer);
    std::vector<Drawn> drawn;
    for (const RecordingDrawer::Call& call : drawer.calls) {
        EXPECT_EQ(call.op, "drawImage");
        // Full size, neutral colour.
        EXPECT_EQ(std::vector<float>(call.args.begin() + 2, call.args.end()),
                  (std::vector<float>{1, 1, 1, 1, 1, 1}));
        drawn.push_back({call.handle, call.args[0], call.args[1]});
    }
    return drawn;
}

void expectBox(const GameObject& object, const Box& box, const std::string& what) {
    EXPECT_EQ(object.getX(), box.x) << what;
    EXPECT_EQ(object.getY(), box.y) << what;
    EXPECT_EQ(object.getWidth(), box.width) << what;
    EXPECT_EQ(object.getHeight(), box.height) << what;
}

const std::string PriceList = "Coffee Machine:\n  Coffee: 50p; Tea 50p; Hot Chocolate 80p";

const Box BigDoorsClosed(7, 338, 133, 198), BigDoorsOpen(7, 338, 133, 16);
const Box Machine(1108, 443, 140, 100);
const Box ComputerBox(624, 590, 110, 65);
const Box CupboardClosed(1144, 570, 122, 124), CupboardOpen(1115, 689, 146, 33);
const Box OfficeDoorClosed(1146, 252, 120, 149), OfficeDoorOpen(1072, 250, 194, 40);
const Box Grate(1146, 198, 21, 44);
const Box Station(311, 576, 682, 80);
const Box SocketBox(100, 325, 17, 23);
const Box Telly(146, 171, 115, 146);

} // namespace

class FixtureTest : public ::testing::Test {
  protected:
    void SetUp() override { Objectives::getInstance() = Objectives(); }
    void TearDown() override { Objectives::getInstance() = Objectives(); }
};

// Every fixture state and word: the words of setup bring the fixture into its state, then word
// is sent; the reply, the box and the drawing after it are checked. The box must also survive
// setPosition and move.
TEST_F(FixtureTest, AnswersWordsByState) {
    struct Row {
        const char* what;
        Make create;
        std::vector<std::string> setup;
        std::string word;
        std::string reply;
        Box box;
        std::vector<Drawn> drawn;
    };
    const std::vector<Row> rows = {
        {"big doors open", make<BigDoors>(), {}, "Interact", "*BigDoorsOpen", BigDoorsOpen, {}},
        {"big doors close",
         make<BigDoors>(),
         {"Interact"},
         "Interact",
         "*BigDoorsClose",
         BigDoorsClosed,
         {{1, 7, 338}}},
        {"big doors opened quietly", make<BigDoors>(), {}, "Open", "", BigDoorsOpen, {}},
        {"big doors stay open", make<BigDoors>(), {"Open"}, "Open", "", BigDoorsOpen, {}},
        {"big doors other word",
         make<BigDoors>(),
         {},
         "interact",
         "",
         BigDoorsClosed,
         {{1, 7, 338}}},

        {"price list", make<CoffeeMachine>(), {}, "Interact", PriceList, Machine, {{1, 1108, 420}}},
        {"poisoning", make<CoffeeMachine>(), {}, "Poison", "", Machine, {{1, 1108, 420}}},
        {"clean coffee", make<CoffeeMachine>(), {}, "GetCoffee", "", Machine, {{1, 1108, 420}}},
        {"poisoned coffee",
         make<CoffeeMachine>(),
         {"Poison"},
         "GetCoffee",
         "Poison",
         Machine,
         {{1, 1108, 420}}},
        {"poisoned every time",
         make<CoffeeMachine>(),
         {"Poison", "GetCoffee", "GetCoffee"},
         "GetCoffee",
         "Poison",
         Machine,
         {{1, 1108, 420}}},
        {"poisoned price list",
         make<CoffeeMachine>(),
         {"Poison"},
         "Interact",
         PriceList,
         Machine,
         {{1, 1108, 420}}},

        {"computer locked",
         make<Computer>(),
         {},
         "Interact",
         "Computer:\n  Enter password to login",
         ComputerBox,
         {{1, 624, 550}}},
        {"computer log in",
         make<Computer>(),
         {},
         "LogIn",
         "Computer:\n  Welcome to the hospital records database.",
         ComputerBox,
         {{1, 624, 550}}},
        {"computer again",
         make<Computer>(),
         {"LogIn"},
         "LogIn",
         "Computer:\n  Welcome to the hospital records database.",
         ComputerBox,
         {{1, 624, 550}}},
        {"records updated",
         make<Computer>(),
         {"LogIn"},
         "Interact",
         "Computer:\n  Records updated.",
         ComputerBox,
         {{1, 624, 550}}},
        {"computer other word", make<Computer>(), {}, "Poke", "", ComputerBox, {{1, 624, 550}}},

        {"cupboard locked",
         make<CupboardDoor>(),
         {},
         "Interact",
         "This door is locked.",
         CupboardClosed,
         {{1, 1144, 570}}},
        {"cupboard locked every time",
         make<CupboardDoor>(),
         {"Interact", "Open"},
         "Interact",
         "This door is locked.",
         CupboardClosed,
         {{1, 1144, 570}}},
        {"cupboard unlocked",
         make<CupboardDoor>(),
         {},
         "Unlock",
         "*CupboardDoorOpen",
         CupboardOpen,
         {{2, 1115, 689}}},
        {"cupboard closed",
         make<CupboardDoor>(),
         {"Unlock"},
         "Interact",
         "*CupboardDoorClose",
         CupboardClosed,
         {{1, 1144, 570}}},
        {"cupboard reopened",
         make<CupboardDoor>(),
         {"Unlock", "Interact"},
         "Interact",
         "*CupboardDoorOpen",
         CupboardOpen,
         {{2, 1115, 689}}},
        {"cupboard unlocked when closed",
         make<CupboardDoor>(),
         {"Unlock", "Interact"},
         "Unlock",
         "*CupboardDoorOpen",
         CupboardOpen,
         {{2, 1115, 689}}},
        {"cupboard unlocked when open",
         make<CupboardDoor>(),
         {"Unlock"},
         "Unlock",
         "*CupboardDoorOpen",
         CupboardOpen,
         {{2, 1115, 689}}},

        {"office door opens",
         make<DoctorDoor>(),
         {},
         "Interact",
         "*DoctorDoorOpen",
         OfficeDoorOpen,
         {{2, 1072, 218}}},
        {"office door closes",
         make<DoctorDoor>(),
         {"Interact"},
         "Interact",
         "*DoctorDoorClose",
         OfficeDoorClosed,
         {{1, 1146, 252}}},
        {"office door opened by the script",
         make<DoctorDoor>(),
         {},
         "Open",
         "",
         OfficeDoorOpen,
         {{2, 1072, 218}}},
        {"office door stays open",
         make<DoctorDoor>(),
         {"Interact"},
         "Open",
         "",
         OfficeDoorOpen,
         {{2, 1072, 218}}},
        {"office door barred",
         make<DoctorDoor>(),
         {},
         "Bar",
         "*DoctorDoorBarred",
         OfficeDoorClosed,
         {{3, 1098, 252}}},
        {"open office door not barred",
         make<DoctorDoor>(),
         {"Interact"},
         "Bar",
         "",
         OfficeDoorOpen,
         {{2, 1072, 218}}},
        {"open office door still unbarred",
         make<DoctorDoor>(),
         {"Interact", "Bar"},
         "Interact",
         "*DoctorDoorClose",
         OfficeDoorClosed,
         {{1, 1146, 252}}},
        {"barred door ignores interact",
         make<DoctorDoor>(),
         {"Bar"},
         "Interact",
         "",
         OfficeDoorClosed,
         {{3, 1098, 252}}},
        {"barred door will not open",
         make<DoctorDoor>(),
         {"Bar"},
         "Open",
         "Barred",
         OfficeDoorClosed,
         {{3, 1098, 252}}},
        {"barred door barred again",
         make<DoctorDoor>(),
         {"Bar", "Open", "Interact"},
         "Bar",
         "*DoctorDoorBarred",
         OfficeDoorClosed,
         {{3, 1098, 252}}},

        {"grate plain", make<DoctorGrate>(), {}, "Interact", "", Grate, {{1, 1168, 198}}},
        {"grate taped", make<DoctorGrate>(), {}, "Seal", "*GrateTaped", Grate, {{2, 1168, 198}}},
        {"grate taped again",
         make<DoctorGrate>(),
         {"Seal"},
         "Seal",
         "*GrateTaped",
         Grate,
         {{2, 1168, 198}}},

        {"nurses' station", make<NursesStation>(), {}, "Interact", "", Station, {{1, 311, 551}}},

        {"live socket", make<Socket>(), {}, "Poke", "*Electrocute", SocketBox, {{1, 100, 325}}},
        {"socket plugged", make<Socket>(), {}, "PlugIn", "", SocketBox, {{1, 100, 325}}},
        {"plugged socket is safe",
         make<Socket>(),
         {"PlugIn"},
         "Poke",
         "",
         SocketBox,
         {{1, 100, 325}}},
        {"socket plugged again",
         make<Socket>(),
         {"PlugIn"},
         "PlugIn",
         "",
         SocketBox,
         {{1, 100, 325}}},

        {"television on", make<TV>(), {}, "PlugIn", "*TVOn", Telly, {{2, 99, 270}, {1, 146, 171}}},
        {"television on again",
         make<TV>(),
         {"PlugIn"},
         "PlugIn",
         "*TVOn",
         Telly,
         {{2, 99, 270}, {1, 146, 171}}},
        {"television off", make<TV>(), {"PlugIn"}, "SwitchOff", "*TVOff", Telly, {{1, 146, 171}}},
        {"television off again", make<TV>(), {}, "SwitchOff", "*TVOff", Telly, {{1, 146, 171}}},
        {"television other word", make<TV>(), {}, "Interact", "", Telly, {{1, 146, 171}}},

        {"coffin", make<Coffin>(), {}, "Interact", "", Box(169, 482, 98, 160), {{1, 169, 482}}},
        {"wall",
         [] { return new Wall(1146, 676, 140, 124); },
         {},
         "Interact",
         "",
         Box(1146, 676, 140, 124),
         {}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<GameObject> fixture(row.create());
        RecordingDrawer drawer;
        fixture->loadTextures(&drawer);
        for (const std::string& word : row.setup)
            fixture->message(word);
        EXPECT_EQ(fixture->message(row.word), row.reply) << row.what;
        fixture->setPosition(0, 0);
        fixture->move(nullptr);
        expectBox(*fixture, row.box, row.what);
        EXPECT_EQ(drawnBy(*fixture, drawer), row.drawn) << row.what;
    }
}

TEST_F(FixtureTest, NamesAndPictureSizesInLoadOrder) {
    struct Row {
        Make create;
        std::string name;
        std::vector<std::pair<unsigned, unsigned>> sizes;
    };
    const std::vector<Row> rows = {
        {make<BigDoors>(), "BigDoors", {{138, 204}}},
        {make<CoffeeMachine>(), "CoffeeMachine", {{151, 129}}},
        {make<Coffin>(), "Coffin", {{98, 160}}},
        {make<Computer>(), "Computer", {{109, 110}}},
        {make<CupboardDoor>(), "CupboardDoor", {{127, 127}, {151, 41}}},
        {make<DoctorDoor>(), "DoctorDoor", {{122, 150}, {199, 86}, {170, 172}}},
        {make<DoctorGrate>(), "DoctorGrate", {{24, 46}, {36, 53}}},
        {make<NursesStation>(), "NursesStation", {{683, 118}}},
        {make<Socket>(), "Socket", {{18, 24}}},
        {make<TV>(), "TV", {{115, 149}, {109, 76}}},
        {[] { return new Wall(0, 0, 1, 1); }, "Wall", {}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<GameObject> fixture(row.create());
        RecordingDrawer drawer;
        fixture->loadTextures(&drawer);
        std::vector<std::pair<unsigned, unsigned>> sizes;
        for (const RecordingDrawer::Call& call : drawer.callsOf("loadImage"))
            sizes.push_back({unsigned(call.args[0]), unsigned(call.args[1])});
        EXPECT_EQ(fixture->getName(), row.name);
        EXPECT_TRUE(fixture->isStatic()) << row.name;
        EXPECT_EQ(sizes, row.sizes) << row.name;
    }
}

TEST_F(FixtureTest, CoffeeMachineLoadsItsPictureWhenDrawnFirst) {
    CoffeeMachine machine;
    RecordingDrawer drawer;
    machine.draw(&drawer);
    machine.draw(&drawer);
    ASSERT_EQ(drawer.callsOf("loadImage").size(), 1u);
    std::vector<RecordingDrawer::Call> draws = drawer.callsOf("drawImage");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].handle, 1u);
    EXPECT_EQ(draws[1].handle, 1u);
}

TEST_F(FixtureTest, LoggedInComputerReportsRecordsOnEveryInteraction) {
    Computer computer;
    computer.message("Interact");
    EXPECT_EQ(Objectives::getInstance().getObjectivesScore(), 0);
    computer.message("LogIn");
    EXPECT_EQ(Objectives::getInstance().getObjectivesScore(), 0);

    computer.message("Interact");
    EXPECT_EQ(Objectives::getInstance().getAchievedObjectives(),
              std::vector<std::string>{"UpdateRecords"});
    // Reported again, not remembered by the computer.
    Objectives::getInstance() = Objectives();
    computer.message("Interact");
    EXPECT_EQ(Objectives::getInstance().getAchievedObjectives(),
              std::vector<std::string>{"UpdateRecords"});
}
