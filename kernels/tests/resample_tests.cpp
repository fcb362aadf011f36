// ReSamplePic: box average when shrinking, whole-buffer copy at equal size, nearest neighbour
// when enlarging.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace {
bool failNothrowArrays = false;
} // namespace

// While the flag is set, every nothrow array allocation fails (the kernel's sums use them).
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failNothrowArrays) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using rastrel_test::Image;

// The box average written straight from its definition: one cell of four wrapping 32-bit
// counters per destination pixel.
Image ReferenceBox(const Image& src, Image dst) {
    const int64_t xstep = int64_t{dst.width} * 65536 / src.width;
    const int64_t ystep = int64_t{dst.height} * 65536 / src.height;
    struct Cell {
        uint32_t sum[3] = {0, 0, 0};
        uint32_t count = 0;
    };
    std::vector<Cell> cells(static_cast<size_t>(dst.width) * dst.height);
    for (int r = 0; r < src.height; ++r) {
        const int ty = static_cast<int>(std::min<int64_t>((r * ystep) >> 16, dst.height - 1));
        for (int c = 0; c < src.width; ++c) {
            const int tx = static_cast<int>(std::min<int64_t>((c * xstep) >> 16, dst.width - 1));
            Cell& cell = cells[static_cast<size_t>(ty) * dst.width + tx];
            for (int b = 0; b < 3; ++b)
                cell.sum[b] += src.px(c, r)[b];
            ++cell.count;
        }
    }
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            const Cell& cell = cells[static_cast<size_t>(y) * dst.width + x];
            if (cell.count == 0) continue;
            for (int b = 0; b < 3; ++b)
                dst.px(x, y)[b] = static_cast<uint8_t>(cell.sum[b] / cell.count);
        }
    return dst;
}

// Source pixel (x, y) holds (v, v + 1, v + 2) with v = values[y][x].
Image Grey(const std::vector<std::vector<int>>& values) {
    Image img(static_cast<int>(values[0].size()), static_cast<int>(values.size()), 0xEE);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto v = static_cast<uint8_t>(values[y][x]);
            img.set(x, y, v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(v + 2));
        }
    return img;
}

struct HandCase {
    const char* name;
    std::vector<std::vector<int>> source; // memory rows, row 0 first
    int destWidth, destHeight;
    std::vector<std::vector<int>> expected; // byte 0 of each destination pixel
    int32_t status;
};

TEST(ReSamplePic, HandMadeImages) {
    // clang-format off
    const HandCase cases[] = {
        {"4x4 to 2x2 averages 2x2 blocks, truncating",
         {{0, 1, 10, 20}, {2, 3, 30, 41}, {100, 100, 7, 7}, {100, 101, 7, 8}},
         2, 2, {{1, 25}, {100, 7}}, 999},
        {"3x1 to 2x1 puts columns 0 and 1 into 0, column 2 into 1",
         {{10, 21, 90}}, 2, 1, {{15, 90}}, 999},
        {"4x2 to 4x1 is a box average too",
         {{0, 10, 20, 30}, {3, 13, 24, 35}}, 4, 1, {{1, 11, 22, 32}}, 999},
        {"2x4 to 4x2 picks one source pixel each",
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 4, 2, {{1, 1, 1, 2}, {5, 5, 5, 6}}, 99},
    };
    // clang-format on
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image src = Grey(c.source);
        Image dst(c.destWidth, c.destHeight, 0x55);
        DibInfo s = src.info(), d = dst.info();
        EXPECT_EQ(ReSamplePic(&s, &d), c.status);
        Image want(c.destWidth, c.destHeight, 0x55);
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x) {
                const auto v = static_cast<uint8_t>(c.expected[y][x]);
                want.set(x, y, v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(v + 2));
            }
        EXPECT_EQ(dst.bytes, want.bytes);
    }
}

TEST(ReSamplePic, EqualSizesCopyWholeRowsWithPadding) {
    Image src = Image::Random(5, 3, 1);
    Image dst = Image::Random(5, 3, 2);
    DibInfo s = src.info(), d = dst.info();
    EXPECT_EQ(ReSamplePic(&s, &d), 99);
    EXPECT_EQ(dst.bytes, src.bytes);
}

