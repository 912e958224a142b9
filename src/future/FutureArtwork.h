#pragma once

// The embedded pictures of the future: its square, its people, its soldiers and its player. A
// picture that is not in the catalogue yet resolves to a stand-in without bytes (it loads as "no
// image"), so the game keeps building while the art is drawn. A name that the catalogue holds
// always wins: qualified lookup only looks through the using-directives below when the group
// itself has no such member.
#include "assets/EmbeddedImages.h"

#define QW_FUTURE_STAND_IN(name)                                                                   \
    constexpr const unsigned char* name = nullptr;                                                 \
    constexpr unsigned name##Size = 0;

namespace FutureStandIns {
QW_FUTURE_STAND_IN(future_l_jpg)
QW_FUTURE_STAND_IN(future_r_jpg)
QW_FUTURE_STAND_IN(futureborder_png)
QW_FUTURE_STAND_IN(person1_png)
QW_FUTURE_STAND_IN(person2_png)
QW_FUTURE_STAND_IN(person3_png)
QW_FUTURE_STAND_IN(soldier_png)
} // namespace FutureStandIns

namespace FuturePlayerStandIns {
QW_FUTURE_STAND_IN(north_png)
QW_FUTURE_STAND_IN(northeast_png)
QW_FUTURE_STAND_IN(east_png)
QW_FUTURE_STAND_IN(southeast_png)
QW_FUTURE_STAND_IN(south_png)
QW_FUTURE_STAND_IN(southwest_png)
QW_FUTURE_STAND_IN(west_png)
QW_FUTURE_STAND_IN(northwest_png)
} // namespace FuturePlayerStandIns

#undef QW_FUTURE_STAND_IN

namespace Images {
using namespace FutureStandIns;
}
namespace FuturePlayerImages {
using namespace FuturePlayerStandIns;
}
