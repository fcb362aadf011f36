#include "platform/SmoothScale.h"

#include "platform/PixelBuffer.h"
#include "platform/SmoothScaleAvx2.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include <emmintrin.h>

namespace vellora::platform {
namespace {

// For one axis: the source pixels each target pixel reads and their weights (summing to 1).
struct Taps {
    std::vector<int> first;     // per target pixel: its first source pixel
    std::vector<int> count;     // per target pixel: how many
    std::vector<float> weights; // all weights, target pixel after target pixel
    std::vector<int> offset;    // per target pixel: where its weights start
};

Taps MakeTaps(int sourceLength, int targetLength) {
    Taps taps;
    taps.first.resize(std::size_t(targetLength));
    taps.count.resize(std::size_t(targetLength));
    taps.offset.resize(std::size_t(targetLength));
    const double scale = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        taps.offset[std::size_t(i)] = int(taps.weights.size());
        if (scale >= 1) {
            // The target pixel covers [a, b) of the source.
            const double a = i * scale, b = std::min<double>(sourceLength, (i + 1) * scale);
            const int first = int(a), last = std::min(sourceLength - 1, int(std::ceil(b)) - 1);
            for (int s = first; s <= last; ++s)
                taps.weights.push_back(
                    float((std::min<double>(b, s + 1) - std::max<double>(a, s)) / (b - a)));
            taps.first[std::size_t(i)] = first;
            taps.count[std::size_t(i)] = last - first + 1;
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, sourceLength - 1.0);
            const int first = std::min(int(centre), std::max(0, sourceLength - 2));
            const double t = std::clamp(centre - first, 0.0, 1.0);
            taps.first[std::size_t(i)] = first;
            taps.count[std::size_t(i)] = sourceLength > 1 ? 2 : 1;
            taps.weights.push_back(float(1 - t));
            if (sourceLength > 1) taps.weights.push_back(float(t));
        }
    }
    return taps;
}

int MostTaps(const Taps& taps) {
    return taps.count.empty() ? 0 : *std::max_element(taps.count.begin(), taps.count.end());
}

// One source row as B, G, R floats, transparent pixels on white.
void ReadRow(const QImage& source, int y, std::vector<float>& out) {
    const int w = source.width();
    QImage converted;
    const QRgb* row = nullptr;
    const QImage::Format format = source.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    } else {
        // Small enough that Qt converts it on this thread.
        converted = source.copy(0, y, w, 1).convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull()) throw std::bad_alloc();
        row = reinterpret_cast<const QRgb*>(converted.constScanLine(0));
    }
    const bool alpha = format != QImage::Format_RGB32;
    for (int x = 0; x < w; ++x) {
        const QRgb p = row[x];
        const float a = alpha ? qAlpha(p) / 255.0f : 1.0f;
        const float white = 255 * (1 - a);
        out[std::size_t(3 * x)] = qBlue(p) * a + white;
        out[std::size_t(3 * x + 1)] = qGreen(p) * a + white;
        out[std::size_t(3 * x + 2)] = qRed(p) * a + white;
    }
}

// Across, every target pixel reads the same number of source pixels: its own taps with zero
// weights before or after them, so that the loops have no branch that depends on the pixel.
// 0 + 0 x p is 0 and s + 0 x p is s for the finite, non-negative values here, so the sums keep
// their bytes.
struct EvenTaps {
    int count = 0;
    std::vector<int> first;     // per target pixel: its first source pixel read
    std::vector<float> weights; // count per target pixel
    // For the 32-byte form: per pair of pixels and tap, the first's weight four times, then the
    // second's.
    std::vector<float> pairWeights;
};

EvenTaps MakeEvenTaps(const Taps& taps, int sourceLength) {
    EvenTaps even;
    even.count = MostTaps(taps);
    const std::size_t n = taps.first.size();
    even.first.resize(n);
    even.weights.assign(n * std::size_t(even.count), 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const int first = std::min(taps.first[i], sourceLength - even.count);
        even.first[i] = first;
        const int skip = taps.first[i] - first;
        for (int k = 0; k < taps.count[i]; ++k)
            even.weights[i * std::size_t(even.count) + std::size_t(skip + k)] =
                taps.weights[std::size_t(taps.offset[i] + k)];
    }
    if (detail::ScaleWithAvx2()) {
        const auto count = std::size_t(even.count);
        even.pairWeights.resize(n / 2 * count * 8);
        for (std::size_t pair = 0; pair < n / 2; ++pair)
            for (std::size_t k = 0; k < count; ++k)
                for (std::size_t half = 0; half < 2; ++half)
                    std::fill_n(even.pairWeights.begin() +
                                    std::ptrdiff_t(((pair * count + k) * 2 + half) * 4),
                                4, even.weights[(2 * pair + half) * count + k]);
    }
    return even;
}

