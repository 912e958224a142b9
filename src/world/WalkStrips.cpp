#include "world/WalkStrips.h"

#include "assets/EmbeddedImages.h"
#include "drawing/WalkAnimation.h"
#include "world/EmbeddedImage.h"

namespace {

struct Strip {
    const unsigned char* data;
    unsigned size;
};

void load(Drawer* drawer, const Strip (&strips)[Direction::Count], WalkStrips::Handles& handles) {
    for (int d = 0; d < Direction::Count; ++d)
        handles[d] = EmbeddedImage::load(drawer, strips[d].data, strips[d].size);
}

// The same eight names in each figure's group of the catalogue.
// clang-format off
#define QW_STRIPS(Group)                                                                           \
    {{Group::north_png, Group::north_pngSize},                                                     \
     {Group::northeast_png, Group::northeast_pngSize},                                             \
     {Group::east_png, Group::east_pngSize},                                                       \
     {Group::southeast_png, Group::southeast_pngSize},                                             \
     {Group::south_png, Group::south_pngSize},                                                     \
     {Group::southwest_png, Group::southwest_pngSize},                                             \
     {Group::west_png, Group::west_pngSize},                                                       \
     {Group::northwest_png, Group::northwest_pngSize}}
// clang-format on

} // namespace

void WalkStrips::loadPresentPlayer(Drawer* drawer, Handles& handles) {
    const Strip strips[Direction::Count] = QW_STRIPS(PresentPlayerImages);
    load(drawer, strips, handles);
}

void WalkStrips::loadDoctor(Drawer* drawer, Handles& handles) {
    const Strip strips[Direction::Count] = QW_STRIPS(DoctorImages);
    load(drawer, strips, handles);
}

void WalkStrips::loadNurse(Drawer* drawer, Handles& handles) {
    const Strip strips[Direction::Count] = QW_STRIPS(NurseImages);
    load(drawer, strips, handles);
}

void WalkStrips::loadFuturePlayer(Drawer* drawer, Handles& handles) {
    const Strip strips[Direction::Count] = QW_STRIPS(FuturePlayerImages);
    load(drawer, strips, handles);
}

void WalkStrips::follow(WalkAnimation (&walk)[Direction::Count], Direction::Value facing,
                        bool held) {
    WalkAnimation& current = walk[facing];
    if (!held)
        current.stop();
    else if (!current.isWalking())
        current.start();
    for (int d = 0; d < Direction::Count; ++d)
        if (d != facing)
            walk[d].stop();
}
