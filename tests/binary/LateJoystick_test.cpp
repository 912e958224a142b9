// A gamepad plugged in after the game has started: a virtual one made through the kernel's
// uinput, so that everything from the kernel's input layer up (SDL's device scan included) is
// the real thing. Where /dev/uinput cannot be opened (no module, no permission, a container)
// the test says so and skips; the release of the keys of a pad that goes away is covered below
// SDL by the dispatcher's own test.
#include "ChildProcess.h"
#include "SmallWindowGame.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// A two-axis, two-button pad for as long as the object lives; fd -1 when none could be made.
class VirtualPad {
  public:
    explicit VirtualPad(const char* name) {
        fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0 &&
                  ioctl(fd, UI_SET_KEYBIT, BTN_SOUTH) == 0 &&
                  ioctl(fd, UI_SET_KEYBIT, BTN_EAST) == 0 && ioctl(fd, UI_SET_ABSBIT, ABS_X) == 0 &&
                  ioctl(fd, UI_SET_ABSBIT, ABS_Y) == 0;
        uinput_user_dev device;
        std::memset(&device, 0, sizeof(device));
        std::strncpy(device.name, name, UINPUT_MAX_NAME_SIZE - 1);
        device.id.bustype = BUS_USB;
        device.id.vendor = 0x1234;
        device.id.product = 0x5678;
        for (int axis : {ABS_X, ABS_Y}) {
            device.absmin[axis] = -32767;
            device.absmax[axis] = 32767;
        }
        ok = ok && write(fd, &device, sizeof(device)) == static_cast<ssize_t>(sizeof(device)) &&
             ioctl(fd, UI_DEV_CREATE) == 0;
        if (!ok) {
            close(fd);
            fd = -1;
        }
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return fd >= 0; }
    void unplug() {
        if (fd < 0)
            return;
        ioctl(fd, UI_DEV_DESTROY);
        close(fd);
        fd = -1;
    }

  private:
    int fd = -1;
};

bool within(double seconds, ChildProcess& game, const std::string& line) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (game.output().find(line) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

} // namespace

TEST(LateJoystick, APadPluggedInAfterTheStartIsFoundAndItsGoingIsSeen) {
    if (access("/dev/uinput", W_OK) != 0)
        GTEST_SKIP() << "/dev/uinput cannot be written here (" << std::strerror(errno)
                     << "): no virtual pad can be plugged in";
    SmallWindowGame start(QW_GAME_BINARY);
    ASSERT_TRUE(start.started()) << "no X server of our own";
    ChildProcess& game = start.process();
    ASSERT_TRUE(within(60, game, "Using GLEW version")) << game.output();
    std::this_thread::sleep_for(std::chrono::seconds(3)); // well after the first look
    ASSERT_EQ(game.output().find("Joystick: "), std::string::npos) << "a pad before ours";

    VirtualPad pad("Quorlin test pad");
    ASSERT_TRUE(pad.plugged()) << "uinput refused the pad: " << std::strerror(errno);
    EXPECT_TRUE(within(10, game, "Joystick: Quorlin test pad")) << game.output();
    pad.unplug();
    EXPECT_TRUE(within(10, game, "Joystick: gone")) << game.output();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(20), 0) << game.output();
}
