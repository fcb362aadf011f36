// Calls one kernel through the image class and reports "ok": run from a folder without the
// kernel library (or with a broken one) it shows how the program ends.
#include "image/cDIBSection.h"

#include <cstdio>

int main() {
    vellora::image::cDIBSection image;
    if (!image.Create(2, 2)) return 2;
    image.DIBSetColour(255);
    std::printf("ok %d\n", image.DIBSectionBitsPtr()[2]);
    return 0;
}
