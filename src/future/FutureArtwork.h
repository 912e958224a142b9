#pragma once

// The embedded pictures of the future's square and its overlays. While the art is still being
// drawn, a picture that is not in the catalogue yet resolves to a stand-in without bytes (it
// loads as "no image"), so the game keeps building. A name that the catalogue holds always wins:
// qualified lookup only looks through the using-directive below when the group itself has no
// such member.
#include "assets/EmbeddedImages.h"

namespace FutureStandIns {
#define QW_FUTURE_STAND_IN(name)                                                                   \
    constexpr const unsigned char* name = nullptr;                                                 \
    constexpr unsigned name##Size = 0;
QW_FUTURE_STAND_IN(future_l_jpg)
QW_FUTURE_STAND_IN(future_r_jpg)
QW_FUTURE_STAND_IN(futureborder_png)
QW_FUTURE_STAND_IN(title_png)
QW_FUTURE_STAND_IN(textback_png)
QW_FUTURE_STAND_IN(druggrain_l_jpg)
QW_FUTURE_STAND_IN(druggrain_r_jpg)
QW_FUTURE_STAND_IN(blood1_png)
QW_FUTURE_STAND_IN(blood3_png)
QW_FUTURE_STAND_IN(flower1_png)
QW_FUTURE_STAND_IN(flower2_png)
QW_FUTURE_STAND_IN(flower3_png)
#undef QW_FUTURE_STAND_IN
} // namespace FutureStandIns

namespace Images {
using namespace FutureStandIns;
}
