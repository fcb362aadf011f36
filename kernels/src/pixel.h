// Pixel layout shared by the kernels.
#pragma once

#include <cstdint>
#include <cstddef>

namespace rastrel {

// Bytes in one row: 3 x width rounded up to a multiple of 4.
inline std::ptrdiff_t Stride(int32_t width) {
    return (static_cast<std::ptrdiff_t>(width) * 3 + 3) & ~static_cast<std::ptrdiff_t>(3);
}

inline uint8_t* Row(uint8_t* bits, std::ptrdiff_t stride, int32_t row) {
    return bits + stride * row;
}

// A colour value holds red in its low byte; a pixel holds blue first.
struct Triple {
    uint8_t b0, b1, b2;
};

inline Triple SplitColour(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

} // namespace rastrel
