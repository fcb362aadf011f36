// Kernel timings, each next to a memcpy of its source buffer timed in the same iterations: the
// reported time is the kernel's, `memcpy_ms` the copy's and `ratio` kernel over memcpy.
#include "rastrel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Three bytes per pixel in rows padded to a multiple of four bytes. Width 1501 gives 4503 bytes,
// rounded up to 4504. The buffer is stride times height, zero-filled.
struct Picture {
    int width, height;
    std::vector<uint8_t> bytes;

    // The stride is computed inline because bytes is sized in the initialiser list; it has to
    // match stride().
    Picture(int w, int h) : width(w), height(h), bytes(size_t(((w * 3 + 3) & ~3)) * h) {}
    int stride() const { return (width * 3 + 3) & ~3; }
    // The DibInfo holds the address of bytes' storage, so each benchmark takes info() only after
    // the Picture is in its final variable.
    DibInfo info() { return DibInfo{bytes.data(), width, height}; }
    // Address of pixel (x, y)'s first byte, with y and x widened to size_t before multiplying.
    uint8_t* px(int x, int y) { return bytes.data() + size_t(y) * stride() + 3 * size_t(x); }
};

// Each byte is the top 8 bits of a linear congruential step on a 32-bit state. The seed fixes the
// content, so different seeds give source and destination different noise.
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
            // Every 300 columns repeat: columns 0 to 99 give 255, 100 to 199 give 0, and 200 to
            // 299 give weights from 1 to 254 that vary with x and y. For x = 250 and y = 0 this is
            // 1 + 1750 % 254 = 227.
            const int weight = band < 100 ? 255 : band < 200 ? 0 : 1 + (7 * x + y) % 254;
            // All three bytes of a pixel get the same weight.
            std::memset(p.px(x, y), weight, 3);
        }
    return p;
}

Picture Disc(int w, int h, double radius) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pixel is inside when its distance from the picture centre is at most radius. At
            // 1500 x 1000 with radius 450 the disc stays within the picture.
            const bool in = std::hypot(x - w / 2.0, y - h / 2.0) <= radius;
            std::memset(p.px(x, y), in ? 255 : 0, 3);
        }
    return p;
}

// Solid to two thirds of the radius, then fading to 0 at the rim.
Picture SoftBrush(int size) {
    Picture p(size, size);
    // For size 41, r = 20.5 and solid ≈ 13.67. A pixel centre at d = 17 gets (20.5 - 17) / 6.83 ≈
    // 0.51, stored as 130 because the cast truncates.
    const double r = size / 2.0, solid = r * 2 / 3;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Adding 0.5 measures from pixel centres, which keeps the brush symmetric about its
            // middle.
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
    // Both totals are summed over all iterations, so the counters set after the loop are averages
    // rather than the last iteration's values.
    double kernelSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(to, from, bytes);
        // ClobberMemory makes the copy's writes count as done before t1, so they are not folded
        // into the kernel's interval.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        // Keeping the kernel's return value alive stops the call from being optimised away.
        benchmark::DoNotOptimize(kernel());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double k = std::chrono::duration<double>(t2 - t1).count();
        kernelSeconds += k;
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        // Every registration in this file sets UseManualTime, so only this kernel interval is
        // reported and the copy stays out of it.
        state.SetIterationTime(k);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["memcpy_ms"] = copySeconds / n * 1e3;
    // Above 1 means the kernel took longer than copying its source buffer; a 30 ms kernel against
    // a 10 ms copy gives 3.
    state.counters["ratio"] = kernelSeconds / copySeconds;
}

// 6000 x 3 = 18000 is already a multiple of four, so these buffers carry no row padding.
constexpr int kW = 6000, kH = 4000;

void BM_ReSamplePic(benchmark::State& state) {
    // scratch only receives the baseline copy. The kernel reads src and writes dst, which is a
    // quarter of src's size on each side.
    Picture src = Noise(kW, kH, 1), scratch(kW, kH), dst(1500, 1000);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), src.bytes.data(), src.bytes.size(),
                  [&] { return ReSamplePic(&s, &d); });
}

void BM_RotateQuarter(benchmark::State& state) {
    // dst has src's width and height swapped.
    Picture src = Noise(kW, kH, 2), scratch(kW, kH), dst(kH, kW);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), src.bytes.data(), src.bytes.size(),
                  [&] { return Rotate(&s, &d, 1); });
}

void BM_AdjustRGB(benchmark::State& state) {
    // The copy restores work from original before each call, so AdjustRGB always starts from the
    // same pixels and never from its own previous output.
    Picture original = Noise(kW, kH, 3), work(kW, kH);
    DibInfo w = work.info();
    AgainstMemcpy(state, work.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return AdjustRGB(&w, 200, 300, 255); });
}

