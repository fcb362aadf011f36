// ReSamplePic: fits a whole image into another, box-averaging when it shrinks.
#include "pixel.h"
#include "rastrel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace rastrel {
namespace {

constexpr int32_t kCopiedOrEnlarged = 99;
constexpr int32_t kReduced = 999;

// A u16 column sum holds at most this many rows of bytes (257 x 255 = 65535).
constexpr int32_t kRowsPerU16Sum = 257;

// Target index of source index i: (i x step) >> 16, lowered to the last target. 64-bit, so
// sizes of 32768 and more do not overflow.
inline int32_t BoxTarget(int32_t i, int64_t step, int32_t last) {
    return static_cast<int32_t>(std::min<int64_t>((i * step) >> 16, last));
}

// 16.16 step that maps `from` indexes onto `to` indexes.
inline int64_t BoxStep(int32_t to, int32_t from) {
    return static_cast<int64_t>(to) * 65536 / from;
}

// A box's byte: its sum over its pixel count, truncating. Sums and counts are 32-bit unsigned
// and wrap, as per-pixel accumulation would.
inline uint8_t BoxMean(uint32_t sum, uint32_t count) {
    return static_cast<uint8_t>(sum / count);
}

// Counts below this divide by a multiply-shift: a box's sums are at most 255 x count (no wrap),
// and for such sums (sum x ceil(2^40 / count)) >> 40 is sum / count exactly while
// 255 x count^2 < 2^40.
constexpr uint32_t kReciprocalLimit = 65536;

inline uint64_t Reciprocal(uint32_t count) {
    return ((uint64_t{1} << 40) + count - 1) / count;
}

inline uint8_t BoxMeanBy(uint32_t sum, uint64_t reciprocal) {
    return static_cast<uint8_t>((sum * reciprocal) >> 40);
}

// The box average keeps one destination row of sums: source rows map to destination rows in
// order, so each destination row is finished before the next starts. The rows of one box are
// first summed per source column (16-bit, vectorisable), then each destination column adds
// its run of source columns. Every sum is taken modulo 2^32, so the bytes equal those of one
// accumulator cell per destination pixel.
class BoxReducer {
public:
    BoxReducer(const DibInfo& source, const DibInfo& dest)
        : src_(source), dst_(dest), xstep_(BoxStep(dest.Width, source.Width)),
          ystep_(BoxStep(dest.Height, source.Height)) {}

    bool Allocate() {
        const auto ws = static_cast<size_t>(src_.Width);
        const auto wd = static_cast<size_t>(dst_.Width);
        runStart_.reset(new (std::nothrow) int32_t[wd + 1]);
        reciprocals_.reset(new (std::nothrow) uint64_t[wd + 1]);
        columnSums_.reset(new (std::nothrow) uint16_t[3 * ws]);
        rowSums_.reset(new (std::nothrow) uint32_t[3 * wd]);
        return runStart_ && columnSums_ && rowSums_ && reciprocals_;
    }

    void Run() {
        FindColumnRuns();
        const int32_t hs = src_.Height;
        const int32_t lastRow = dst_.Height - 1;
        int32_t r = 0;
        while (r < hs) {
            const int32_t ty = BoxTarget(r, ystep_, lastRow);
            int32_t end = r + 1;
            while (end < hs && BoxTarget(end, ystep_, lastRow) == ty)
                ++end;
            std::fill_n(rowSums_.get(), 3 * static_cast<size_t>(dst_.Width), 0u);
            for (int32_t first = r; first < end; first += kRowsPerU16Sum) {
                SumColumns(first, std::min(end, first + kRowsPerU16Sum));
                AddRuns();
            }
            WriteRow(ty, static_cast<uint32_t>(end - r));
            r = end;
        }
    }

private:
    // runStart_[tx] .. runStart_[tx + 1] are the source columns of destination column tx; a
    // column that no source column reaches gets an empty run.
    void FindColumnRuns() {
        const int32_t wd = dst_.Width;
        int32_t tx = 0;
        runStart_[0] = 0;
        for (int32_t c = 0; c < src_.Width; ++c) {
            const int32_t t = BoxTarget(c, xstep_, wd - 1);
            while (tx < t)
                runStart_[++tx] = c;
        }
        while (tx < wd)
            runStart_[++tx] = src_.Width;
        maxRun_ = 0;
        for (tx = 0; tx < wd; ++tx)
            maxRun_ = std::max(maxRun_, runStart_[tx + 1] - runStart_[tx]);
    }

    void SumColumns(int32_t first, int32_t end) {
        const std::ptrdiff_t stride = Stride(src_.Width);
        const size_t n = 3 * static_cast<size_t>(src_.Width);
        uint16_t* sums = columnSums_.get();
        const uint8_t* row = Row(src_.Bits, stride, first);
        for (size_t i = 0; i < n; ++i)
            sums[i] = row[i];
        for (int32_t r = first + 1; r < end; ++r) {
            row = Row(src_.Bits, stride, r);
            for (size_t i = 0; i < n; ++i)
                sums[i] = static_cast<uint16_t>(sums[i] + row[i]);
        }
    }

