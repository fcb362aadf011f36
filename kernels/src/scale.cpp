// ScalePastePic: nearest-neighbour copy of a source rectangle onto a destination rectangle.
#include "cpu.h"
#include "pixel.h"
#include "rastrel.h"
#include "scale_avx2.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace rastrel {
namespace {

constexpr int32_t kDone = 999;
constexpr float kUnitF = 65536.0f;
constexpr int64_t kUnit = 65536;

// Positions are 16.16 fixed point; they step with 32-bit wrapping adds.
inline int32_t Advance(int32_t pos, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(pos) + static_cast<uint32_t>(step));
}

// Arithmetic shift: a negative position gives a negative index.
inline int32_t PixelIndex(int32_t pos) {
    return pos >> 16;
}

inline bool Inside(int32_t pos, int32_t size) {
    return pos >= 0 && PixelIndex(pos) < size;
}

inline void CopyPixel(uint8_t* out, const uint8_t* in) {
    std::memcpy(out, in, 3);
}

// One 4-byte move instead of three bytes: also reads the byte after the source pixel and writes
// the byte after the destination pixel, which the next pixel of the run overwrites.
inline void CopyPixelWide(uint8_t* out, const uint8_t* in) {
    std::memcpy(out, in, 4);
}

inline void Black(uint8_t* out) {
    std::memset(out, 0, 3);
}

// True when every position first, first + step, ... (count of them) lies inside a source
// dimension of `size` pixels without wrapping: the run is monotone, so its ends decide.
bool RunInside(int32_t first, int32_t step, int64_t count, int32_t size) {
    if (count <= 0) return true;
    const int64_t last = first + static_cast<int64_t>(step) * (count - 1);
    const int64_t limit = std::min<int64_t>(size * kUnit, int64_t{INT32_MAX} + 1);
    return first >= 0 && first < limit && last >= 0 && last < limit;
}

struct Mapping {
    int32_t columns, row0, row1, column0;
    int32_t xstep, ystep, x0, y0;
};

Mapping MapRectangles(const DibPointF& sp, const DibPointF& ss, const DibPointF& dp,
                      const DibPointF& ds) {
    Mapping m{};
    m.columns = TruncToInt32(ds.X);
    m.row0 = TruncToInt32(dp.Y);
    m.row1 = TruncToInt32(dp.Y + ds.Y);
    m.column0 = TruncToInt32(dp.X);
    m.ystep = TruncToInt32(ss.Y * kUnitF / ds.Y);
    // Kept a multiple of 3 units, so equal widths step 65535 units, not 65536.
    m.xstep = TruncToInt32(ss.X * kUnitF / ds.X) / 3 * 3;
    m.x0 = TruncToInt32(sp.X * kUnitF);
    m.y0 = TruncToInt32(sp.Y * kUnitF);
    return m;
}

// The unchecked path's own test; the y part is in single precision.
bool FastPathTest(const Mapping& m, float dsY, int32_t width, int32_t height) {
    return m.y0 >= 0 &&
           (static_cast<float>(m.ystep) * dsY + static_cast<float>(m.y0)) / kUnitF <
               static_cast<float>(height) &&
           m.x0 >= 0 && (static_cast<int64_t>(m.xstep) * m.columns + m.x0) / kUnit < width;
}

// Where each of a row's n samples x = x0, x0 + xstep, ... reads: the byte offset 3 x (x >> 16)
// of its source pixel, or -1 outside the source. The same for every row, so worked out once;
// [runBegin, runEnd) is the first run of columns that all read inside.
struct ColumnTable {
    std::unique_ptr<int32_t[]> offset;
    int32_t runBegin = 0, runEnd = 0;
};

// No table when offsets could pass 32 bits or there is no memory for it.
ColumnTable MakeColumnTable(const Mapping& m, int32_t sourceWidth) {
    ColumnTable t;
    if (3 * static_cast<int64_t>(sourceWidth) > INT32_MAX) return t;
    t.offset.reset(new (std::nothrow) int32_t[static_cast<size_t>(m.columns)]);
    if (!t.offset) return t;
    int32_t x = m.x0;
    for (int32_t k = 0; k < m.columns; ++k, x = Advance(x, m.xstep))
        t.offset[static_cast<size_t>(k)] = Inside(x, sourceWidth) ? 3 * PixelIndex(x) : -1;
    int32_t k = 0;
    while (k < m.columns && t.offset[static_cast<size_t>(k)] < 0)
        ++k;
    t.runBegin = k;
    while (k < m.columns && t.offset[static_cast<size_t>(k)] >= 0)
        ++k;
    t.runEnd = k;
    return t;
}

inline void PixelOrBlack(uint8_t* out, const uint8_t* in, int32_t offset) {
    if (offset >= 0)
        CopyPixel(out, in + offset);
    else
        Black(out);
}

