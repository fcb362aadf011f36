// Rotate (quarter turns) and CopyArea (block copy).
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

namespace {

using rastrel_test::Image;

// The turn written straight from its table: destination pixel (k, r) from a source pixel.
Image ReferenceRotate(const Image& src, Image dst, int code) {
    for (int r = 0; r < dst.height; ++r)
        for (int k = 0; k < dst.width; ++k) {
            int x = k, y = r;
            if (code == 1) x = src.width - 1 - r, y = k;
            if (code == 2) x = src.width - 1 - k, y = src.height - 1 - r;
            if (code == 3) x = r, y = src.height - 1 - k;
            std::copy_n(src.px(x, y), 3, dst.px(k, r));
        }
    return dst;
}

TEST(Rotate, MatchesTableOnRandomImages) {
    std::mt19937 rng(31337);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 200; ++round) {
        const int code = round % 4;
        // Up to a few tiles each way, with partial tiles at the ends.
        const int ws = pick(1, 140), hs = pick(1, 100);
        int wd = hs, hd = ws;
        if (code == 0) wd = pick(1, ws), hd = pick(1, hs);
        if (code == 2) wd = ws, hd = hs;
        SCOPED_TRACE(testing::Message() << "code " << code << ", " << ws << "x" << hs);
        Image src = Image::Random(ws, hs, 100 + round);
        Image dst = Image::Random(wd, hd, 900 + round);
        const Image want = ReferenceRotate(src, dst, code);
        DibInfo s = src.info(), d = dst.info();
        EXPECT_EQ(Rotate(&s, &d, code), 999);
        ASSERT_EQ(dst.bytes, want.bytes);
    }
}

// Rows are bottom-up: the picture's top-left pixel is (0, Height - 1).
TEST(Rotate, TurnsTheTopLeftPixelWhereTheCodeSays) {
    const struct {
        int code;
        int x, y; // where the 3 x 2 picture's top-left pixel lands in the result
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        Image src(3, 2, 0);
        src.set(0, 1, 9, 8, 7);
        const bool quarter = c.code % 2 == 1;
        Image dst(quarter ? 2 : 3, quarter ? 3 : 2, 0);
        DibInfo s = src.info(), d = dst.info();
        Rotate(&s, &d, c.code);
        EXPECT_EQ(dst.px(c.x, c.y)[0], 9);
        EXPECT_EQ(dst.px(c.x, c.y)[2], 7);
    }
}

TEST(Rotate, TurningBackGivesTheSource) {
    const std::pair<int, int> turns[] = {{1, 3}, {3, 1}, {2, 2}};
    for (const auto& [there, back] : turns) {
        SCOPED_TRACE(testing::Message() << there << " then " << back);
        Image src = Image::Random(3, 2, 7);
        Image mid = there == 2 ? Image(3, 2) : Image(2, 3);
        Image out(3, 2);
        DibInfo s = src.info(), m = mid.info(), o = out.info();
        Rotate(&s, &m, there);
        Rotate(&m, &o, back);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_TRUE(std::equal(src.px(x, y), src.px(x, y) + 3, out.px(x, y)));
    }
}

TEST(Rotate, UnknownCodeOrEmptyImageChangesNothing) {
    Image src = Image::Random(3, 2, 1);
    Image dst = Image::Random(2, 3, 2);
    const Image before = dst;
    for (int code : {4, -1, 1000}) {
        DibInfo s = src.info(), d = dst.info();
        EXPECT_EQ(Rotate(&s, &d, code), 999);
    }
    DibInfo emptySource{src.bytes.data(), 3, 0}, d = dst.info();
    Rotate(&emptySource, &d, 1);
    EXPECT_EQ(dst.bytes, before.bytes);
}

struct AreaCase {
    const char* name;
    DibPoint sp, size, dp;
};

TEST(CopyArea, CopiesTheBlockAndNothingElse) {
    const AreaCase cases[] = {
        {"inner block", {1, 2}, {3, 2}, {2, 0}},
        {"whole destination width, edge to edge", {0, 0}, {6, 4}, {0, 1}},
        {"single pixel", {4, 3}, {1, 1}, {5, 4}},
        {"zero width", {0, 0}, {0, 3}, {0, 0}},
        {"zero height", {0, 0}, {3, 0}, {0, 0}},
        {"negative size", {0, 0}, {-2, 2}, {0, 0}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Different widths, so each side must use its own stride.
        Image src = Image::Random(7, 5, 11);
        Image dst = Image::Random(6, 5, 12);
        Image want = dst;
        for (int i = 0; i < c.size.Y; ++i)
            for (int j = 0; j < c.size.X; ++j)
                std::copy_n(src.px(c.sp.X + j, c.sp.Y + i), 3, want.px(c.dp.X + j, c.dp.Y + i));
        DibInfo s = src.info(), d = dst.info();
        EXPECT_EQ(CopyArea(&s, &d, &c.sp, &c.size, &c.dp), 999);
        EXPECT_EQ(dst.bytes, want.bytes);
    }
}

// Within one image the pixels go over one at a time in row order: a block moved one pixel to
// the right repeats its first pixel, as the plain loop would.
TEST(CopyArea, OverlapInOneImageCopiesPixelByPixel) {
    Image img = Image::Random(5, 2, 3);
    Image want = img;
    for (int y = 0; y < 2; ++y)
        for (int x = 1; x < 5; ++x)
            std::copy_n(img.px(0, y), 3, want.px(x, y));
    DibInfo d = img.info();
    const DibPoint sp{0, 0}, size{4, 2}, dp{1, 0};
    CopyArea(&d, &d, &sp, &size, &dp);
    EXPECT_EQ(img.bytes, want.bytes);
}

} // namespace