    void AddRuns() {
        const uint16_t* col = columnSums_.get();
        uint32_t* out = rowSums_.get();
        for (int32_t tx = 0; tx < dst_.Width; ++tx, out += 3) {
            const uint16_t* p = col + 3 * static_cast<size_t>(runStart_[tx]);
            const int32_t run = runStart_[tx + 1] - runStart_[tx];
            // Shrinking by less than two, runs of one and two columns are all there is.
            if (run == 1) {
                out[0] += p[0];
                out[1] += p[1];
                out[2] += p[2];
                continue;
            }
            if (run == 2) {
                out[0] += static_cast<uint32_t>(p[0]) + p[3];
                out[1] += static_cast<uint32_t>(p[1]) + p[4];
                out[2] += static_cast<uint32_t>(p[2]) + p[5];
                continue;
            }
            uint32_t s0 = 0, s1 = 0, s2 = 0;
            for (const uint16_t* end = p + 3 * static_cast<size_t>(run); p != end; p += 3) {
                s0 += p[0];
                s1 += p[1];
                s2 += p[2];
            }
            out[0] += s0;
            out[1] += s1;
            out[2] += s2;
        }
    }

    void WriteRow(int32_t ty, uint32_t rows) {
        uint8_t* out = Row(dst_.Bits, Stride(dst_.Width), ty);
        const uint32_t* sums = rowSums_.get();
        // Every count is rows x a run of 0 .. maxRun_ columns: one reciprocal per run length,
        // when they are fewer than the columns and all the counts small enough.
        if (maxRun_ < dst_.Width && static_cast<uint64_t>(maxRun_) * rows < kReciprocalLimit) {
            uint64_t* reciprocal = reciprocals_.get();
            for (int32_t run = 1; run <= maxRun_; ++run)
                reciprocal[run] = Reciprocal(static_cast<uint32_t>(run) * rows);
            for (int32_t tx = 0; tx < dst_.Width; ++tx, out += 3, sums += 3) {
                const int32_t run = runStart_[tx + 1] - runStart_[tx];
                if (run == 0) continue;
                out[0] = BoxMeanBy(sums[0], reciprocal[run]);
                out[1] = BoxMeanBy(sums[1], reciprocal[run]);
                out[2] = BoxMeanBy(sums[2], reciprocal[run]);
            }
            return;
        }
        for (int32_t tx = 0; tx < dst_.Width; ++tx, out += 3, sums += 3) {
            const auto run = static_cast<uint32_t>(runStart_[tx + 1] - runStart_[tx]);
            const uint32_t count = run * rows;
            if (count == 0) continue;
            out[0] = BoxMean(sums[0], count);
            out[1] = BoxMean(sums[1], count);
            out[2] = BoxMean(sums[2], count);
        }
    }

    const DibInfo src_;
    const DibInfo dst_;
    const int64_t xstep_;
    const int64_t ystep_;
    std::unique_ptr<int32_t[]> runStart_;
    std::unique_ptr<uint16_t[]> columnSums_;
    std::unique_ptr<uint32_t[]> rowSums_;
    std::unique_ptr<uint64_t[]> reciprocals_; // by run length, for the current row
    int32_t maxRun_ = 0;
};

} // namespace
} // namespace rastrel

extern "C" RASTREL_API int32_t ReSamplePic(const DibInfo* source, const DibInfo* dest) {
    using namespace rastrel;
    const int32_t ws = source->Width, hs = source->Height;
    const int32_t wd = dest->Width, hd = dest->Height;
    const bool equal = ws == wd && hs == hd;
    const bool reducing = !equal && ws >= wd && hs >= hd;
    const int32_t status = reducing ? kReduced : kCopiedOrEnlarged;
    if (wd <= 0 || hd <= 0) return status;
    // An empty source cannot be shrunk into a non-empty destination: it takes the scaling
    // path below, whose samples all fall outside and paint black.

    if (equal) {
        // Whole rows, padding included.
        std::memmove(dest->Bits, source->Bits, static_cast<size_t>(Stride(ws) * hs));
    } else if (reducing) {
        BoxReducer reducer(*source, *dest);
        // Without room for the sums the destination stays as it was.
        if (reducer.Allocate()) reducer.Run();
    } else {
        const DibPointF origin{0.0f, 0.0f};
        const DibPointF sourceSize{static_cast<float>(ws), static_cast<float>(hs)};
        const DibPointF destSize{static_cast<float>(wd), static_cast<float>(hd)};
        ScalePastePic(source, &origin, &sourceSize, dest, &origin, &destSize);
    }
    return status;
}
