// ScalePastePic: 16.16 nearest-neighbour sampling with float set-up, black outside the source.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rastrel_test::Image;

// Every source pixel differs from black and from every other pixel.
Image Numbered(int w, int h) {
    Image img = Image::Random(w, h, 77);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y, static_cast<uint8_t>(1 + x + 16 * y), static_cast<uint8_t>(0xA0 + x),
                    static_cast<uint8_t>(0xB0 + y));
    return img;
}

struct ScaleCase {
    const char* name;
    int sw, sh, dw, dh;
    DibPointF sp, ss, dp, ds;
    // One string per destination memory row, row 0 first; per pixel "xy" = source pixel
    // (x, y), "##" = black, "--" = untouched.
    std::vector<std::string> expected;
};

const float kNaN = std::nanf("");

// clang-format off
const ScaleCase kCases[] = {
    {"equal rectangles step 65535 units, so column 1 repeats column 0",
     4, 3, 4, 3, {0, 0}, {4, 3}, {0, 0}, {4, 3},
     {"00 00 10 20", "01 01 11 21", "02 02 12 22"}},
    {"double size",
     2, 2, 4, 4, {0, 0}, {2, 2}, {0, 0}, {4, 4},
     {"00 00 00 10", "00 00 00 10", "01 01 01 11", "01 01 01 11"}},
    {"inner rectangle, fast path",
     6, 4, 4, 4, {1.5f, 1}, {2, 2}, {1, 1}, {2, 2},
     {"-- -- -- --", "-- 11 21 --", "-- 12 22 --", "-- -- -- --"}},
    {"one pixel past the right edge paints black",
     4, 2, 4, 2, {2, 0}, {4, 2}, {0, 0}, {4, 2},
     {"20 20 30 ##", "21 21 31 ##"}},
    {"rows below and above the source paint black",
     2, 2, 2, 4, {0, -1}, {2, 4}, {0, 0}, {2, 4},
     {"## ##", "00 00", "01 01", "## ##"}},
    {"half a row writes nothing",
     2, 2, 2, 2, {0, 0}, {2, 2}, {0, 0}, {2, 0.5f},
     {"-- --", "-- --"}},
    {"fractional destination corner truncates",
     4, 4, 4, 4, {0, 0}, {4, 3}, {1.7f, 0.7f}, {2.6f, 2.6f},
     {"-- 00 10 --", "-- 01 11 --", "-- 02 12 --", "-- -- -- --"}},
    {"backward step paints black left of the source",
     4, 1, 4, 1, {1, 0}, {-4, 1}, {0, 0}, {4, 1},
     {"10 00 ## ##"}},
    {"NaN source size: steps of INT32_MIN wrap",
     2, 2, 3, 2, {0, 0}, {kNaN, kNaN}, {0, 0}, {3, 2},
     {"00 ## 00", "## ## ##"}},
    {"NaN destination width writes nothing",
     2, 2, 2, 2, {0, 0}, {2, 2}, {0, 0}, {kNaN, 2},
     {"-- --", "-- --"}},
    {"NaN destination height writes nothing",
     2, 2, 2, 2, {0, 0}, {2, 2}, {0, 0}, {2, kNaN},
     {"-- --", "-- --"}},
};
// clang-format on

TEST(ScalePastePic, HandMadeRectangles) {
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Image src = Numbered(c.sw, c.sh);
        Image dst = Image::Random(c.dw, c.dh, 99);
        Image want = dst;
        for (int y = 0; y < c.dh; ++y) {
            std::istringstream row(c.expected[y]);
            std::string cell;
            for (int x = 0; x < c.dw && row >> cell; ++x) {
                if (cell == "##")
                    want.set(x, y, 0, 0, 0);
                else if (cell != "--")
                    std::copy_n(src.px(cell[0] - '0', cell[1] - '0'), 3, want.px(x, y));
            }
        }
        DibInfo s = src.info(), d = dst.info();
        EXPECT_EQ(ScalePastePic(&s, &c.sp, &c.ss, &d, &c.dp, &c.ds), 999);
        EXPECT_EQ(dst.bytes, want.bytes);
    }
}

