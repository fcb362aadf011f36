// Small 24-bit bottom-up test images for the kernel tests.
#pragma once

#include "rastrel.h"

#include <cstdint>
#include <random>
#include <vector>

namespace rastrel_test {

inline int StrideOf(int width) {
    return (width * 3 + 3) & ~3;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes; // stride x height, padding included

    Image() = default;
    Image(int w, int h, uint8_t fill = 0)
        : width(w), height(h), bytes(static_cast<size_t>(StrideOf(w)) * (h > 0 ? h : 0), fill) {}

    int stride() const { return StrideOf(width); }
    DibInfo info() { return DibInfo{bytes.data(), width, height}; }

    // Pixel (x, memory row y): byte 0 blue, 1 green, 2 red.
    uint8_t* px(int x, int y) { return bytes.data() + static_cast<size_t>(y) * stride() + 3 * x; }
    const uint8_t* px(int x, int y) const {
        return bytes.data() + static_cast<size_t>(y) * stride() + 3 * x;
    }
    void set(int x, int y, uint8_t b0, uint8_t b1, uint8_t b2) {
        uint8_t* p = px(x, y);
        p[0] = b0;
        p[1] = b1;
        p[2] = b2;
    }
    // Every byte random, padding included, so untouched padding shows.
    static Image Random(int w, int h, uint32_t seed) {
        Image img(w, h);
        std::mt19937 rng(seed);
        for (auto& b : img.bytes)
            b = static_cast<uint8_t>(rng());
        return img;
    }
};

} // namespace rastrel_test
