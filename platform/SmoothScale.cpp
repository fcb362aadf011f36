#include "platform/SmoothScale.h"

#include "platform/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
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

// One target pixel from its taps over a row of B, G, R floats: each channel summed in tap order,
// then rounded half away from zero and limited to 0..255, as std::lround and a clamp would. The
// three channels ride in one vector with a fourth lane that is thrown away, so `in` must have a
// float to spare after the last pixel it reads.
inline QRgb TapPixel(const float* in, const float* w, int count) {
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < count; ++k)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w[k]), _mm_loadu_ps(in + 3 * k)));
    // Below 2^31 the fraction v - trunc(v) is exact, so comparing it with a half rounds exactly.
    __m128i whole = _mm_cvttps_epi32(sum);
    const __m128 fraction = _mm_sub_ps(sum, _mm_cvtepi32_ps(whole));
    whole = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f))));
    const __m128i narrow = _mm_packs_epi32(whole, whole);
    const auto bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(narrow, narrow)));
    return 0xff000000u | (bytes & 0x00ffffffu);
}

// One source row (top-down index) as B, G, R floats.
void ReadDibRow(const uint8_t* bits, int width, int height, int y, std::vector<float>& out) {
    const uint8_t* row = bits + std::size_t(height - 1 - y) * std::size_t(DibStride(width));
    // As ReadRow gives an opaque pixel: c x 1 + 0.
    for (std::size_t i = 0; i < std::size_t(3 * width); ++i)
        out[i] = float(row[i]);
}

// Source rows made into floats once each: the rows a target row reads overlap the next one's.
template <typename Read> class RowCache {
public:
    RowCache(std::size_t rowCount, std::size_t rowFloats, Read read)
        : read_(std::move(read)), index_(rowCount, -1),
          rows_(rowCount, std::vector<float>(rowFloats)) {}

    const std::vector<float>& Row(int y) {
        std::size_t oldest = 0;
        for (std::size_t i = 0; i < index_.size(); ++i) {
            if (index_[i] == y) return rows_[i];
            if (index_[i] < index_[oldest]) oldest = i;
        }
        read_(y, rows_[oldest]);
        index_[oldest] = y;
        return rows_[oldest];
    }

private:
    Read read_;
    std::vector<int> index_;
    std::vector<std::vector<float>> rows_;
};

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

template <typename Read> QImage Scale(int sw, int sh, QSize size, Read read) {
    QImage target = NewTarget(size);
    if (target.isNull()) return {};
    const int tw = size.width(), th = size.height();
    const Taps across = MakeTaps(sw, tw);
    const Taps down = MakeTaps(sh, th);
    const int most = *std::max_element(down.count.begin(), down.count.end());
    RowCache<Read> rows(std::size_t(most), std::size_t(sw) * 3, std::move(read));
    // A float to spare after the last pixel, for TapPixel.
    std::vector<float> mixed(std::size_t(sw) * 3 + 1);
    for (int y = 0; y < th; ++y) {
        // Down: the weighted source rows of this target row.
        std::fill(mixed.begin(), mixed.end(), 0.0f);
        for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
            const std::vector<float>& row = rows.Row(down.first[std::size_t(y)] + k);
            const float weight = down.weights[std::size_t(down.offset[std::size_t(y)] + k)];
            for (std::size_t i = 0; i < row.size(); ++i)
                mixed[i] += weight * row[i];
        }
        // Across.
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < tw; ++x)
            out[x] = TapPixel(&mixed[std::size_t(3 * across.first[std::size_t(x)])],
                              &across.weights[std::size_t(across.offset[std::size_t(x)])],
                              across.count[std::size_t(x)]);
    }
    return target;
}

} // namespace

QImage SmoothScaled(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    try {
        return Scale(source.width(), source.height(), size,
                     [&source](int y, std::vector<float>& out) { ReadRow(source, y, out); });
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QImage SmoothScaledDib(const uint8_t* bits, int width, int height, QSize size) {
    if (!bits || width <= 0 || height <= 0 || size.isEmpty()) return {};
    try {
        return Scale(width, height, size, [=](int y, std::vector<float>& out) {
            ReadDibRow(bits, width, height, y, out);
        });
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace vellora::platform