void BM_PastePicAlpha(benchmark::State& state) {
    Picture src = Noise(kW, kH, 4), mask = MixedMask(kW, kH);
    // The copy into dst resets it from original before each iteration, so every paste starts on
    // the same background.
    Picture original = Noise(kW, kH, 5), dst(kW, kH);
    DibInfo s = src.info(), m = mask.info(), d = dst.info();
    const DibPoint at{0, 0};
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return PastePicAlpha(&d, &s, &m, &at); });
}

void BM_HighLightEdges(benchmark::State& state) {
    // The kernel reads the disc with the 41-pixel brush; scratch only takes the baseline copy of
    // the disc.
    Picture disc = Disc(1500, 1000, 450), brush = SoftBrush(41);
    Picture scratch(1500, 1000), dst(1500, 1000);
    DibInfo s = disc.info(), b = brush.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), disc.bytes.data(), disc.bytes.size(),
                  [&] { return HighLightEdges(&s, &d, &b); });
}

// Page-sized cases: a 20 MP page (3800 x 5300) and a 10 MP mask (2700 x 3700).
constexpr int kPageW = 3800, kPageH = 5300, kMaskW = 2700, kMaskH = 3700;

// A frame: weight 255 in a band round the edge, soft inside it, 0 in the middle.
Picture FrameMask(int w, int h, int band) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // edge is the distance to the nearest border.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            // With band 120, edges 0 to 119 give 255, 120 to 239 fall from 255 to 2 (edge 180
            // gives 255 * 60 / 120 = 127), and edges of 240 or more give 0.
            const int weight = edge < band       ? 255
                               : edge < 2 * band ? 255 * (2 * band - edge) / band
                                                 : 0;
            std::memset(p.px(x, y), weight, 3);
        }
    return p;
}

void BM_PasteBrushAlphaPage(benchmark::State& state) {
    Picture original = Noise(kPageW, kPageH, 6), dst(kPageW, kPageH);
    // With a 120-pixel band, only a strip 240 pixels deep round the edge is nonzero; the rest of
    // the page has weight 0.
    Picture mask = FrameMask(kPageW, kPageH, 120);
    DibInfo d = dst.info(), m = mask.info();
    const DibPoint at{0, 0};
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return PasteBrushAlpha(&d, 0x336699, 60, &m, &at, 0); });
}

void BM_PasteAlphaMaskMask(benchmark::State& state) {
    Picture original = Noise(kMaskW, kMaskH, 7), dst(kMaskW, kMaskH);
    Picture mask = MixedMask(kMaskW, kMaskH);
    DibInfo d = dst.info(), m = mask.info();
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return PasteAlphaMask(&d, &m, 0x808080); });
}

void BM_PastePicAlphaPage(benchmark::State& state) {
    Picture src = Noise(kPageW, kPageH, 8), mask = MixedMask(kPageW, kPageH);
    Picture original = Noise(kPageW, kPageH, 9), dst(kPageW, kPageH);
    DibInfo s = src.info(), m = mask.info(), d = dst.info();
    const DibPoint at{0, 0};
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return PastePicAlpha(&d, &s, &m, &at); });
}

void BM_OrAlphaMaskMask(benchmark::State& state) {
    Picture src = Noise(kMaskW, kMaskH, 10);
    Picture original = Noise(kMaskW, kMaskH, 11), dst(kMaskW, kMaskH);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return OrAlphaMask(&d, &s); });
}

void BM_PaintRectanglePage(benchmark::State& state) {
    Picture original = Noise(kPageW, kPageH, 12), dst(kPageW, kPageH);
    DibInfo d = dst.info();
    // With p2 at the page size, the rectangle spans the whole page.
    const DibPoint p1{0, 0}, p2{kPageW, kPageH};
    AgainstMemcpy(state, dst.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return PaintRectangle(&d, &p1, &p2, 0xFFFFFF, 96); });
}

void BM_AddRGBPage(benchmark::State& state) {
    Picture original = Noise(kPageW, kPageH, 13), work(kPageW, kPageH);
    DibInfo w = work.info();
    AgainstMemcpy(state, work.bytes.data(), original.bytes.data(), original.bytes.size(),
                  [&] { return AddRGB(&w, 40, 40, 40); });
}

// Nearest-neighbour stretch of a whole picture (ReSamplePic's enlarging path).
void BM_ScaleStretch(benchmark::State& state, int sw, int sh, int dw, int dh) {
    // The baseline copies a buffer the size of the destination, since that is what the kernel
    // writes, not the source it reads.
    Picture src = Noise(sw, sh, 14), scratch(dw, dh), dst(dw, dh);
    DibInfo s = src.info(), d = dst.info();
    // One origin serves both source and destination. ss and ds are the full sizes, so the whole
    // source maps onto the whole destination.
    const DibPointF origin{0, 0}, ss{float(sw), float(sh)}, ds{float(dw), float(dh)};
    AgainstMemcpy(state, scratch.bytes.data(), dst.bytes.data(), dst.bytes.size(),
                  [&] { return ScalePastePic(&s, &origin, &ss, &d, &origin, &ds); });
}