// One destination row from source row `in` through the table. `wide`: 4-byte moves (and with
// `avx2` gathers) inside the run, for buffers apart and a source row with a byte after its
// last pixel; each of their extra bytes lands on a pixel of the run written after it.
void TableRow(uint8_t* out, const uint8_t* in, const ColumnTable& t, int32_t n, bool wide,
              bool avx2) {
    const int32_t* at = t.offset.get();
    for (int32_t k = 0; k < t.runBegin; ++k)
        PixelOrBlack(out + 3 * static_cast<std::ptrdiff_t>(k), in, at[k]);
    int32_t k = t.runBegin;
    if (wide) {
        if (avx2)
            k += static_cast<int32_t>(
                GatherRowAvx2(out + 3 * static_cast<std::ptrdiff_t>(k), in, at + k, t.runEnd - k));
        for (; k < t.runEnd - 1; ++k) {
            if ((k & 15) == 0) {
                PrefetchAhead(in + at[k]);
                PrefetchAhead(out + 3 * static_cast<std::ptrdiff_t>(k));
            }
            CopyPixelWide(out + 3 * static_cast<std::ptrdiff_t>(k), in + at[k]);
        }
    }
    for (; k < t.runEnd; ++k)
        CopyPixel(out + 3 * static_cast<std::ptrdiff_t>(k), in + at[k]);
    for (; k < n; ++k)
        PixelOrBlack(out + 3 * static_cast<std::ptrdiff_t>(k), in, at[k]);
}

} // namespace
} // namespace rastrel

extern "C" RASTREL_API int32_t ScalePastePic(const DibInfo* source, const DibPointF* sp,
                                             const DibPointF* ss, const DibInfo* dest,
                                             const DibPointF* dp, const DibPointF* ds) {
    using namespace rastrel;
    const int32_t ws = source->Width, hs = source->Height;
    if (dest->Width <= 0 || dest->Height <= 0) return kDone;
    // Without source pixels every sample is outside, and the checked path paints black.
    const bool sourceEmpty = ws <= 0 || hs <= 0;

    const Mapping m = MapRectangles(*sp, *ss, *dp, *ds);
    if (m.row0 >= m.row1 || m.columns <= 0) return kDone;

    const std::ptrdiff_t inStride = Stride(ws);
    const std::ptrdiff_t outStride = Stride(dest->Width);
    const int64_t rows = static_cast<int64_t>(m.row1) - m.row0;
    // The test alone can pass with samples outside the source (rounding, wrapping, a
    // backward step); those take the checked path, which paints them black.
    const bool fast = !sourceEmpty && FastPathTest(m, ds->Y, ws, hs) &&
                      RunInside(m.x0, m.xstep, m.columns, ws) && RunInside(m.y0, m.ystep, rows, hs);

    // An enlarging copy reads each source row for several destination rows: a row that reads
    // the same source row as the one before is a copy of it, unless that could read pixels
    // this call has already written.
    const bool separate =
        !sourceEmpty && !Overlap(source->Bits, static_cast<std::size_t>(inStride) * hs, dest->Bits,
                                 static_cast<std::size_t>(outStride) * dest->Height);
    const uint8_t* previousOut = nullptr;
    int32_t previousIndex = -1;
    const ColumnTable table = sourceEmpty ? ColumnTable{} : MakeColumnTable(m, ws);
    const bool avx2 = UseAvx2();

    int32_t y = m.y0;
    for (int32_t r = m.row0; r < m.row1; ++r, y = Advance(y, m.ystep)) {
        uint8_t* out = Row(dest->Bits, outStride, r) + 3 * static_cast<std::ptrdiff_t>(m.column0);
        int32_t x = m.x0;
        if (sourceEmpty || !Inside(y, hs)) { // the fast path's rows are all inside
            for (int32_t k = 0; k < m.columns; ++k, out += 3)
                Black(out);
            continue;
        }
        if (separate && previousOut && PixelIndex(y) == previousIndex) {
            std::memcpy(out, previousOut, 3 * static_cast<std::size_t>(m.columns));
            previousOut = out;
            continue;
        }
        if (separate) {
            previousOut = out;
            previousIndex = PixelIndex(y);
        }
        const uint8_t* in = Row(source->Bits, inStride, PixelIndex(y));
        // Wide moves need apart buffers (the extra byte written is never read back) and a byte
        // after every source pixel of the row: padding or a next row.
        const bool wide = separate && (PixelIndex(y) < hs - 1 || inStride > 3 * ws);
        if (table.offset) {
            TableRow(out, in, table, m.columns, wide, avx2);
        } else if (fast) {
            int32_t k = 0;
            if (wide)
                for (; k < m.columns - 1; ++k, out += 3, x = Advance(x, m.xstep))
                    CopyPixelWide(out, in + 3 * static_cast<std::ptrdiff_t>(PixelIndex(x)));
            for (; k < m.columns; ++k, out += 3, x = Advance(x, m.xstep))
                CopyPixel(out, in + 3 * static_cast<std::ptrdiff_t>(PixelIndex(x)));
        } else {
            for (int32_t k = 0; k < m.columns; ++k, out += 3, x = Advance(x, m.xstep)) {
                if (Inside(x, ws))
                    CopyPixel(out, in + 3 * static_cast<std::ptrdiff_t>(PixelIndex(x)));
                else
                    Black(out);
            }
        }
    }
    return kDone;
}