// One target pixel's sums over a row of B, G, R floats: each channel summed in tap order. The
// three channels ride in one vector with a fourth lane that is thrown away, so `in` must have a
// float to spare after the last pixel it reads. Count is the taps when known at compile time.
template <int Count> inline __m128 TapSum(const float* in, const float* w, int count) {
    if constexpr (Count > 0) count = Count;
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < count; ++k)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w[k]), _mm_loadu_ps(in + 3 * k)));
    return sum;
}

// Rounded half away from zero, as std::lround: below 2^31 the fraction v - trunc(v) is exact,
// so comparing it with a half rounds exactly.
inline __m128i Rounded(__m128 sum) {
    const __m128i whole = _mm_cvttps_epi32(sum);
    const __m128 fraction = _mm_sub_ps(sum, _mm_cvtepi32_ps(whole));
    return _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f))));
}

// Across: target row pixels from the mixed source row, limited to 0..255 by saturating packs
// (as a clamp would), four pixels a store.
template <int Count>
void TapRowOf(const float* mixed, const EvenTaps& across, QRgb* out, int x, int tw) {
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const int count = across.count;
    const int* first = across.first.data();
    const float* weights = across.weights.data();
    const auto sum = [&](int at) {
        return TapSum<Count>(mixed + 3 * first[at], weights + std::ptrdiff_t(at) * count, count);
    };
    for (; x + 4 <= tw; x += 4) {
        const __m128i low = _mm_packs_epi32(Rounded(sum(x)), Rounded(sum(x + 1)));
        const __m128i high = _mm_packs_epi32(Rounded(sum(x + 2)), Rounded(sum(x + 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    for (; x < tw; ++x) {
        const __m128i narrow = _mm_packs_epi32(Rounded(sum(x)), _mm_setzero_si128());
        out[x] = QRgb(_mm_cvtsi128_si32(_mm_or_si128(_mm_packus_epi16(narrow, narrow), opaque)));
    }
}

void TapRow(const float* mixed, const EvenTaps& across, QRgb* out, int tw) {
    const int x = across.pairWeights.empty()
                      ? 0
                      : detail::TapRowAvx2(mixed, across.first.data(), across.pairWeights.data(),
                                           across.count, out, tw);
    switch (across.count) {
    case 1:
        return TapRowOf<1>(mixed, across, out, x, tw);
    case 2:
        return TapRowOf<2>(mixed, across, out, x, tw);
    case 3:
        return TapRowOf<3>(mixed, across, out, x, tw);
    case 4:
        return TapRowOf<4>(mixed, across, out, x, tw);
    default:
        return TapRowOf<0>(mixed, across, out, x, tw);
    }
}

// Source rows of the image layout (top-down index), read as they are.
class DibRows {
public:
    DibRows(const uint8_t* bits, int width, int height)
        : bits_(bits), height_(height), stride_(std::size_t(DibStride(width))) {}
    const uint8_t* Row(int y) const { return bits_ + std::size_t(height_ - 1 - y) * stride_; }

private:
    const uint8_t* bits_;
    int height_;
    std::size_t stride_;
};

// Source rows of a QImage made into B, G, R floats once each: the rows a target row reads
// overlap the next one's.
class ImageRows {
public:
    ImageRows(const QImage& source, std::size_t rowCount)
        : source_(source), index_(rowCount, -1),
          rows_(rowCount, std::vector<float>(std::size_t(source.width()) * 3)) {}

    const float* Row(int y) {
        std::size_t oldest = 0;
        for (std::size_t i = 0; i < index_.size(); ++i) {
            if (index_[i] == y) return rows_[i].data();
            if (index_[i] < index_[oldest]) oldest = i;
        }
        ReadRow(source_, y, rows_[oldest]);
        index_[oldest] = y;
        return rows_[oldest].data();
    }

private:
    const QImage& source_;
    std::vector<int> index_;
    std::vector<std::vector<float>> rows_;
};

inline void Load16(const float* p, __m128 (&v)[4]) {
    for (int j = 0; j < 4; ++j)
        v[j] = _mm_loadu_ps(p + 4 * j);
}

inline void Load16(const uint8_t* p, __m128 (&v)[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    v[0] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero));
    v[1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero));
    v[2] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero));
    v[3] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero));
}

