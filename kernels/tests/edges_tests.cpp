// HighLightEdges and through it StampBrushMax.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

using rastrel_test::Image;

namespace {

// ---- a reference straight from the formula ----

void RefStampBrushMax(Image& img, const Image& brush, int px, int py) {
    for (int i = 0; i < brush.height; ++i) {
        const int y = py + i;
        if (y < 0) continue;
        if (y >= img.height) return;
        for (int j = 0; j < brush.width; ++j) {
            const int x = px + j;
            if (x < 0) continue;
            if (x >= img.width) break;
            const int g = brush.px(j, i)[0];
            uint8_t* d = img.px(x, y);
            if (g == 255) {
                d[0] = d[1] = d[2] = 255;
            } else if (g != 0 && d[1] < g) {
                d[0] = d[1] = d[2] = static_cast<uint8_t>(g * 255 / 255);
            }
        }
    }
}

int RefHighLightEdges(const Image& src, Image& dest, const Image& brush) {
    for (int y = 0; y < dest.height; ++y)
        for (int x = 0; x < dest.width; ++x)
            dest.set(x, y, 0, 0, 0);
    int stamps = 0;
    for (int i = 1; i <= dest.height - 2; ++i)
        for (int k = 1; k <= dest.width - 2; ++k) {
            if (src.px(k, i)[0] == 0) continue;
            if (src.px(k + 1, i)[0] && src.px(k - 1, i)[0] && src.px(k, i + 1)[0] &&
                src.px(k, i - 1)[0])
                continue;
            RefStampBrushMax(dest, brush, k - brush.width / 2, i - brush.height / 2);
            if (++stamps > 20000) return 1;
        }
    return 999;
}

// Byte 0 carries the shape; bytes 1 and 2 are noise that must not be read.
Image Shape(int w, int h, uint32_t seed, bool (*inside)(int, int)) {
    Image img = Image::Random(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.px(x, y)[0] = inside(x, y) ? 200 : 0;
    return img;
}

// Random bytes with about one in zeroOneIn cleared, so the shape has holes and edges everywhere.
Image RandomShape(std::mt19937& rng, int w, int h, unsigned zeroOneIn) {
    Image img = Image::Random(w, h, rng());
    for (auto& b : img.bytes)
        if (rng() % zeroOneIn == 0) b = 0;
    return img;
}

int32_t Highlight(Image& src, Image& dest, Image& brush) {
    DibInfo s{src.bytes.data(), 0, 0}; // only Bits of the source is read
    DibInfo d = dest.info(), b = brush.info();
    return HighLightEdges(&s, &d, &b);
}

Image Dot() {
    return Image(1, 1, 255);
}

TEST(HighLightEdges, BlackSourceGivesBlack) {
    Image src(8, 6, 0);
    Image dest = Image::Random(8, 6, 1);
    const Image before = dest;
    Image brush = Dot();
    EXPECT_EQ(Highlight(src, dest, brush), 999);
    Image want = before;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            want.set(x, y, 0, 0, 0);
    EXPECT_EQ(dest.bytes, want.bytes); // padding kept
}

TEST(HighLightEdges, WhiteSourceGivesBlack) {
    Image src(8, 6, 255);
    Image dest = Image::Random(8, 6, 2);
    Image brush = Dot();
    EXPECT_EQ(Highlight(src, dest, brush), 999);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dest.px(x, y)[1], 0);
}

// The destination turns black before anything is read, so a source or brush that is the
// destination itself finds no edge and paints nothing.
TEST(HighLightEdges, SourceOrBrushSharingTheDestination) {
    std::mt19937 rng(9);
    for (int which = 0; which < 3; ++which) {
        Image dest = Shape(12, 9, rng(), [](int x, int y) { return x > 2 && y > 2; });
        Image src = Shape(12, 9, rng(), [](int x, int) { return x > 5; });
        Image brush(3, 3, 255);
        const Image before = dest;
        DibInfo d = dest.info();
        DibInfo s = which == 1 ? DibInfo{src.bytes.data(), 0, 0} : d;
        DibInfo b = which == 0 ? brush.info() : d;
        EXPECT_EQ(HighLightEdges(&s, &d, &b), 999);
        Image want = before;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                want.set(x, y, 0, 0, 0);
        EXPECT_EQ(dest.bytes, want.bytes) << which;
    }
}

// A 1 x 1 brush of weight 255 marks exactly the edge pixels; the outermost rows and columns are
// never tested, even where they touch a zero.
TEST(HighLightEdges, EdgePixelsWithADot) {
    // Source (memory rows, row 0 first), 1 = non-zero byte 0:
    const char* rows[] = {"111000", //
                          "111110", //
                          "111110", //
                          "011111", //
                          "000111"};
    const char* edges[] = {"......", //
                           "...11.", //
                           "....1.", //
                           ".11...", //
                           "......"};
    Image src = Image::Random(6, 5, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            src.px(x, y)[0] = rows[y][x] == '1' ? 1 : 0;
    Image dest = Image::Random(6, 5, 4);
    Image brush = Dot();
    EXPECT_EQ(Highlight(src, dest, brush), 999);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint8_t v = edges[y][x] == '1' ? 255 : 0;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dest.px(x, y)[c], v) << x << "," << y;
        }
}