void BM_ReSamplePicPage(benchmark::State& state) {
    // 4000 x 3000 to 2700 x 1900 shrinks by about 1.48 and 1.58, ratios that are neither whole nor
    // equal.
    Picture src = Noise(4000, 3000, 15), scratch(4000, 3000), dst(2700, 1900);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), src.bytes.data(), src.bytes.size(),
                  [&] { return ReSamplePic(&s, &d); });
}

void BM_HighLightEdgesMask(benchmark::State& state) {
    // Radius 1200 keeps the disc inside the 2700 x 3700 mask, whose smaller half-side is 1350.
    Picture disc = Disc(kMaskW, kMaskH, 1200), brush = SoftBrush(61);
    Picture scratch(kMaskW, kMaskH), dst(kMaskW, kMaskH);
    DibInfo s = disc.info(), b = brush.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), disc.bytes.data(), disc.bytes.size(),
                  [&] { return HighLightEdges(&s, &d, &b); });
}

// A source rectangle one pixel wider than the source: every row takes the checked path.
void BM_ScalePastEdge(benchmark::State& state) {
    Picture src = Noise(1600, 1200, 16), scratch(kPageW, kPageH), dst(kPageW, kPageH);
    DibInfo s = src.info(), d = dst.info();
    const DibPointF origin{0, 0}, ss{1601, 1200}, ds{float(kPageW), float(kPageH)};
    AgainstMemcpy(state, scratch.bytes.data(), dst.bytes.data(), dst.bytes.size(),
                  [&] { return ScalePastePic(&s, &origin, &ss, &d, &origin, &ds); });
}

// ReSamplePic's enlarging path (ScalePastePic over whole pictures) at a whole ratio.
void BM_ReSamplePicEnlarge(benchmark::State& state) {
    // 900 x 1234 to 2700 x 3702 is exactly 3 times in each direction.
    Picture src = Noise(900, 1234, 17), scratch(2700, 3702), dst(2700, 3702);
    DibInfo s = src.info(), d = dst.info();
    AgainstMemcpy(state, scratch.bytes.data(), dst.bytes.data(), dst.bytes.size(),
                  [&] { return ReSamplePic(&s, &d); });
}

} // namespace

// Registers fn under name with manual time in milliseconds, the setting that AgainstMemcpy's
// SetIterationTime relies on.
#define RASTREL_CASE(fn, name)                                                                     \
    BENCHMARK(fn)->Name(name)->UseManualTime()->Unit(benchmark::kMillisecond)

RASTREL_CASE(BM_PasteBrushAlphaPage, "PasteBrushAlpha/page_3800x5300_frame");
RASTREL_CASE(BM_PasteAlphaMaskMask, "PasteAlphaMask/mask_2700x3700");
RASTREL_CASE(BM_PastePicAlphaPage, "PastePicAlpha/page_3800x5300");
RASTREL_CASE(BM_OrAlphaMaskMask, "OrAlphaMask/mask_2700x3700");
RASTREL_CASE(BM_PaintRectanglePage, "PaintRectangle/page_3800x5300");
RASTREL_CASE(BM_AddRGBPage, "AddRGB/page_3800x5300");
// BENCHMARK_CAPTURE passes sw, sh, dw and dh to BM_ScaleStretch, and Name replaces the label made
// from the capture.
BENCHMARK_CAPTURE(BM_ScaleStretch, mask, 900, 1230, kMaskW, kMaskH)
    ->Name("ScalePastePic/mask_900x1230_to_2700x3700")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleStretch, art, 1600, 1200, kPageW, kPageH)
    ->Name("ScalePastePic/art_1600x1200_to_3800x5300")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Nearly one to one, as the over-zoom border's final paste of a photo: every row computed.
BENCHMARK_CAPTURE(BM_ScaleStretch, warp, 4000, 3000, 4100, 3075)
    ->Name("ScalePastePic/warp_4000x3000_to_4100x3075")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// 3000 x 4000 to 2000 x 2500 shrinks by 1.5 across and 1.6 down, unequal in the two directions.
BENCHMARK_CAPTURE(BM_ScaleStretch, shrink, 3000, 4000, 2000, 2500)
    ->Name("ScalePastePic/shrink_3000x4000_to_2000x2500")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Small enough to stay in the cache: the row work without the memory traffic.
BENCHMARK_CAPTURE(BM_ScaleStretch, cached, 330, 250, 1000, 700)
    ->Name("ScalePastePic/cached_330x250_to_1000x700")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
RASTREL_CASE(BM_ScalePastEdge, "ScalePastePic/past_edge_1600x1200_to_3800x5300");
RASTREL_CASE(BM_ReSamplePicEnlarge, "ReSamplePic/enlarge_900x1234_to_2700x3702");
RASTREL_CASE(BM_ReSamplePicPage, "ReSamplePic/4000x3000_to_2700x1900");
RASTREL_CASE(BM_HighLightEdgesMask, "HighLightEdges/mask_2700x3700_disc_61px_brush");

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
