#pragma once

// The embedded pictures of the hospital's cast and of the coffin. While the art is still being
// drawn, a picture that is not in the catalogue yet resolves to a stand-in without bytes (it
// loads as "no image"), so the game keeps building. A name that the catalogue holds always wins:
// qualified lookup only looks through the using-directives below when the group itself has no
// such member.
#include "assets/EmbeddedImages.h"

namespace ArtworkStandIns {
#define QW_STAND_IN(name)                                                                          \
    constexpr const unsigned char* name = nullptr;                                                 \
    constexpr unsigned name##Size = 0;
QW_STAND_IN(north_png)
QW_STAND_IN(northeast_png)
QW_STAND_IN(east_png)
QW_STAND_IN(southeast_png)
QW_STAND_IN(south_png)
QW_STAND_IN(southwest_png)
QW_STAND_IN(west_png)
QW_STAND_IN(northwest_png)
QW_STAND_IN(bigdoor_png)
QW_STAND_IN(blood2_png)
QW_STAND_IN(coffeemachine_png)
QW_STAND_IN(coffin_png)
QW_STAND_IN(computer_png)
QW_STAND_IN(cupboarddoor_png)
QW_STAND_IN(cupboarddooropen_png)
QW_STAND_IN(deadnurse_png)
QW_STAND_IN(doctordoor_png)
QW_STAND_IN(doctordoorbarred_png)
QW_STAND_IN(doctordooropen_png)
QW_STAND_IN(exclaim_png)
QW_STAND_IN(grate_png)
QW_STAND_IN(gratetaped_png)
QW_STAND_IN(nursesstation_png)
QW_STAND_IN(patient_png)
QW_STAND_IN(patient2_png)
QW_STAND_IN(patient3_png)
QW_STAND_IN(socket_png)
QW_STAND_IN(tv_png)
QW_STAND_IN(tvcord_png)
#undef QW_STAND_IN
} // namespace ArtworkStandIns

namespace Images {
using namespace ArtworkStandIns;
}
namespace DoctorImages {
using namespace ArtworkStandIns;
}
namespace NurseImages {
using namespace ArtworkStandIns;
}
namespace PresentPlayerImages {
using namespace ArtworkStandIns;
}
