// The clipping shared by PastePicAlpha, PasteBrushAlpha and StampBrushMax. Not exported.
#pragma once

#include <algorithm>
#include <cstdint>

namespace rastrel {

// Mask rows i = 0 .. count - 1 go to destination rows position + i: a row below 0 is skipped, and
// the first row at or beyond the destination's limit (its height) stops the whole kernel. Columns
// likewise: below 0 skipped, the first at or beyond the width leaves the row. Since position + i
// grows with i, the indices that are processed are exactly begin <= i < end, computed here in
// 64 bits so that no position, however large or negative, overflows.
struct ClipRange {
    int32_t begin; // first mask index processed
    int32_t end;   // one past the last (end <= begin: none)
};

inline ClipRange Clip(int32_t position, int32_t count, int32_t limit) {
    const int64_t begin = std::max<int64_t>(0, -static_cast<int64_t>(position));
    const int64_t end = std::min<int64_t>(count, static_cast<int64_t>(limit) - position);
    if (end <= begin) return {0, 0};
    return {static_cast<int32_t>(begin), static_cast<int32_t>(end)};
}

} // namespace rastrel
