// ScalePastePic: 16.16 nearest-neighbour sampling with float set-up, black outside the source.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
