// Small helpers for image tests: pixels addressed from the picture's top-left.
#pragma once

#include "image/cDIBSection.h"
#include "platform/Colour.h"
#include "platform/PixelBuffer.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace vellora::image::testing {

// One pixel as stored: byte 0 blue, byte 1 green, byte 2 red.
struct Px {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Px&) const = default;
    static Px Of(int32_t colour) {
        return {uint8_t(platform::ColourBlue(colour)), uint8_t(platform::ColourGreen(colour)),
                uint8_t(platform::ColourRed(colour))};
    }
};

inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(b" << int(p.b) << " g" << int(p.g) << " r" << int(p.r) << ")";
}

inline const uint8_t* Address(const cDIBSection& img, int x, int y) {
    return img.DIBSectionBitsPtr() + platform::DibPixelOffset(x, y, img.Width(), img.Height());
}

inline Px At(const cDIBSection& img, int x, int y) {
    const uint8_t* p = Address(img, x, y);
    return {p[0], p[1], p[2]};
}

inline void Put(cDIBSection& img, int x, int y, Px px) {
    uint8_t* p = const_cast<uint8_t*>(Address(img, x, y));
    p[0] = px.b;
    p[1] = px.g;
    p[2] = px.r;
}

// Every pixel different: (x, y, tag) as blue, green, red.
inline void Pattern(cDIBSection& img, uint8_t tag = 9) {
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            Put(img, x, y, {uint8_t(x), uint8_t(y), tag});
}

// A created image of one colour.
inline void Make(cDIBSection& img, int w, int h, int32_t colour) {
    img.Create(w, h);
    img.DIBSetColour(colour);
}

inline std::vector<uint8_t> Bytes(const cDIBSection& img) {
    const uint8_t* p = img.DIBSectionBitsPtr();
    return std::vector<uint8_t>(p, p + size_t(img.BytesPerScanLine()) * img.Height());
}

// Top-down pixels of one colour in the rectangle [x0, x1) x [y0, y1).
inline int Count(const cDIBSection& img, Px colour, int x0 = 0, int y0 = 0, int x1 = -1,
                 int y1 = -1) {
    if (x1 < 0) x1 = img.Width();
    if (y1 < 0) y1 = img.Height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += At(img, x, y) == colour;
    return n;
}

} // namespace vellora::image::testing
