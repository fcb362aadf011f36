/*
 * Makes made-up pictures as B, G, R rows with DIB strides and writes them as JPEG through
 * TurboJPEG, encoded with the bottom-up flag. Plasma sums sine tables indexed by column, row and
 * both diagonals, plus a little grain. WritePhotoJpeg adds three layers of smoothed value noise
 * and stronger grain to it. WriteMask fills an oval. The same seed gives the same picture.
 */
#include "bench/BenchPictures.h"

#include "platform/PixelBuffer.h"

#include <QFile>

#include <turbojpeg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vellora::bench {
namespace {

struct TjFree {
    // Lets a unique_ptr own a TurboJPEG handle so it is destroyed on every exit, a thrown error
    // included.
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

std::vector<uint8_t> Plasma(int w, int h, uint32_t seed) {
    const int64_t stride = platform::DibStride(w);
    // Each pixel takes 3 bytes, so any padding at the end of a stride-wide row stays zero.
    std::vector<uint8_t> bits(static_cast<size_t>(stride * h));
    std::vector<float> a(w), b(h), c(w + h), d(w + h);
    for (int x = 0; x < w; ++x)
        a[x] = std::sin(x * 0.0021f + seed) + 0.3f * std::sin(x * 0.0137f);
    for (int y = 0; y < h; ++y)
        b[y] = std::sin(y * 0.0031f) + 0.3f * std::cos(y * 0.011f + seed);
    // c is indexed by x + y and d by x - y + h - 1, which runs from 0 to w + h - 2, so both need w
    // + h entries.
    for (int i = 0; i < w + h; ++i) {
        c[i] = std::sin(i * 0.0017f);
        d[i] = std::sin(i * 0.0043f + seed);
    }
    uint32_t noise = seed * 2654435761u + 1;
    auto grain = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        // The generator's top three bits minus 4 give grain from -4 to 3.
        return static_cast<int>(noise >> 29) - 4;
    };
    auto clamp = [](float v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int y = 0; y < h; ++y) {
        uint8_t* p = bits.data() + y * stride;
        for (int x = 0; x < w; ++x, p += 3) {
            // Where a * b + c is 0 the blue byte is 128 plus grain; clamp pins sums outside 0 to
            // 255 at the ends.
            p[0] = clamp(128 + 50 * (a[x] * b[y] + c[x + y]) + grain());
            p[1] = clamp(128 + 50 * (b[y] + d[x - y + h - 1]) * 0.6f + grain());
            p[2] = clamp(128 + 50 * (a[x] + c[x + y]) * 0.6f + grain());
        }
    }
    return bits;
}

namespace {

// Value noise: a random grid every `cell` pixels, blended smoothly between its points.
class ValueNoise {
public:
    ValueNoise(int w, int h, int cell, uint32_t seed)
        : cell_(cell), columns_(w / cell + 2),
          grid_(static_cast<size_t>(columns_) * (h / cell + 2)) {
        for (float& v : grid_) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits are scaled to [0, 1), then shifted to [-0.5, 0.5).
            v = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        }
    }
    float At(int x, int y) const {
        const int gx = x / cell_, gy = y / cell_;
        // For cell 24 and x = 36, gx is 1 and fx is Smooth(0.5) = 0.5, halfway between grid
        // columns 1 and 2.
        const float fx = Smooth(static_cast<float>(x % cell_) / cell_);
        const float fy = Smooth(static_cast<float>(y % cell_) / cell_);
        const float* row0 = &grid_[static_cast<size_t>(gy) * columns_ + gx];
        const float* row1 = row0 + columns_;
        const float top = row0[0] + (row0[1] - row0[0]) * fx;
        const float bottom = row1[0] + (row1[1] - row1[0]) * fx;
        return top + (bottom - top) * fy;
    }

private:
    // Zero slope at both ends keeps the grid lines from showing as creases.
    static float Smooth(float t) { return t * t * (3 - 2 * t); }
    int cell_;
    int columns_;
    std::vector<float> grid_;
};

void Encode(const QString& path, const std::vector<uint8_t>& bits, int w, int h, int quality) {
    std::unique_ptr<void, TjFree> tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), bits.data(), w, static_cast<int>(platform::DibStride(w)), h, TJPF_BGR,
                    &jpeg, &size, TJSAMP_420, quality, TJFLAG_BOTTOMUP) != 0)
        throw std::runtime_error(tjGetErrorStr2(tj.get()));
    QFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(reinterpret_cast<const char*>(jpeg), static_cast<qint64>(size)) ==
                        static_cast<qint64>(size);
    // The buffer is freed before the check, so a failed write throws without leaking it.
    tjFree(jpeg);
    if (!ok) throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

void WriteJpeg(const QString& path, int w, int h, uint32_t seed) {
    Encode(path, Plasma(w, h, seed), w, h, 90);
}

void WritePhotoJpeg(const QString& path, int w, int h, uint32_t seed) {
    std::vector<uint8_t> bits = Plasma(w, h, seed);
    // Octaves of detail down to a few pixels, and sensor grain, as in a sharp photo.
    const ValueNoise coarse(w, h, 24, seed * 3 + 1), medium(w, h, 7, seed * 5 + 2),
        fine(w, h, 2, seed * 7 + 3);
    uint32_t grain = seed * 2246822519u + 7;
    const int64_t stride = platform::DibStride(w);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = bits.data() + y * stride;
        for (int x = 0; x < w; ++x, p += 3) {
            const float detail = 60 * coarse.At(x, y) + 44 * medium.At(x, y) + 30 * fine.At(x, y);
            for (int c = 0; c < 3; ++c) {
                grain = grain * 1664525u + 1013904223u;
                const float v =
                    p[c] + detail * (0.8f + 0.2f * c) + static_cast<float>(grain >> 28) - 8;
                p[c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    Encode(path, bits, w, h, 92);
}

void WriteMask(const QString& path, int w, int h) {
    const int64_t stride = platform::DibStride(w);
    std::vector<uint8_t> bits(static_cast<size_t>(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w * 0.45), dy = (y - h / 2.0) / (h * 0.45);
            // The radii are 0.45 of each side about the centre: for w = 800, x = 760 gives dx = 1,
            // the edge.
            std::memset(bits.data() + y * stride + 3 * x, dx * dx + dy * dy <= 1 ? 255 : 0, 3);
        }
    std::unique_ptr<void, TjFree> tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(tj.get(), bits.data(), w, static_cast<int>(stride), h, TJPF_BGR, &jpeg, &size,
                TJSAMP_444, 95, TJFLAG_BOTTOMUP);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
}

} // namespace vellora::bench
