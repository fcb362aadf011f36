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
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

std::vector<uint8_t> Plasma(int w, int h, uint32_t seed) {
    const int64_t stride = platform::DibStride(w);
    std::vector<uint8_t> bits(static_cast<size_t>(stride * h));
    std::vector<float> a(w), b(h), c(w + h), d(w + h);
    for (int x = 0; x < w; ++x)
        a[x] = std::sin(x * 0.0021f + seed) + 0.3f * std::sin(x * 0.0137f);
    for (int y = 0; y < h; ++y)
        b[y] = std::sin(y * 0.0031f) + 0.3f * std::cos(y * 0.011f + seed);
    for (int i = 0; i < w + h; ++i) {
        c[i] = std::sin(i * 0.0017f);
        d[i] = std::sin(i * 0.0043f + seed);
    }
    uint32_t noise = seed * 2654435761u + 1;
    auto grain = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<int>(noise >> 29) - 4;
    };
    auto clamp = [](float v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int y = 0; y < h; ++y) {
        uint8_t* p = bits.data() + y * stride;
        for (int x = 0; x < w; ++x, p += 3) {
            p[0] = clamp(128 + 50 * (a[x] * b[y] + c[x + y]) + grain());
            p[1] = clamp(128 + 50 * (b[y] + d[x - y + h - 1]) * 0.6f + grain());
            p[2] = clamp(128 + 50 * (a[x] + c[x + y]) * 0.6f + grain());
        }
    }
    return bits;
}

void WriteJpeg(const QString& path, int w, int h, uint32_t seed) {
    const std::vector<uint8_t> bits = Plasma(w, h, seed);
    std::unique_ptr<void, TjFree> tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), bits.data(), w, static_cast<int>(platform::DibStride(w)), h, TJPF_BGR,
                    &jpeg, &size, TJSAMP_420, 90, TJFLAG_BOTTOMUP) != 0)
        throw std::runtime_error(tjGetErrorStr2(tj.get()));
    QFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(reinterpret_cast<const char*>(jpeg), static_cast<qint64>(size)) ==
                        static_cast<qint64>(size);
    tjFree(jpeg);
    if (!ok) throw std::runtime_error("cannot write " + path.toStdString());
}

void WriteMask(const QString& path, int w, int h) {
    const int64_t stride = platform::DibStride(w);
    std::vector<uint8_t> bits(static_cast<size_t>(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w * 0.45), dy = (y - h / 2.0) / (h * 0.45);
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
