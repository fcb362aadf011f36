// Kernel timings, each next to a memcpy of its source buffer timed in the same iterations: the
// reported time is the kernel's, `memcpy_ms` the copy's and `ratio` kernel over memcpy.
#include "rastrel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Picture {
    int width, height;
    std::vector<uint8_t> bytes;

    Picture(int w, int h) : width(w), height(h), bytes(size_t(((w * 3 + 3) & ~3)) * h) {}
    int stride() const { return (width * 3 + 3) & ~3; }
    DibInfo info() { return DibInfo{bytes.data(), width, height}; }
    uint8_t* px(int x, int y) { return bytes.data() + size_t(y) * stride() + 3 * size_t(x); }
};

Picture Noise(int w, int h, uint32_t seed) {
    Picture p(w, h);
    uint32_t s = seed;
    for (auto& b : p.bytes) {
        s = s * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(s >> 24);
    }
    return p;
}

// Bands of 255 (paste), 0 (keep) and in-between weights across the picture.
Picture MixedMask(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = x % 300;
            const int weight = band < 100 ? 255 : band < 200 ? 0 : 1 + (7 * x + y) % 254;
            std::memset(p.px(x, y), weight, 3);
        }
    return p;
}

Picture Disc(int w, int h, double radius) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = std::hypot(x - w / 2.0, y - h / 2.0) <= radius;
            std::memset(p.px(x, y), in ? 255 : 0, 3);
        }
    return p;
}

// Solid to two thirds of the radius, then fading to 0 at the rim.
Picture SoftBrush(int size) {
    Picture p(size, size);
    const double r = size / 2.0, solid = r * 2 / 3;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            const double w = d <= solid ? 1.0 : d >= r ? 0.0 : (r - d) / (r - solid);
            std::memset(p.px(x, y), static_cast<int>(w * 255), 3);
        }
    return p;
}

// Each iteration copies `bytes` from `from` to `to` (timed as the baseline), then runs the
// kernel (timed as the result). The copy may double as the reset of an in-place kernel's input.
template <class Kernel>
void AgainstMemcpy(benchmark::State& state, uint8_t* to, const uint8_t* from, size_t bytes,
                   Kernel kernel) {
    using Clock = std::chrono::steady_clock;
    double kernelSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(to, from, bytes);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(kernel());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double k = std::chrono::duration<double>(t2 - t1).count();
        kernelSeconds += k;
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(k);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["memcpy_ms"] = copySeconds / n * 1e3;
    state.counters["ratio"] = kernelSeconds / copySeconds;
}

constexpr int kW = 6000, kH = 4000;

void BM_ReSamplePic(benchmark::State& state) {
    Picture src = Noise(kW, kH, 1), scratch(kW, kH), dst(1500, 1000);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), src.bytes.data(), src.bytes.size(),
                  [&] { return ReSamplePic(&s, &d); });
}

void BM_RotateQuarter(benchmark::State& state) {
    Picture src = Noise(kW, kH, 2), scratch(kW, kH), dst(kH, kW);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), src.bytes.data(), src.bytes.size(),
                  [&] { return Rotate(&s, &d, 1); });
}

void BM_AdjustRGB(benchmark::State& state) {
    Picture original = Noise(kW, kH, 3), work(kW, kH);
    DibInfo w = work.info();
    AgainstMemcpy(state, work.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return AdjustRGB(&w, 200, 300, 255); });
}

void BM_PastePicAlpha(benchmark::State& state) {
    Picture src = Noise(kW, kH, 4), mask = MixedMask(kW, kH);
    Picture original = Noise(kW, kH, 5), dst(kW, kH);
    DibInfo s = src.info(), m = mask.info(), d = dst.info();
    const DibPoint at{0, 0};
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return PastePicAlpha(&d, &s, &m, &at); });
}

void BM_HighLightEdges(benchmark::State& state) {
    Picture disc = Disc(1500, 1000, 450), brush = SoftBrush(41);
    Picture scratch(1500, 1000), dst(1500, 1000);
    DibInfo s = disc.info(), b = brush.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), disc.bytes.data(), disc.bytes.size(),
                  [&] { return HighLightEdges(&s, &d, &b); });
}

} // namespace

BENCHMARK(BM_ReSamplePic)
    ->Name("ReSamplePic/6000x4000_to_1500x1000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateQuarter)
    ->Name("Rotate/code1_6000x4000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustRGB)
    ->Name("AdjustRGB/6000x4000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastePicAlpha)
    ->Name("PastePicAlpha/6000x4000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighLightEdges)
    ->Name("HighLightEdges/1500x1000_disc_41px_brush")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
