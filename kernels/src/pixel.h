// Pixel layout shared by the kernels.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Truncation toward zero into 32 bits; NaN and values out of range give INT32_MIN, as the
// processor's truncating conversion does, instead of undefined behaviour.
inline int32_t TruncToInt32(float v) {
    if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<int32_t>(v);
    return INT32_MIN;
}

inline int32_t TruncToInt32(double v) {
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
    return INT32_MIN;
}

// --- Integer rules of the colour, alpha, brush and edge kernels. ---

// An exact 64-bit result taken as a 32-bit signed integer, wrapping as 32-bit two's-complement
// hardware does (defined in C++20), so "a 32-bit signed product" never is undefined behaviour.
inline int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Division by 255 truncating toward zero (C++ integer division): AdjustRGB, PaintRectangle,
// PastePicAlpha, PasteBrushAlpha and StampBrushMax.
inline int32_t Div255(int32_t v) {
    return v / 255;
}

// Division by 256 truncating toward zero: PasteAlphaMask.
inline int32_t Div256(int32_t v) {
    return v / 256;
}

// Div255 and Div256 of a non-negative value below 65536, in 16-bit arithmetic so that byte
// loops vectorise; the same quotients as the 32-bit forms.
inline uint8_t Div255U16(uint16_t v) {
    return static_cast<uint8_t>(v / 255);
}

inline uint8_t Div256U16(uint16_t v) {
    return static_cast<uint8_t>(v >> 8);
}

// A result above 255, compared as unsigned (so any negative one too), is stored as 255.
inline uint8_t Saturate255(int32_t v) {
    return static_cast<uint32_t>(v) > 255u ? uint8_t{255} : static_cast<uint8_t>(v);
}

// snap(v): add 0.5 (exactly, in double) and truncate toward zero.
inline int32_t Snap(double v) {
    return TruncToInt32(v + 0.5);
}

// Asks for the memory 2 KiB ahead of p in a row-order walk. A prefetch never faults, and the
// address is formed as an integer so that no out-of-range pointer is made.
inline void PrefetchAhead(const void* p) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + 2048));
}

// True when two byte ranges share a byte: the vectorised paths need separate buffers.
inline bool Overlap(const uint8_t* a, std::size_t aBytes, const uint8_t* b, std::size_t bBytes) {
    const auto a0 = reinterpret_cast<std::uintptr_t>(a);
    const auto b0 = reinterpret_cast<std::uintptr_t>(b);
    return a0 < b0 + bBytes && b0 < a0 + aBytes;
}

inline void PutTriple(uint8_t* p, Triple t) {
    p[0] = t.b0;
    p[1] = t.b1;
    p[2] = t.b2;
}

} // namespace rastrel