// 273 -> 272 columns: the truncated step never reaches the last column, which keeps its bytes.
TEST(ReSamplePic, ColumnNoSourceReachesStaysAsItWas) {
    Image src = Image::Random(273, 2, 3);
    Image dst = Image::Random(272, 1, 4);
    const Image before = dst;
    DibInfo s = src.info(), d = dst.info();
    EXPECT_EQ(ReSamplePic(&s, &d), 999);
    EXPECT_EQ(0, std::memcmp(dst.px(271, 0), before.px(271, 0), 3));
    EXPECT_EQ(dst.bytes, ReferenceBox(src, before).bytes);
}

// An empty destination is left alone; an empty source scales into a non-empty destination as
// all samples outside, which paints every pixel black (padding untouched).
TEST(ReSamplePic, EmptyImages) {
    const struct {
        int ws, hs, wd, hd;
        bool black;
    } sizes[] = {{0, 4, 4, 4, true},  {4, 0, 4, 4, true},   {4, 4, 0, 2, false},
                 {4, 4, 2, 0, false}, {2, 2, 4, -1, false}, {-3, 2, 4, 4, true}};
    for (const auto& z : sizes) {
        SCOPED_TRACE(testing::Message() << z.ws << "x" << z.hs << " -> " << z.wd << "x" << z.hd);
        Image src = Image::Random(std::max(z.ws, 1), std::max(z.hs, 1), 5);
        Image dst = Image::Random(std::max(z.wd, 1), std::max(z.hd, 1), 6);
        Image want = dst;
        if (z.black)
            for (int y = 0; y < z.hd; ++y)
                for (int x = 0; x < z.wd; ++x)
                    want.set(x, y, 0, 0, 0);
        DibInfo s{src.bytes.data(), z.ws, z.hs}, d{dst.bytes.data(), z.wd, z.hd};
        const int32_t status = ReSamplePic(&s, &d);
        if (z.black) {
            EXPECT_EQ(status, 99); // the scaling path
        }
        EXPECT_EQ(dst.bytes, want.bytes);
    }
}

TEST(ReSamplePic, WithoutMemoryForTheSumsChangesNothing) {
    Image src = Image::Random(8, 6, 7);
    Image dst = Image::Random(3, 2, 8);
    const Image before = dst;
    DibInfo s = src.info(), d = dst.info();
    failNothrowArrays = true;
    const int32_t status = ReSamplePic(&s, &d);
    failNothrowArrays = false;
    EXPECT_EQ(status, 999);
    EXPECT_EQ(dst.bytes, before.bytes);
}

// Random sizes and bytes against the per-pixel cells, every byte compared (padding included).
TEST(ReSamplePic, MatchesPerPixelCellsOnRandomImages) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        // Some tall pictures so that a box spans several 257-row blocks.
        const bool tall = round % 10 == 0;
        const int ws = pick(1, tall ? 40 : 300);
        const int hs = pick(1, tall ? 1500 : 60);
        const int wd = round % 7 == 0 ? ws : pick(1, ws);
        const int hd = round % 5 == 0 ? hs : pick(1, tall ? 3 : hs);
        SCOPED_TRACE(testing::Message() << ws << "x" << hs << " -> " << wd << "x" << hd);
        Image src = Image::Random(ws, hs, 1000 + round);
        Image dst = Image::Random(wd, hd, 5000 + round);
        const Image want = ws == wd && hs == hd ? src : ReferenceBox(src, dst);
        DibInfo s = src.info(), d = dst.info();
        EXPECT_EQ(ReSamplePic(&s, &d), ws == wd && hs == hd ? 99 : 999);
        ASSERT_EQ(dst.bytes, want.bytes);
    }
}

// More than 2^32 / 255 pixels in one cell: the 32-bit sums wrap and the mean follows them.
TEST(ReSamplePic, SumsWrapAt32Bits) {
    const int w = 4200, h = 4100;
    const uint32_t count = static_cast<uint32_t>(w) * h;
    Image src(w, h, 255);
    Image dst(1, 1, 0x11);
    DibInfo s = src.info(), d = dst.info();
    EXPECT_EQ(ReSamplePic(&s, &d), 999);
    const auto mean = static_cast<uint8_t>(static_cast<uint32_t>(255u * count) / count);
    ASSERT_NE(mean, 255);
    EXPECT_EQ(dst.bytes, (std::vector<uint8_t>{mean, mean, mean, 0x11}));
}

} // namespace
