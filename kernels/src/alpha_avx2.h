// 32-byte (AVX2) forms of the alpha kernels' span loops; run only when UseAvx2() (cpu.h). Each
// works on whole groups of 32 pixels and returns how many pixels it did; the caller finishes
// the span. The destination shares no byte with the source or the mask. Not exported.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rastrel {

// colour: the colour's triple repeated at least 32 times (96 bytes).

// PasteBrushAlpha for a transparency t of 0 to 255; opacity = 255 - t.
std::ptrdiff_t BrushSpanAvx2(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const uint8_t* colour,
                             int32_t opacity);

// PasteAlphaMask.
std::ptrdiff_t TintSpanAvx2(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const uint8_t* colour);

// PastePicAlpha.
std::ptrdiff_t PicSpanAvx2(uint8_t* d, const uint8_t* s, const uint8_t* m, std::ptrdiff_t n);

} // namespace rastrel
