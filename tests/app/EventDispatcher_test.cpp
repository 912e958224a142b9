#include "app/Application.h"
#include "app/EventDispatcher.h"
#include "app/GameState.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingState : public GameState {
  public:
    RecordingState() : GameState(nullptr) {}
    void draw(Drawer*) override {}
    std::string getName() const override { return "Recording"; }
    void keyDown(const SDL_keysym& key) override { record("down", key.sym); }
    void keyUp(const SDL_keysym& key) override { record("up", key.sym); }
    void mouseMove(int x, int y) override { events.push_back("move " + pos(x, y)); }
    void mouseDown(int b, int x, int y) override {
        events.push_back("press " + std::to_string(b) + " " + pos(x, y));
    }
    void mouseUp(int b, int x, int y) override {
        events.push_back("release " + std::to_string(b) + " " + pos(x, y));
    }
    std::vector<std::string> events;

  private:
    void record(const char* what, SDLKey key) {
        events.push_back(std::string(what) + " " + std::to_string(int(key)));
    }
    static std::string pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

SDL_Event axisEvent(int axis, int value) {
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}

SDL_Event buttonEvent(int button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.button = static_cast<Uint8>(button);
    return event;
}

} // namespace

TEST(EventDispatcher, JoystickAxesBecomeArrowKeys) {
    struct Case {
        std::vector<std::pair<int, int>> axisMoves;
        std::vector<std::string> expected;
        bool up, down, left, right;
    } cases[] = {
        {{{1, 200}, {1, -200}}, {"down 274", "up 274", "down 273"}, true, false, false, false},
        {{{1, -129}, {1, -30000}}, {"down 273", "down 273"}, true, false, false, false},
        {{{1, 128}}, {"up 274", "up 273"}, false, false, false, false},
        {{{0, -128}}, {"up 275", "up 276"}, false, false, false, false},
        {{{0, 129}, {0, -129}}, {"down 275", "up 275", "down 276"}, false, false, true, false},
        {{{0, 300}, {0, 0}}, {"down 275", "up 275", "up 276"}, false, false, false, false},
        {{{2, 32000}, {3, -32000}}, {}, false, false, false, false},
    };
    for (const Case& c : cases) {
        EventDispatcher dispatcher(1280, 800);
        RecordingState state;
        for (auto [axis, value] : c.axisMoves)
            EXPECT_FALSE(dispatcher.dispatch(axisEvent(axis, value), &state));
        EXPECT_EQ(state.events, c.expected);
        EXPECT_EQ(dispatcher.joyUp, c.up);
        EXPECT_EQ(dispatcher.joyDown, c.down);
        EXPECT_EQ(dispatcher.joyLeft, c.left);
        EXPECT_EQ(dispatcher.joyRight, c.right);
    }
}

TEST(EventDispatcher, JoystickButtonsBecomeZXC) {
    EventDispatcher dispatcher(1280, 800);
    RecordingState state;
    for (int button : {0, 1, 2, 5}) {
        dispatcher.dispatch(buttonEvent(button, true), &state);
        dispatcher.dispatch(buttonEvent(button, false), &state);
    }
    std::vector<std::string> expected = {"down 122", "up 122", "down 120", "up 120",
                                         "down 99",  "up 99",  "down 99",  "up 99"};
    EXPECT_EQ(state.events, expected);
}

// A joystick that goes away holding up-left and a button: every key it may hold is let go,
// and nothing is left held.
TEST(EventDispatcher, AJoystickGoneHoldsNoKey) {
    EventDispatcher dispatcher(1280, 800);
    RecordingState state;
    dispatcher.dispatch(axisEvent(0, -20000), &state);
    dispatcher.dispatch(axisEvent(1, -20000), &state);
    dispatcher.dispatch(buttonEvent(1, true), &state);
    state.events.clear();
    dispatcher.releaseJoystick(&state);
    std::vector<std::string> expected = {"up 273", "up 276", "up 122", "up 120", "up 99"};
    EXPECT_EQ(state.events, expected);
    EXPECT_FALSE(dispatcher.joyUp || dispatcher.joyDown || dispatcher.joyLeft ||
                 dispatcher.joyRight);
    dispatcher.releaseJoystick(nullptr); // no state: nothing to tell
}

TEST(EventDispatcher, MouseInLogicalUnits) {
    struct Case {
        int windowWidth, windowHeight, x, y;
        const char* expected;
    } cases[] = {
        {1280, 800, 640, 400, "move 640,400"},
        {1920, 1200, 640, 400, "move 426,266"},
        {1024, 768, 1023, 767, "move 1278,798"},
    };
    for (const Case& c : cases) {
        EventDispatcher dispatcher(1280, 800);
        dispatcher.setWindowSize(c.windowWidth, c.windowHeight);
        RecordingState state;
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<Uint16>(c.x);
        event.motion.y = static_cast<Uint16>(c.y);
        dispatcher.dispatch(event, &state);
        ASSERT_EQ(state.events.size(), 1u);
        EXPECT_EQ(state.events[0], c.expected);
    }
    EventDispatcher dispatcher(1280, 800);
    dispatcher.setWindowSize(1920, 1200);
    RecordingState state;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = 3;
    press.button.x = 1920;
    press.button.y = 0;
    dispatcher.dispatch(press, &state);
    EXPECT_EQ(state.events.at(0), "press 3 1280,0");
}

TEST(EventDispatcher, QuitAndNoState) {
    EventDispatcher dispatcher(1280, 800);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(dispatcher.dispatch(quit, nullptr));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    EXPECT_FALSE(dispatcher.dispatch(key, nullptr));
    EXPECT_FALSE(dispatcher.dispatch(axisEvent(0, -5000), nullptr));
    EXPECT_TRUE(dispatcher.joyLeft);
}
