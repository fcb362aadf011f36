// The 32-byte (AVX2) form of ScalePastePic's row copy; run only when UseAvx2() (cpu.h). Not
// exported.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rastrel {

// Destination pixel k of the row becomes the source pixel at byte offset offsets[k] of `in`,
// 8 pixels at a time, each read as 4 bytes (so a byte must follow every source pixel read) and
// each group written as 32 bytes (the 8 after its pixels are rewritten by the next group).
// Returns the pixels done; they leave at least 3 pixels of the n for the caller. The
// destination shares no byte with the source.
std::ptrdiff_t GatherRowAvx2(uint8_t* out, const uint8_t* in, const int32_t* offsets,
                             std::ptrdiff_t n);

} // namespace rastrel
