// DrawLine, DrawCircle and through them SetPixel.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

using rastrel_test::Image;

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int32_t kRed = 0x0000FF; // pixel bytes 0, 0, 255

// Draws on a random image and returns the set of pixels that changed; also checks that no other
// byte (padding included) changed and that every changed pixel holds the colour's triple.
template <class Draw> Pixels Plotted(int w, int h, Draw draw) {
    const Image original = Image::Random(w, h, 99);
    Image img = original;
    for (int y = 0; y < h; ++y) // no pixel starts as red, so every plotted one shows
        for (int x = 0; x < w; ++x)
            if (img.px(x, y)[2] == 255) img.px(x, y)[2] = 254;
    const Image before = img;
    DibInfo info = img.info();
    EXPECT_EQ(draw(info), 999);
    Pixels out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = img.px(x, y);
            const uint8_t* q = before.px(x, y);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 255) << x << "," << y;
                out.insert({x, y});
            }
        }
        for (int b = 3 * w; b < img.stride(); ++b)
            EXPECT_EQ(img.bytes[y * img.stride() + b], before.bytes[y * img.stride() + b]);
    }
    return out;
}

struct LineCase {
    const char* name;
    DibPoint p1, p2;
    Pixels want; // on a 12 x 8 image
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawLineCase : public testing::TestWithParam<LineCase> {};

TEST_P(DrawLineCase, PlotsExactly) {
    const LineCase& c = GetParam();
    const Pixels got =
        Plotted(12, 8, [&](DibInfo& info) { return DrawLine(&info, &c.p1, &c.p2, kRed); });
    EXPECT_EQ(got, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DrawLineCase,
    testing::Values(
        // y = 0.67 at x = 2 snaps to 1
        LineCase{"flat", {0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        LineCase{"flat_backwards", {3, 1}, {0, 0}, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{"one_point", {2, 2}, {2, 2}, {{2, 2}}},
        // y = 0, -1, -2, -3 snap to 0, 0, -1, -2: only (0, 0), written twice, is inside
        LineCase{"down_out_of_image", {0, 0}, {0, -3}, {{0, 0}}},
        // ties are steep: x steps 1 per row
        LineCase{"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        LineCase{"steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        // x = -0.33, -0.67, -1 snap to 0: -0.17 and -0.5 truncate toward zero
        LineCase{"steep_left", {0, 0}, {-1, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        LineCase{"horizontal", {9, 7}, {13, 7}, {{9, 7}, {10, 7}, {11, 7}}},
        LineCase{"from_outside", {-2, 3}, {2, 3}, {{0, 3}, {1, 3}, {2, 3}}},
        LineCase{"wholly_outside", {-5, -5}, {-1, -9}, {}}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// The y step 2/12 accumulated in float reaches 1.4999999 at x = 9 (exactly it would be 1.5,
// which snaps to 2): single-precision accumulation gives (9, 1).
TEST(DrawLine, AccumulatesInFloat) {
    const Pixels got = Plotted(13, 3, [](DibInfo& info) {
        DibPoint a{0, 0}, b{12, 2};
        return DrawLine(&info, &a, &b, kRed);
    });
    EXPECT_TRUE(got.count({9, 1}));
    EXPECT_FALSE(got.count({9, 2}));
}

// The y step 1/94 accumulated in float is 0.49999997 at x = 47; adding 0.5 in float would round
// to 1.0, in double it stays below 1: the pixel is (47, 0).
TEST(DrawLine, SnapAddsHalfInDouble) {
    const Pixels got = Plotted(95, 2, [](DibInfo& info) {
        DibPoint a{0, 0}, b{94, 1};
        return DrawLine(&info, &a, &b, kRed);
    });
    EXPECT_TRUE(got.count({47, 0}));
    EXPECT_FALSE(got.count({47, 1}));
    EXPECT_EQ(got.size(), 95u);
}

// Ends far outside the 32-bit range of pixels: no undefined behaviour, nothing outside written.
TEST(DrawLine, ExtremeEnds) {
    const Pixels got = Plotted(4, 3, [](DibInfo& info) {
        DibPoint a{INT32_MIN, 1}, b{INT32_MIN + 3, 1};
        DibPoint c{2, INT32_MAX - 2}, d{2, INT32_MAX};
        DrawLine(&info, &a, &b, kRed);
        return DrawLine(&info, &c, &d, kRed);
    });
    EXPECT_TRUE(got.empty());
}

// Straight from the formula.
Pixels RefCircle(int w, int h, int cx, int cy, int r) {
    Pixels out;
    auto set = [&](double x, double y) {
        const double sx = std::trunc(x + 0.5), sy = std::trunc(y + 0.5);
        if (sx >= 0 && sx < w && sy >= 0 && sy < h) out.insert({int(sx), int(sy)});
    };
    set(cx, cy);
    for (double angle = 0; angle < 6.283185307179586; angle += 0.001)
        set(r * std::cos(angle) + cx, r * std::sin(angle) + cy);
    return out;
}

TEST(DrawCircle, Radius10) {
    const Pixels got = Plotted(101, 101, [](DibInfo& info) {
        DibPoint c{50, 50};
        return DrawCircle(&info, &c, 10, kRed);
    });
    for (auto p : {std::pair{50, 50}, {60, 50}, {50, 60}, {40, 50}, {50, 40}})
        EXPECT_TRUE(got.count(p)) << p.first << "," << p.second;
    EXPECT_FALSE(got.count({55, 50}));
    EXPECT_EQ(got, RefCircle(101, 101, 50, 50, 10));
}

TEST(DrawCircle, MatchesFormula) {
    struct Case {
        int cx, cy, r;
    } cases[] = {{5, 5, 0},  {5, 5, 3},    {0, 0, 7},           {19, 3, 12},
                 {-4, 6, 9}, {10, 10, -6}, {10, 10, INT32_MAX}, {INT32_MIN, 5, 3}};
    for (const Case& c : cases) {
        const Pixels got = Plotted(20, 14, [&](DibInfo& info) {
            DibPoint centre{c.cx, c.cy};
            return DrawCircle(&info, &centre, c.r, kRed);
        });
        EXPECT_EQ(got, RefCircle(20, 14, c.cx, c.cy, c.r)) << c.cx << "," << c.cy << " r " << c.r;
    }
}

TEST(DrawCircle, RadiusZeroPlotsTheCentreOnly) {
    const Pixels got = Plotted(5, 5, [](DibInfo& info) {
        DibPoint c{1, 3};
        return DrawCircle(&info, &c, 0, kRed);
    });
    EXPECT_EQ(got, (Pixels{{1, 3}}));
}

TEST(DrawKernels, EmptyImagesDoNothing) {
    const DibInfo empties[] = {{nullptr, 0, 5}, {nullptr, 5, 0}, {nullptr, -1, -1}};
    DibPoint a{0, 0}, b{3, 3};
    for (const DibInfo& e : empties) {
        EXPECT_EQ(DrawLine(&e, &a, &b, kRed), 999);
        EXPECT_EQ(DrawCircle(&e, &a, 2, kRed), 999);
    }
}

} // namespace