// Down: out[i] = 0 + w[0] x rows[0][i] + w[1] x rows[1][i] + ..., added in that order (the
// bytes of the page depend on it), sixteen values at a time.
template <typename T>
void MixRows(const T* const* rows, const float* w, int count, float* out, std::size_t n) {
    std::size_t i = 0;
    if constexpr (std::is_same_v<T, uint8_t>)
        if (detail::ScaleWithAvx2()) i = detail::MixRowsAvx2(rows, w, count, out, n);
    for (; i + 16 <= n; i += 16) {
        __m128 sum[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
        for (int k = 0; k < count; ++k) {
            const __m128 weight = _mm_set1_ps(w[k]);
            __m128 v[4];
            Load16(rows[k] + i, v);
            for (int j = 0; j < 4; ++j)
                sum[j] = _mm_add_ps(sum[j], _mm_mul_ps(weight, v[j]));
        }
        for (int j = 0; j < 4; ++j)
            _mm_storeu_ps(out + i + 4 * j, sum[j]);
    }
    for (; i < n; ++i) {
        float sum = 0;
        for (int k = 0; k < count; ++k)
            sum += w[k] * float(rows[k][i]);
        out[i] = sum;
    }
}

// A 32-bit image in a recycled pixel block, every byte to be written by the caller: a printed
// page's picture would otherwise cost a fresh mapping and a page fault per 4 KiB each page.
QImage NewTarget(QSize size) {
    const auto bytesPerLine = qsizetype{4} * size.width();
    auto block = std::make_unique<PixelBuffer>(
        PixelBuffer::AllocateForOverwrite(std::size_t(bytesPerLine) * std::size_t(size.height())));
    if (!*block) return {};
    QImage image(
        block->data(), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* info) { delete static_cast<PixelBuffer*>(info); }, block.get());
    if (!image.isNull()) block.release(); // the image's last copy hands it back
    return image;
}

template <typename Rows> QImage Scale(int sw, int sh, QSize size, Rows& rows) {
    QImage target = NewTarget(size);
    if (target.isNull()) return {};
    const int tw = size.width(), th = size.height();
    const EvenTaps across = MakeEvenTaps(MakeTaps(sw, tw), sw);
    const Taps down = MakeTaps(sh, th);
    using Element = std::remove_cv_t<std::remove_pointer_t<decltype(rows.Row(0))>>;
    std::vector<const Element*> mixing(std::size_t(MostTaps(down)));
    // A float to spare after the last pixel, for TapSum.
    std::vector<float> mixed(std::size_t(sw) * 3 + 1);
    for (int y = 0; y < th; ++y) {
        const int count = down.count[std::size_t(y)];
        for (int k = 0; k < count; ++k)
            mixing[std::size_t(k)] = rows.Row(down.first[std::size_t(y)] + k);
        MixRows(mixing.data(), &down.weights[std::size_t(down.offset[std::size_t(y)])], count,
                mixed.data(), std::size_t(sw) * 3);
        TapRow(mixed.data(), across, reinterpret_cast<QRgb*>(target.scanLine(y)), tw);
    }
    return target;
}

} // namespace

QImage SmoothScaled(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    try {
        const Taps down = MakeTaps(source.height(), size.height());
        ImageRows rows(source, std::size_t(MostTaps(down)));
        return Scale(source.width(), source.height(), size, rows);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QImage SmoothScaledDib(const uint8_t* bits, int width, int height, QSize size) {
    if (!bits || width <= 0 || height <= 0 || size.isEmpty()) return {};
    try {
        DibRows rows(bits, width, height);
        return Scale(width, height, size, rows);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace vellora::platform
