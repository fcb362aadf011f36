// Rotate (quarter turns) and CopyArea (block copy).
#include "pixel.h"
#include "rastrel.h"

#include <algorithm>
#include <cstring>

namespace rastrel {
namespace {

constexpr int32_t kDone = 999;

// A tile of 64 destination rows by 512 destination columns keeps the rows read and the rows
// written of a quarter turn in cache (measured best of 16 to 1024 each way).
constexpr int32_t kTileRows = 64;
constexpr int32_t kTileColumns = 512;

inline void CopyPixel(uint8_t* out, const uint8_t* in) {
    std::memcpy(out, in, 3);
}

// One 4-byte move instead of three bytes: also reads the byte after the source pixel and writes
// the byte after the destination pixel, which a later pixel of the same row overwrites.
inline void CopyPixelWide(uint8_t* out, const uint8_t* in) {
    std::memcpy(out, in, 4);
}

// Destination pixel (k, r) is the source byte at origin + k x perColumn + r x perRow.
struct SourceWalk {
    std::ptrdiff_t origin, perColumn, perRow;
};

bool WalkForCode(int32_t code, int32_t width, int32_t height, SourceWalk& walk) {
    const std::ptrdiff_t s = Stride(width);
    const std::ptrdiff_t lastColumn = 3 * static_cast<std::ptrdiff_t>(width - 1);
    const std::ptrdiff_t lastRow = s * (height - 1);
    switch (code) {
    case 0: // (k, r)
        walk = {0, 3, s};
        return true;
    case 1: // (Width - 1 - r, k)
        walk = {lastColumn, s, -3};
        return true;
    case 2: // (Width - 1 - k, Height - 1 - r)
        walk = {lastColumn + lastRow, -3, -s};
        return true;
    case 3: // (r, Height - 1 - k)
        walk = {lastRow, -s, 3};
        return true;
    default:
        return false;
    }
}

// Copies byte after byte in increasing order, so a copy within one buffer reads what the
// earlier pixels of the row wrote, as the plain pixel loop does; apart buffers take memcpy.
void CopyRowForward(uint8_t* out, const uint8_t* in, size_t bytes) {
    const auto o = reinterpret_cast<uintptr_t>(out);
    const auto i = reinterpret_cast<uintptr_t>(in);
    if (o + bytes <= i || i + bytes <= o) {
        std::memcpy(out, in, bytes);
        return;
    }
    for (size_t b = 0; b < bytes; ++b)
        out[b] = in[b];
}

} // namespace
} // namespace rastrel

extern "C" RASTREL_API int32_t Rotate(const DibInfo* source, const DibInfo* dest, int32_t code) {
    using namespace rastrel;
    const int32_t wd = dest->Width, hd = dest->Height;
    if (source->Width <= 0 || source->Height <= 0 || wd <= 0 || hd <= 0) return kDone;
    SourceWalk walk;
    if (!WalkForCode(code, source->Width, source->Height, walk)) return kDone;

    const std::ptrdiff_t outStride = Stride(wd);
    const uint8_t* const in0 = source->Bits + walk.origin;
    const uint8_t* const inEnd = source->Bits + Stride(source->Width) * source->Height;
    // Walks along source rows need no tiles.
    const bool alongRows = walk.perColumn == 3 || walk.perColumn == -3;
    const int32_t tileColumns = alongRows ? wd : kTileColumns;
    for (int32_t r0 = 0; r0 < hd; r0 += kTileRows) {
        const int32_t r1 = std::min(hd, r0 + kTileRows);
        for (int32_t k0 = 0; k0 < wd; k0 += tileColumns) {
            const int32_t k1 = std::min(wd, k0 + tileColumns);
            for (int32_t r = r0; r < r1; ++r) {
                uint8_t* out = Row(dest->Bits, outStride, r) + 3 * static_cast<std::ptrdiff_t>(k0);
                const uint8_t* in = in0 + r * walk.perRow + k0 * walk.perColumn;
                // Wide moves stop before the row's last pixel (its padding stays untouched) and
                // are not used where the extra byte read would lie past the source buffer.
                const uint8_t* inLast = in + (k1 - 1 - k0) * walk.perColumn;
                const bool wideReadsFit = inEnd - std::max(in, inLast) >= 4;
                const int32_t kWide = !wideReadsFit ? k0 : k1 == wd ? k1 - 1 : k1;
                int32_t k = k0;
                for (; k < kWide; ++k, out += 3, in += walk.perColumn)
                    CopyPixelWide(out, in);
                for (; k < k1; ++k, out += 3, in += walk.perColumn)
                    CopyPixel(out, in);
            }
        }
    }
    return kDone;
}

extern "C" RASTREL_API int32_t CopyArea(const DibInfo* source, const DibInfo* dest,
                                        const DibPoint* sp, const DibPoint* size,
                                        const DibPoint* dp) {
    using namespace rastrel;
    if (source->Width <= 0 || source->Height <= 0 || dest->Width <= 0 || dest->Height <= 0)
        return kDone;
    if (size->X <= 0 || size->Y <= 0) return kDone;

    const std::ptrdiff_t inStride = Stride(source->Width);
    const std::ptrdiff_t outStride = Stride(dest->Width);
    const size_t bytes = 3 * static_cast<size_t>(size->X);
    for (int32_t i = 0; i < size->Y; ++i) {
        const uint8_t* in = Row(source->Bits, inStride, sp->Y + i) + 3 * std::ptrdiff_t{sp->X};
        uint8_t* out = Row(dest->Bits, outStride, dp->Y + i) + 3 * std::ptrdiff_t{dp->X};
        CopyRowForward(out, in, bytes);
    }
    return kDone;
}