// The mapping for whole-pixel rectangles straight from the rule: 16.16 steps (the column step
// kept a multiple of 3 units), each destination pixel the source pixel its position falls in,
// black outside the source.
void RefScalePastePic(const Image& src, DibPointF sp, DibPointF ss, Image& dst, DibPointF dp,
                      DibPointF ds) {
    const int32_t ystep = static_cast<int32_t>(ss.Y * 65536.0f / ds.Y);
    const int32_t xstep = static_cast<int32_t>(ss.X * 65536.0f / ds.X) / 3 * 3;
    const int32_t x0 = static_cast<int32_t>(sp.X * 65536.0f);
    const int32_t y0 = static_cast<int32_t>(sp.Y * 65536.0f);
    for (int r = 0; r < static_cast<int>(ds.Y); ++r) {
        const int64_t sy = (y0 + int64_t{ystep} * r) >> 16;
        for (int c = 0; c < static_cast<int>(ds.X); ++c) {
            const int64_t sx = (x0 + int64_t{xstep} * c) >> 16;
            uint8_t* out = dst.px(static_cast<int>(dp.X) + c, static_cast<int>(dp.Y) + r);
            if (sx >= 0 && sx < src.width && sy >= 0 && sy < src.height)
                std::copy_n(src.px(static_cast<int>(sx), static_cast<int>(sy)), 3, out);
            else
                std::fill_n(out, 3, 0);
        }
    }
}

// ScalePastePic on a copy of original, byte for byte against the reference.
void ExpectLikeReference(const Image& src, const DibPointF& sp, const DibPointF& ss,
                         const Image& original, const DibPointF& dp, const DibPointF& ds,
                         int round) {
    Image want = original;
    RefScalePastePic(src, sp, ss, want, dp, ds);
    Image got = original;
    Image source = src;
    DibInfo s = source.info(), d = got.info();
    ScalePastePic(&s, &sp, &ss, &d, &dp, &ds);
    ASSERT_EQ(got.bytes, want.bytes) << "round " << round;
}

// Enlarging (rows repeat), shrinking and mixed sizes, inside and reaching past the source.
TEST(ScalePastePic, MatchesReferenceOnRandomRectangles) {
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        const int sw = 1 + static_cast<int>(rng() % 30), sh = 1 + static_cast<int>(rng() % 30);
        const int dw = 1 + static_cast<int>(rng() % 60), dh = 1 + static_cast<int>(rng() % 60);
        const Image src = Image::Random(sw, sh, rng());
        const Image original = Image::Random(dw, dh, rng());
        const int spx = static_cast<int>(rng() % sw), spy = static_cast<int>(rng() % sh);
        const int ssx = 1 + static_cast<int>(rng() % (sw - spx + (rng() % 4 == 0 ? 3 : 0)));
        const int ssy = 1 + static_cast<int>(rng() % (sh - spy + (rng() % 4 == 0 ? 3 : 0)));
        const int dpx = static_cast<int>(rng() % dw), dpy = static_cast<int>(rng() % dh);
        const int dsx = 1 + static_cast<int>(rng() % (dw - dpx));
        const int dsy = 1 + static_cast<int>(rng() % (dh - dpy));
        const DibPointF sp{float(spx), float(spy)}, ss{float(ssx), float(ssy)};
        const DibPointF dp{float(dpx), float(dpy)}, ds{float(dsx), float(dsy)};
        ExpectLikeReference(src, sp, ss, original, dp, ds, round);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Widths whose rows have no padding: the last pixel of the top row ends the buffer, and only
// the row's pixels of the destination change (ASan reports any byte touched past either).
TEST(ScalePastePic, EnlargingReadsAndWritesOnlyPixels) {
    std::mt19937 rng(6);
    for (int round = 0; round < 60; ++round) {
        const int sw = 4 * (1 + static_cast<int>(rng() % 5)) - static_cast<int>(rng() % 2);
        const int sh = 1 + static_cast<int>(rng() % 6);
        const int dw = sw + static_cast<int>(rng() % 20), dh = sh + static_cast<int>(rng() % 9);
        const Image src = Image::Random(sw, sh, rng());
        const Image original = Image::Random(dw, dh, rng());
        const DibPointF sp{0, 0}, ss{float(sw), float(sh)};
        const DibPointF dp{0, 0}, ds{float(dw), float(dh)};
        ExpectLikeReference(src, sp, ss, original, dp, ds, round);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// With no source pixels every sample falls outside: the destination rectangle turns black.
TEST(ScalePastePic, EmptySourcePaintsBlack) {
    Image src = Numbered(2, 2);
    const DibPointF origin{0, 0}, size{2, 2};
    for (DibInfo s : {DibInfo{src.bytes.data(), 2, 0}, DibInfo{src.bytes.data(), 0, 2},
                      DibInfo{nullptr, -3, 2}}) {
        Image dst = Image::Random(3, 3, 5);
        Image want = dst;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                want.set(x, y, 0, 0, 0);
        DibInfo d = dst.info();
        EXPECT_EQ(ScalePastePic(&s, &origin, &size, &d, &origin, &size), 999);
        EXPECT_EQ(dst.bytes, want.bytes);
    }
}

} // namespace
