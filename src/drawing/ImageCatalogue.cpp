#include "drawing/ImageCatalogue.h"

#include "assets/EmbeddedImages.h"

// Every embedded image: (namespace, folder under assets/images, name, format, width, height).
#define QW_CATALOGUE(X)                                                                            \
    X(DoctorImages, DoctorImages, north, png, 256, 128)                                            \
    X(DoctorImages, DoctorImages, northeast, png, 192, 128)                                        \
    X(DoctorImages, DoctorImages, east, png, 174, 128)                                             \
    X(DoctorImages, DoctorImages, southeast, png, 192, 128)                                        \
    X(DoctorImages, DoctorImages, south, png, 266, 128)                                            \
    X(DoctorImages, DoctorImages, southwest, png, 192, 128)                                        \
    X(DoctorImages, DoctorImages, west, png, 174, 128)                                             \
    X(DoctorImages, DoctorImages, northwest, png, 192, 128)                                        \
    X(NurseImages, NurseImages, north, png, 282, 128)                                              \
    X(NurseImages, NurseImages, northeast, png, 223, 128)                                          \
    X(NurseImages, NurseImages, east, png, 172, 128)                                               \
    X(NurseImages, NurseImages, southeast, png, 207, 128)                                          \
    X(NurseImages, NurseImages, south, png, 287, 128)                                              \
    X(NurseImages, NurseImages, southwest, png, 207, 128)                                          \
    X(NurseImages, NurseImages, west, png, 172, 128)                                               \
    X(NurseImages, NurseImages, northwest, png, 223, 128)                                          \
    X(PresentPlayerImages, PresentPlayerImages, north, png, 230, 128)                              \
    X(PresentPlayerImages, PresentPlayerImages, northeast, png, 250, 128)                          \
    X(PresentPlayerImages, PresentPlayerImages, east, png, 227, 128)                               \
    X(PresentPlayerImages, PresentPlayerImages, southeast, png, 250, 128)                          \
    X(PresentPlayerImages, PresentPlayerImages, south, png, 250, 136)                              \
    X(PresentPlayerImages, PresentPlayerImages, southwest, png, 250, 128)                          \
    X(PresentPlayerImages, PresentPlayerImages, west, png, 227, 128)                               \
    X(PresentPlayerImages, PresentPlayerImages, northwest, png, 250, 128)                          \
    X(FuturePlayerImages, FuturePlayerImages, north, png, 256, 128)                                \
    X(FuturePlayerImages, FuturePlayerImages, northeast, png, 205, 128)                            \
    X(FuturePlayerImages, FuturePlayerImages, east, png, 261, 128)                                 \
    X(FuturePlayerImages, FuturePlayerImages, southeast, png, 230, 128)                            \
    X(FuturePlayerImages, FuturePlayerImages, south, png, 278, 132)                                \
    X(FuturePlayerImages, FuturePlayerImages, southwest, png, 230, 128)                            \
    X(FuturePlayerImages, FuturePlayerImages, west, png, 261, 128)                                 \
    X(FuturePlayerImages, FuturePlayerImages, northwest, png, 205, 128)                            \
    X(Images, Images, hospital_l, jpg, 640, 800)                                                   \
    X(Images, Images, hospital_r, jpg, 640, 800)                                                   \
    X(Images, Images, future_l, jpg, 640, 800)                                                     \
    X(Images, Images, future_r, jpg, 640, 800)                                                     \
    X(Images, Images, druggrain_l, jpg, 640, 800)                                                  \
    X(Images, Images, druggrain_r, jpg, 640, 800)                                                  \
    X(Images, Images, futureborder, png, 640, 256)                                                 \
    X(Images, Images, title, png, 850, 145)                                                        \
    X(Images, Images, textback, png, 1024, 252)                                                    \
    X(Images, Images, inventory, png, 210, 64)                                                     \
    X(Images, Images, scrawl1, png, 1024, 659)                                                     \
    X(Images, Images, scrawl2, png, 1024, 756)                                                     \
    X(Images, Images, scrawl3, png, 1024, 885)                                                     \
    X(Images, Images, blood1, png, 119, 128)                                                       \
    X(Images, Images, blood2, png, 114, 128)                                                       \
    X(Images, Images, blood3, png, 113, 128)                                                       \
    X(Images, Images, flower1, png, 26, 40)                                                        \
    X(Images, Images, flower2, png, 25, 40)                                                        \
    X(Images, Images, flower3, png, 32, 40)                                                        \
    X(Images, Images, soldier, png, 214, 128)                                                      \
    X(Images, Images, person1, png, 100, 140)                                                      \
    X(Images, Images, person2, png, 100, 140)                                                      \
    X(Images, Images, person3, png, 100, 140)                                                      \
    X(Images, Images, patient, png, 74, 128)                                                       \
    X(Images, Images, patient2, png, 71, 128)                                                      \
    X(Images, Images, patient3, png, 68, 128)                                                      \
    X(Images, Images, exclaim, png, 64, 64)                                                        \
    X(Images, Images, deadnurse, png, 106, 128)                                                    \
    X(Images, Images, coffin, png, 98, 160)                                                        \
    X(Images, Images, coffeemachine, png, 151, 129)                                                \
    X(Images, Images, computer, png, 109, 110)                                                     \
    X(Images, Images, bigdoor, png, 138, 204)                                                      \
    X(Images, Images, cupboarddoor, png, 127, 127)                                                 \
    X(Images, Images, cupboarddooropen, png, 151, 41)                                              \
    X(Images, Images, doctordoor, png, 122, 150)                                                   \
    X(Images, Images, doctordooropen, png, 199, 86)                                                \
    X(Images, Images, doctordoorbarred, png, 170, 172)                                             \
    X(Images, Images, grate, png, 24, 46)                                                          \
    X(Images, Images, gratetaped, png, 36, 53)                                                     \
    X(Images, Images, nursesstation, png, 683, 118)                                                \
    X(Images, Images, socket, png, 18, 24)                                                         \
    X(Images, Images, tv, png, 115, 149)                                                           \
    X(Images, Images, tvcord, png, 109, 76)                                                        \
    X(OpenGLDrawerImages, OpenGLDrawer, line, png, 8, 8)                                           \
    X(Fonts, Fonts, fonta, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontb, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontc, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontd, png, 64, 64)                                                            \
    X(Fonts, Fonts, fonte, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontf, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontg, png, 64, 64)                                                            \
    X(Fonts, Fonts, fonth, png, 64, 64)                                                            \
    X(Fonts, Fonts, fonti, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontj, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontk, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontl, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontm, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontn, png, 64, 64)                                                            \
    X(Fonts, Fonts, fonto, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontp, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontq, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontr, png, 64, 64)                                                            \
    X(Fonts, Fonts, fonts, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontt, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontu, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontv, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontw, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontx, png, 64, 64)                                                            \
    X(Fonts, Fonts, fonty, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontz, png, 64, 64)                                                            \
    X(Fonts, Fonts, font0, png, 64, 64)                                                            \
    X(Fonts, Fonts, font1, png, 64, 64)                                                            \
    X(Fonts, Fonts, font2, png, 64, 64)                                                            \
    X(Fonts, Fonts, font3, png, 64, 64)                                                            \
    X(Fonts, Fonts, font4, png, 64, 64)                                                            \
    X(Fonts, Fonts, font5, png, 64, 64)                                                            \
    X(Fonts, Fonts, font6, png, 64, 64)                                                            \
    X(Fonts, Fonts, font7, png, 64, 64)                                                            \
    X(Fonts, Fonts, font8, png, 64, 64)                                                            \
    X(Fonts, Fonts, font9, png, 64, 64)                                                            \
    X(Fonts, Fonts, fontperiod, png, 64, 64)                                                       \
    X(Fonts, Fonts, fontcomma, png, 64, 64)                                                        \
    X(Fonts, Fonts, fontplus, png, 64, 64)                                                         \
    X(Fonts, Fonts, fontminus, png, 64, 64)                                                        \
    X(Fonts, Fonts, fontexclaim, png, 64, 64)                                                      \
    X(Fonts, Fonts, fontquestion, png, 64, 64)                                                     \
    X(Fonts, Fonts, fontcolon, png, 64, 64)

const std::vector<ImageCatalogue::Entry>& ImageCatalogue::entries() {
#define QW_ENTRY(space, folder, name, format, width, height)                                       \
    {#folder, #name, #format, space::name##_##format, space::name##_##format##Size, width, height},
    static const std::vector<Entry> all = {QW_CATALOGUE(QW_ENTRY)};
#undef QW_ENTRY
    return all;
}

const ImageCatalogue::Entry* ImageCatalogue::find(const std::string& group,
                                                  const std::string& name) {
    for (const Entry& entry : entries())
        if (group == entry.group && name == entry.name)
            return &entry;
    return nullptr;
}