// The brush's top-left goes to (k - Width / 2, i - Height / 2); weights below 255 are greys,
// overlapping stamps keep the lighter grey, and 255 always writes white.
TEST(HighLightEdges, BrushPlacementAndMaximum) {
    Image src(9, 5, 0);
    src.px(3, 2)[0] = 9; // two isolated edge pixels, two columns apart
    src.px(5, 2)[0] = 9;
    Image brush(4, 3, 0); // halves 2 and 1
    const uint8_t g[3][4] = {{10, 20, 30, 40}, {50, 255, 70, 80}, {90, 100, 110, 120}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            brush.px(j, i)[0] = g[i][j];
    Image dest(9, 5, 0);
    EXPECT_EQ(Highlight(src, dest, brush), 999);
    Image want(9, 5, 0);
    for (int k : {3, 5})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                uint8_t* p = want.px(k - 2 + j, 2 - 1 + i);
                if (g[i][j] == 255 || p[1] < g[i][j]) p[0] = p[1] = p[2] = g[i][j];
            }
    EXPECT_EQ(dest.bytes, want.bytes);
    EXPECT_EQ(dest.px(4, 2)[0], 255) << "the second stamp's 255 over the first's 80";
    EXPECT_EQ(dest.px(3, 2)[0], 70) << "the second stamp's 50 under the first's 70";
}

TEST(HighLightEdges, WhiteDiscDrawsARing) {
    Image src = Shape(41, 41, 5, [](int x, int y) { return std::hypot(x - 20, y - 20) <= 12; });
    Image dest(41, 41, 0);
    Image brush(3, 3, 255);
    EXPECT_EQ(Highlight(src, dest, brush), 999);
    EXPECT_EQ(dest.px(20, 20)[0], 0);   // centre
    EXPECT_EQ(dest.px(32, 20)[0], 255); // on the edge
    EXPECT_EQ(dest.px(33, 20)[0], 255); // half a brush outside
    EXPECT_EQ(dest.px(35, 20)[0], 0);
    EXPECT_EQ(dest.px(2, 2)[0], 0);
    Image want(41, 41, 0);
    EXPECT_EQ(RefHighLightEdges(src, want, brush), 999);
    EXPECT_EQ(dest.bytes, want.bytes);
}

// Random shapes, brushes of random greys and sizes (odd and even), compared byte for byte.
TEST(HighLightEdges, MatchesReferenceOnRandomShapes) {
    std::mt19937 rng(51);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 20);
        Image src = RandomShape(rng, w, h, 3);
        Image brush =
            Image::Random(1 + static_cast<int>(rng() % 9), 1 + static_cast<int>(rng() % 9), rng());
        const Image original = Image::Random(w, h, rng());
        Image got = original, want = original;
        const int status = Highlight(src, got, brush);
        EXPECT_EQ(status, RefHighLightEdges(src, want, brush));
        ASSERT_EQ(got.bytes, want.bytes) << "round " << round;
    }
}

// Brushes with all-zero rows, columns and runs (as a soft disc has) and weights 255, which the
// stamping skips or writes outright, compared byte for byte, padding included.
TEST(HighLightEdges, MatchesReferenceWithSparseBrushes) {
    std::mt19937 rng(52);
    for (int round = 0; round < 200; ++round) {
        const int w = 3 + static_cast<int>(rng() % 40), h = 3 + static_cast<int>(rng() % 30);
        Image src = RandomShape(rng, w, h, 4);
        Image brush = Image::Random(1 + static_cast<int>(rng() % 12),
                                    1 + static_cast<int>(rng() % 12), rng());
        const int cx = static_cast<int>(rng() % static_cast<unsigned>(brush.width));
        const int cy = static_cast<int>(rng() % static_cast<unsigned>(brush.height));
        const int r2 = static_cast<int>(rng() % 40);
        for (int y = 0; y < brush.height; ++y)
            for (int x = 0; x < brush.width; ++x) {
                uint8_t& g = brush.px(x, y)[0];
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r2 || rng() % 5 == 0)
                    g = 0;
                else if (rng() % 5 == 0)
                    g = 255;
            }
        const Image original = Image::Random(w, h, rng());
        Image got = original, want = original;
        const int status = Highlight(src, got, brush);
        EXPECT_EQ(status, RefHighLightEdges(src, want, brush));
        ASSERT_EQ(got.bytes, want.bytes) << "round " << round;
    }
}

// A checkerboard: every non-zero inside pixel is an edge pixel. Stamps stop right after the
// 20001st, which is still made; status 1. Exactly 20000 or 20001 edge pixels are decided by
// the same count.
TEST(HighLightEdges, StampLimit) {
    struct Case {
        int edgePixels;
        int32_t status;
    } cases[] = {{20000, 999}, {20001, 1}, {20002, 1}, {30000, 1}};
    for (const Case& c : cases) {
        const int w = 402, h = 160; // 400 x 158 inside pixels, 200 edge pixels a row
        Image src(w, h, 0);
        int placed = 0;
        for (int i = 1; i < h - 1 && placed < c.edgePixels; ++i)
            for (int k = 1; k < w - 1 && placed < c.edgePixels; ++k)
                if ((i + k) % 2 == 0) {
                    src.px(k, i)[0] = 1;
                    ++placed;
                }
        ASSERT_EQ(placed, c.edgePixels);
        Image dest(w, h, 0);
        Image brush = Dot();
        EXPECT_EQ(Highlight(src, dest, brush), c.status);
        int white = 0;
        int lastRow = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (dest.px(x, y)[0] == 255) {
                    ++white;
                    lastRow = y;
                    EXPECT_EQ(src.px(x, y)[0], 1);
                }
        EXPECT_EQ(white, c.edgePixels < 20001 ? c.edgePixels : 20001);
        EXPECT_LE(lastRow, 20001 / 200 + 1);
    }
}

TEST(HighLightEdges, EmptyDestinationDoesNothing) {
    Image img = Image::Random(5, 5, 6);
    const Image before = img;
    DibInfo info = img.info();
    const DibInfo empty{nullptr, 0, 3};
    EXPECT_EQ(HighLightEdges(&info, &empty, &info), 999);
    EXPECT_EQ(img.bytes, before.bytes);
}

// An empty brush stamps nothing, but the destination is still cleared to black first.
TEST(HighLightEdges, EmptyBrushStillClearsDestination) {
    Image src(5, 5, 255);
    Image dest = Image::Random(5, 5, 6);
    Image want = dest;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            want.set(x, y, 0, 0, 0);
    DibInfo s = src.info(), d = dest.info();
    const DibInfo flat{nullptr, 3, -2};
    EXPECT_EQ(HighLightEdges(&s, &d, &flat), 999);
    EXPECT_EQ(dest.bytes, want.bytes);
}

// Destinations too small to have an inside pixel are still made black.
TEST(HighLightEdges, ThinDestinationBecomesBlack) {
    for (int w : {1, 2, 7})
        for (int h : {1, 2}) {
            Image src(w, h, 255);
            Image dest = Image::Random(w, h, 7);
            Image brush = Dot();
            EXPECT_EQ(Highlight(src, dest, brush), 999);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(dest.px(x, y)[0] | dest.px(x, y)[1], 0);
        }
}

} // namespace
