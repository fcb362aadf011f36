// PasteAlphaMask, OrAlphaMask, PaintRectangle, PastePicAlpha, PasteBrushAlpha.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cstdint>
#include <random>

using rastrel_test::Image;

namespace {

// The colour's bytes in pixel order: byte 0 = bits 16-23, byte 1 = bits 8-15, byte 2 = bits 0-7.
uint8_t ColourByte(int32_t colour, int c) {
    // The cast to uint32_t keeps a negative colour's sign bits out of the shift, and the uint8_t
    // cast drops the higher bytes: 0x102030 gives 0x10 for c = 0 and 0x30 for c = 2.
    return static_cast<uint8_t>(static_cast<uint32_t>(colour) >> (8 * (2 - c)));
}

// ---- PasteAlphaMask ----

struct TintCase {
    const char* name;
    // c fills every destination byte, padding included, and m every mask byte, so the mask's byte
    // 0 is m throughout.
    uint8_t c, m;
    int32_t colour;
    uint8_t out; // every byte (the colour's three bytes are equal)
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TintCase& c, std::ostream* os) {
    *os << c.name;
}

class PasteAlphaMaskCase : public testing::TestWithParam<TintCase> {};

TEST_P(PasteAlphaMaskCase, Rounding) {
    const TintCase& t = GetParam();
    Image dest(2, 2, t.c);
    Image mask(2, 2, t.m);
    const Image before = dest;
    // Width and height are taken from the mask; a destination with zero size must still be written
    // through Bits.
    DibInfo d{dest.bytes.data(), 0, 0}; // only Bits of the destination is read
    DibInfo m = mask.info();
    // The formula under test is d x a / 256 + colour byte x (255 - a) / 256, where a is the mask's
    // byte 0 and each quotient is truncated on its own.
    EXPECT_EQ(PasteAlphaMask(&d, &m, t.colour), 1);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dest.px(x, y)[c], t.out);
        // A 2-pixel row holds 6 bytes in an 8-byte stride, so bytes 6 and 7 of each row are
        // padding that must stay as they were.
        for (int p = 6; p < 8; ++p)
            EXPECT_EQ(dest.bytes[8 * y + p], before.bytes[8 * y + p]);
    }
}

// First case: 255 x 255 / 256 = 254 plus 0 from a black colour. Second case: 0 plus 136 x 255 /
// 256 = 135.
INSTANTIATE_TEST_SUITE_P(
    Examples, PasteAlphaMaskCase,
    testing::Values(TintCase{"white_mask_keeps_255_as_254", 255, 255, 0x000000, 254},
                    TintCase{"black_mask_gives_colour", 0, 0, 0x888888, 135},
                    TintCase{"black_mask_255_as_254", 17, 0, 0xFFFFFF, 254},
                    // 200 x 100 / 256 = 78, 50 x 155 / 256 = 30: each truncated, then summed
                    TintCase{"each_quotient_truncated", 200, 100, 0x323232, 108},
                    // 255 x 1 / 256 = 0 and 255 x 254 / 256 = 253: 253, not (255 x 255) / 256 = 254
                    TintCase{"sum_of_truncations", 255, 1, 0xFFFFFF, 253}),
    [](const testing::TestParamInfo<TintCase>& i) { return std::string(i.param.name); });

TEST(PasteAlphaMask, ChannelsTakeTheirColourBytes) {
    Image dest(1, 1, 0);
    Image mask(1, 1, 0);
    DibInfo d = dest.info(), m = mask.info();
    // With a zero mask each byte becomes colour byte x 255 / 256, so 0x10 gives 15 in byte 0; this
    // pins the order of the bytes, not the rounding.
    PasteAlphaMask(&d, &m, 0x102030); // red 0x30, green 0x20, blue 0x10
    EXPECT_EQ(dest.px(0, 0)[0], 0x10 * 255 / 256);
    EXPECT_EQ(dest.px(0, 0)[1], 0x20 * 255 / 256);
    EXPECT_EQ(dest.px(0, 0)[2], 0x30 * 255 / 256);
}

// Random images with rows longer than the kernel's work chunks, against the formula byte by
// byte; padding must stay as it was. Also the mask being the destination itself.
TEST(PasteAlphaMask, MatchesReferenceOnRandomImages) {
    // A fixed seed makes each failing round reproducible by its number.
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + static_cast<int>(rng() % 700), h = 1 + static_cast<int>(rng() % 4);
        const int32_t colour = static_cast<int32_t>(rng());
        const Image original = Image::Random(w, h, rng());
        const Image mask = Image::Random(w, h, rng());
        // With self set, the destination's own byte 0 is its mask, so the kernel must read each
        // pixel's weight before it overwrites that pixel.
        for (const bool self : {false, true}) {
            const Image& m = self ? original : mask;
            Image want = original;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c) {
                        // The weight comes from the unchanged original (or the separate mask),
                        // never from want, matching a read that happens before the write.
                        const int a = m.px(x, y)[0];
                        want.px(x, y)[c] =
                            static_cast<uint8_t>(original.px(x, y)[c] * a / 256 +
                                                 ColourByte(colour, c) * (255 - a) / 256);
                    }
            Image got = original;
            Image maskCopy = mask;
            // When self is true both DibInfo values point at got's buffer.
            DibInfo d = got.info(), mi = self ? got.info() : maskCopy.info();
            PasteAlphaMask(&d, &mi, colour);
            // ASSERT rather than EXPECT ends the test at the first bad round instead of flooding
            // the output with later ones.
            ASSERT_EQ(got.bytes, want.bytes) << "round " << round << " self " << self;
        }
    }
}

// ---- OrAlphaMask ----

TEST(OrAlphaMask, GreaterByteZeroCopiesWholePixel) {
    Image dest(3, 1, 0x55);
    Image src(3, 1, 0x66);
    dest.set(0, 0, 10, 1, 2);
    src.set(0, 0, 11, 200, 201); // greater: copied whole
    dest.set(1, 0, 50, 1, 2);
    src.set(1, 0, 50, 200, 201); // equal: kept even though the other bytes differ
    dest.set(2, 0, 200, 1, 2);
    src.set(2, 0, 100, 200, 201);         // less: kept
    DibInfo d{dest.bytes.data(), 99, 99}; // only Bits read
    DibInfo s = src.info();
    EXPECT_EQ(OrAlphaMask(&d, &s), 1);
    // Pixel 0 takes the source's bytes because 11 > 10; pixels 1 and 2 keep theirs. Bytes 9-11 are
    // the padding of a 3-pixel row and keep 0x55, not the source's 0x66.
    const uint8_t want[12] = {11, 200, 201, 50, 1, 2, 200, 1, 2, 0x55, 0x55, 0x55};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dest.bytes[i], want[i]) << i;
}

// ---- PaintRectangle ----

struct RectCase {
    const char* name;
    DibPoint p1, p2;
    int32_t colour, alpha;
    // under and inside fill all three channels, so one byte stands for the whole pixel.
    uint8_t under;  // every byte of the image before
    uint8_t inside; // every byte of the painted rectangle after
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class PaintRectangleCase : public testing::TestWithParam<RectCase> {};

TEST_P(PaintRectangleCase, PaintsOnlyTheRectangle) {
    const RectCase& r = GetParam();
    Image img(5, 4, r.under);
    for (int y = 0; y < 4; ++y)
        img.bytes[16 * y + 15] = 0x77; // padding
    const Image before = img;
    DibInfo info = img.info();
    EXPECT_EQ(PaintRectangle(&info, &r.p1, &r.p2, r.colour, r.alpha), 1);
    Image want = before;
    // When p1 is not below p2 on an axis, these loops run zero times, so reversed or equal corners
    // must leave the image untouched.
    for (int y = r.p1.Y; y < r.p2.Y; ++y)
        for (int x = r.p1.X; x < r.p2.X; ++x)
            want.set(x, y, r.inside, r.inside, r.inside);
    EXPECT_EQ(img.bytes, want.bytes);
}

// half_white_over_black gives (255 x 128 + 0 x 127) / 255 = 128; alpha_0 gives (9 x 255) / 255 =
// 9, the pixel unchanged.
INSTANTIATE_TEST_SUITE_P(
    Examples, PaintRectangleCase,
    testing::Values(RectCase{"half_white_over_black", {1, 1}, {4, 3}, 0xFFFFFF, 128, 0, 128},
                    RectCase{"alpha_255_exact", {0, 0}, {5, 4}, 0x7B7B7B, 255, 9, 0x7B},
                    RectCase{"alpha_0_unchanged", {0, 0}, {5, 4}, 0xFFFFFF, 0, 9, 9},
                    // (100 x 100 + 200 x 155) / 255 = 160.78 truncates to 160
                    RectCase{"truncates", {2, 0}, {3, 4}, 0x646464, 100, 200, 160},
                    RectCase{"corners_equal", {2, 2}, {2, 2}, 0xFFFFFF, 255, 1, 1},
                    RectCase{"rows_reversed", {1, 3}, {4, 1}, 0xFFFFFF, 255, 1, 1},
                    RectCase{"columns_reversed", {4, 1}, {1, 3}, 0xFFFFFF, 255, 1, 1}),
    [](const testing::TestParamInfo<RectCase>& i) { return std::string(i.param.name); });

TEST(PaintRectangle, ChannelsTakeTheirColourBytes) {
    Image img(1, 1, 0);
    DibInfo info = img.info();
    DibPoint p1{0, 0}, p2{1, 1};
    // At alpha 255 the blend is exactly the colour byte, so each channel shows which bits of the
    // colour it takes.
    PaintRectangle(&info, &p1, &p2, 0x0A141E, 255);
    EXPECT_EQ(img.px(0, 0)[0], 0x0A);
    EXPECT_EQ(img.px(0, 0)[1], 0x14);
    EXPECT_EQ(img.px(0, 0)[2], 0x1E);
}

TEST(PaintRectangle, MatchesReferenceOnRandomImages) {
    std::mt19937 rng(13);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 6);
        const Image original = Image::Random(w, h, rng());
        const int32_t colour = static_cast<int32_t>(rng());
        const int32_t alpha = static_cast<int32_t>(rng() % 256);
        // p1 lies in 0..w by 0..h and p2 in p1..w by p1..h, so the rectangle fits the image, never
        // has reversed corners, and may be empty.
        const DibPoint p1{static_cast<int32_t>(rng() % (w + 1)),
                          static_cast<int32_t>(rng() % (h + 1))};
        const DibPoint p2{p1.X + static_cast<int32_t>(rng() % (w + 1 - p1.X)),
                          p1.Y + static_cast<int32_t>(rng() % (h + 1 - p1.Y))};
        Image want = original;
        for (int y = p1.Y; y < p2.Y; ++y)
            for (int x = p1.X; x < p2.X; ++x)
                for (int c = 0; c < 3; ++c)
                    want.px(x, y)[c] = static_cast<uint8_t>(
                        (ColourByte(colour, c) * alpha + original.px(x, y)[c] * (255 - alpha)) /
                        255);
        Image got = original;
        DibInfo info = got.info();
        PaintRectangle(&info, &p1, &p2, colour, alpha);
        ASSERT_EQ(got.bytes, want.bytes) << "round " << round;
    }
}

// ---- PastePicAlpha and PasteBrushAlpha against references straight from the formula ----

// The loops word for word: a row below 0 is skipped, the first row at or beyond the
// height stops everything; a column below 0 is skipped, the first at or beyond the width leaves
// the row. Positions in 64 bits.
template <class PixelFn>
void RefClippedLoop(Image& dest, const Image& mask, DibPoint pos, PixelFn pixel) {
    for (int i = 0; i < mask.height; ++i) {
        // The sum is done in 64 bits, so a position near INT32_MAX or INT32_MIN never wraps back
        // into the image.
        const int64_t y = int64_t{pos.Y} + i;
        if (y < 0) continue;
        // Rows only grow, so the first row at or past the height ends the whole paste.
        if (y >= dest.height) return;
        for (int j = 0; j < mask.width; ++j) {
            const int64_t x = int64_t{pos.X} + j;
            if (x < 0) continue;
            // Columns only grow, so the first one at or past the width ends this row.
            if (x >= dest.width) break;
            pixel(dest.px(static_cast<int>(x), static_cast<int>(y)), j, i);
        }
    }
}

// The source and mask are both indexed by mask coordinates, so the source must be at least the
// mask's size. A weight of 255 copies, 0 keeps, and anything else blends with a truncating divide
// by 255.
void RefPastePicAlpha(Image& dest, const Image& src, const Image& mask, DibPoint pos) {
    RefClippedLoop(dest, mask, pos, [&](uint8_t* d, int j, int i) {
        const int a = mask.px(j, i)[0];
        const uint8_t* s = src.px(j, i);
        if (a == 255) {
            for (int c = 0; c < 3; ++c)
                d[c] = s[c];
        } else if (a != 0) {
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
        }
    });
}

void RefPasteBrushAlpha(Image& dest, int32_t colour, int32_t t, const Image& mask, DibPoint pos) {
    RefClippedLoop(dest, mask, pos, [&](uint8_t* d, int j, int i) {
        // The weight w = m x (255 - t) is 65025 only for m = 255 and t = 0 (the exact colour), and
        // 0 when m = 0 or t = 255 (pixel kept).
        const int w = mask.px(j, i)[0] * (255 - t);
        if (w == 65025) {
            for (int c = 0; c < 3; ++c)
                d[c] = ColourByte(colour, c);
        } else if (w != 0) {
            // a is truncated before the blend: m = 255 and t = 1 give w = 64770 and a = 254, never
            // the exact colour.
            const int a = w / 255;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((d[c] * (255 - a) + ColourByte(colour, c) * a) / 255);
        }
    });
}

// Random positions: mostly near the destination (inside, partly and wholly outside), sometimes
// at the ends of the 32-bit range.
int32_t RandomPosition(std::mt19937& rng, int destSize, int maskSize) {
    // Picks near INT32_MIN, near INT32_MAX and any 32-bit value each once in eight. The other five
    // in eight give a value between -maskSize - 1 and destSize + maskSize + 1.
    switch (rng() % 8) {
    case 0:
        return INT32_MIN + static_cast<int32_t>(rng() % 4);
    case 1:
        return INT32_MAX - static_cast<int32_t>(rng() % 4);
    case 2:
        return static_cast<int32_t>(rng());
    default:
        // For destSize 5 and maskSize 3, the modulus is 14, giving 0..13, which the shift turns
        // into -4..9.
        return static_cast<int32_t>(rng() % (destSize + 2 * maskSize + 3)) - maskSize - 1;
    }
}

// A mask whose byte 0 is often 0 or 255 (the copy and keep branches) and otherwise random.
Image RandomMask(int w, int h, std::mt19937& rng) {
    Image m = Image::Random(w, h, rng());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One pixel in four gets 0 and one in four gets 255, so the keep and copy branches are
            // hit as often as the blend.
            const unsigned r = rng() % 4;
            if (r == 0) m.px(x, y)[0] = 0;
            if (r == 1) m.px(x, y)[0] = 255;
        }
    return m;
}

TEST(PastePicAlpha, MatchesReferenceOnRandomImages) {
    std::mt19937 rng(21);
    for (int round = 0; round < 3000; ++round) {
        const int dw = 1 + static_cast<int>(rng() % 37), dh = 1 + static_cast<int>(rng() % 9);
        // About one round in 300 uses a 601-pixel mask, longer than the kernel's chunks; the
        // others use widths 1..45.
        const int mw = 1 + static_cast<int>(rng() % 300 == 0 ? 600 : rng() % 45);
        const int mh = 1 + static_cast<int>(rng() % 9);
        const Image original = Image::Random(dw, dh, rng());
        const Image src = Image::Random(mw, mh, rng());
        const Image mask = RandomMask(mw, mh, rng);
        const DibPoint pos{RandomPosition(rng, dw, mw), RandomPosition(rng, dh, mh)};

        Image got = original;
        Image srcCopy = src, maskCopy = mask;
        DibInfo d = got.info();
        DibInfo s{srcCopy.bytes.data(), 1, 1}; // only Bits of the source is read
        DibInfo m = maskCopy.info();
        // PastePicAlpha reports success with 999, while PasteAlphaMask and PaintRectangle return
        // 1.
        ASSERT_EQ(PastePicAlpha(&d, &s, &m, &pos), 999);
        Image want = original;
        RefPastePicAlpha(want, src, mask, pos);
        ASSERT_EQ(got.bytes, want.bytes)
            << "round " << round << " pos " << pos.X << "," << pos.Y << " dest " << dw << "x" << dh
            << " mask " << mw << "x" << mh;
        // The source and mask buffers are compared with their originals so the kernel is shown not
        // to write to its inputs.
        ASSERT_EQ(srcCopy.bytes, src.bytes);
        ASSERT_EQ(maskCopy.bytes, mask.bytes);
    }
}

// A source that is the destination itself: each pixel reads the source as already changed by
// the pixels before it, as the per-pixel loop does.
TEST(PastePicAlpha, SourceSharingTheDestinationBuffer) {
    std::mt19937 rng(22);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + static_cast<int>(rng() % 12), h = 1 + static_cast<int>(rng() % 6);
        const Image original = Image::Random(w, h, rng());
        const Image mask = RandomMask(w, h, rng);
        // Offsets of -2..2 on each axis make the read and written rectangles overlap in both
        // directions.
        const DibPoint pos{static_cast<int32_t>(rng() % 5) - 2,
                           static_cast<int32_t>(rng() % 5) - 2};
        Image got = original;
        Image maskCopy = mask;
        DibInfo d = got.info(), m = maskCopy.info();
        PastePicAlpha(&d, &d, &m, &pos);
        Image want = original;
        RefClippedLoop(want, mask, pos, [&](uint8_t* dp, int j, int i) {
            const int a = mask.px(j, i)[0];
            // The reference reads its source from want, the buffer being written. With pos {1, 0}
            // and a mask of 255, pixel 1 gets pixel 0 and pixel 2 then gets that new pixel 1, so
            // pixel 0 spreads along the row.
            const uint8_t* s = want.px(j, i);
            if (a == 255) {
                for (int c = 0; c < 3; ++c)
                    dp[c] = s[c];
            } else if (a != 0) {
                for (int c = 0; c < 3; ++c)
                    dp[c] = static_cast<uint8_t>((s[c] * a + dp[c] * (255 - a)) / 255);
            }
        });
        ASSERT_EQ(got.bytes, want.bytes) << "round " << round;
    }
}

TEST(PastePicAlpha, NegativePositionTakesTheFarCorner) {
    Image dest(10, 10, 0);
    Image src(10, 10, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src.set(x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7);
    Image mask(10, 10, 255);
    DibInfo d = dest.info(), s = src.info(), m = mask.info();
    // Mask pixel (j, i) lands at (j - 5, i - 5), so only the 5 x 5 corner at the origin is
    // written, from source pixel (x + 5, y + 5).
    DibPoint pos{-5, -5};
    EXPECT_EQ(PastePicAlpha(&d, &s, &m, &pos), 999);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint8_t* p = dest.px(x, y);
            if (x < 5 && y < 5) {
                EXPECT_EQ(p[0], x + 5);
                EXPECT_EQ(p[1], y + 5);
                EXPECT_EQ(p[2], 7);
            } else {
                EXPECT_EQ(p[0] | p[1] | p[2], 0) << x << "," << y;
            }
        }
}

struct PicCase {
    const char* name;
    // c fills the destination, s the source and a the mask; out is the expected value of each
    // channel.
    uint8_t c, s, a, out;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PicCase& c, std::ostream* os) {
    *os << c.name;
}

class PastePicAlphaCase : public testing::TestWithParam<PicCase> {};

TEST_P(PastePicAlphaCase, Weights) {
    const PicCase& p = GetParam();
    Image dest(1, 1, p.c), src(1, 1, p.s), mask(1, 1, p.a);
    DibInfo d = dest.info(), s = src.info(), m = mask.info();
    DibPoint pos{0, 0};
    PastePicAlpha(&d, &s, &m, &pos);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(dest.bytes[c], p.out);
    // Byte 3 is the padding of a 1-pixel row and keeps the fill byte.
    EXPECT_EQ(dest.bytes[3], p.c) << "padding";
}

// one gives (0 x 1 + 255 x 254) / 255 = 254; "254" gives (255 x 254) / 255 = 254.
INSTANTIATE_TEST_SUITE_P(
    Examples, PastePicAlphaCase,
    testing::Values(PicCase{"copy", 10, 200, 255, 200}, PicCase{"keep", 10, 200, 0, 10},
                    // (200 x 100 + 10 x 155) / 255 = 84.5 truncates to 84
                    PicCase{"blend_truncates", 10, 200, 100, 84}, PicCase{"one", 255, 0, 1, 254},
                    PicCase{"254", 0, 255, 254, 254}),
    [](const testing::TestParamInfo<PicCase>& i) { return std::string(i.param.name); });

TEST(PastePicAlpha, ClippingEdges) {
    struct Case {
        const char* name;
        DibPoint pos;
    } cases[] = {{"rows_above_height_stop", {0, 4}},
                 {"far_above", {0, INT32_MAX}},
                 {"far_below", {0, INT32_MIN}},
                 {"far_left", {INT32_MIN, 0}},
                 {"far_right", {INT32_MAX, 0}},
                 {"right_edge", {4, 1}},
                 {"top_edge", {1, 3}},
                 {"wholly_left", {-3, 0}},
                 {"huge_negative_both", {INT32_MIN + 1, INT32_MIN + 1}}};
    for (const Case& c : cases) {
        // Fixed seeds give every case the same images, so only the position differs between them.
        const Image original = Image::Random(5, 4, 31);
        const Image src = Image::Random(3, 3, 32);
        const Image mask = Image::Random(3, 3, 33);
        Image got = original;
        Image s = src, m = mask;
        DibInfo di = got.info(), si = s.info(), mi = m.info();
        PastePicAlpha(&di, &si, &mi, &c.pos);
        Image want = original;
        RefPastePicAlpha(want, src, mask, c.pos);
        EXPECT_EQ(got.bytes, want.bytes) << c.name;
    }
}

TEST(PasteBrushAlpha, MatchesReferenceOnRandomImages) {
    std::mt19937 rng(41);
    for (int round = 0; round < 3000; ++round) {
        const int dw = 1 + static_cast<int>(rng() % 37), dh = 1 + static_cast<int>(rng() % 9);
        const int mw = 1 + static_cast<int>(rng() % 45), mh = 1 + static_cast<int>(rng() % 9);
        const Image original = Image::Random(dw, dh, rng());
        const Image mask = RandomMask(mw, mh, rng);
        const DibPoint pos{RandomPosition(rng, dw, mw), RandomPosition(rng, dh, mh)};
        const int32_t colour = static_cast<int32_t>(rng());
        // One round in four uses t = 0 or t = 255, the two values that make the weight an edge
        // case; the rest use any t in 0..255.
        const int32_t t =
            rng() % 4 == 0 ? (rng() % 2 ? 0 : 255) : static_cast<int32_t>(rng() % 256);

        Image got = original;
        Image maskCopy = mask;
        DibInfo d = got.info(), m = maskCopy.info();
        ASSERT_EQ(PasteBrushAlpha(&d, colour, t, &m, &pos, 0), 999);
        Image want = original;
        RefPasteBrushAlpha(want, colour, t, mask, pos);
        ASSERT_EQ(got.bytes, want.bytes) << "round " << round << " t " << t;
        // The mask must come out unchanged, as PastePicAlpha's inputs do.
        ASSERT_EQ(maskCopy.bytes, mask.bytes);
    }
}

// Rows longer than the kernel's work chunks.
TEST(PasteBrushAlpha, MatchesReferenceOnWideRows) {
    std::mt19937 rng(43);
    for (int round = 0; round < 60; ++round) {
        // Rows of 200..899 pixels exceed the kernel's work chunks.
        const int w = 200 + static_cast<int>(rng() % 700), h = 1 + static_cast<int>(rng() % 3);
        const Image original = Image::Random(w, h, rng());
        Image mask = RandomMask(w, h, rng);
        // On even rounds the left half of each mask row is 0, so a long run must be kept
        // unchanged.
        if (round % 2 == 0) // a long stretch the brush leaves alone
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w / 2; ++x)
                    mask.px(x, y)[0] = 0;
        // Horizontal offsets of -4..4 clip a few columns at either end while every row stays in
        // range.
        const DibPoint pos{static_cast<int32_t>(rng() % 9) - 4, 0};
        const int32_t colour = static_cast<int32_t>(rng());
        const int32_t t = static_cast<int32_t>(rng() % 256);

        Image got = original;
        Image maskCopy = mask;
        DibInfo d = got.info(), m = maskCopy.info();
        PasteBrushAlpha(&d, colour, t, &m, &pos, 0);
        Image want = original;
        RefPasteBrushAlpha(want, colour, t, mask, pos);
        ASSERT_EQ(got.bytes, want.bytes) << "round " << round;

        // The mask being the destination: each pixel's weight is read before it changes.
        Image self = original;
        DibInfo s = self.info();
        const DibPoint origin{0, 0};
        // Passing the destination as its own mask at the origin makes each pixel's weight its own
        // byte 0.
        PasteBrushAlpha(&s, colour, t, &s, &origin, 0);
        Image selfWant = original;
        // The reference takes weights from the original image, so the kernel must read each
        // pixel's byte 0 before it writes that pixel.
        RefPasteBrushAlpha(selfWant, colour, t, original, origin);
        ASSERT_EQ(self.bytes, selfWant.bytes) << "round " << round;
    }
}

struct BrushCase {
    const char* name;
    uint8_t c, m;
    // t is the brush's transparency: 255 gives weight 0, whatever the mask.
    int32_t t;
    int32_t colour; // grey: all three bytes equal
    uint8_t out;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BrushCase& c, std::ostream* os) {
    *os << c.name;
}

class PasteBrushAlphaCase : public testing::TestWithParam<BrushCase> {};

TEST_P(PasteBrushAlphaCase, Weights) {
    const BrushCase& b = GetParam();
    Image dest(1, 1, b.c), mask(1, 1, b.m);
    DibInfo d = dest.info(), m = mask.info();
    DibPoint pos{0, 0};
    EXPECT_EQ(PasteBrushAlpha(&d, b.colour, b.t, &m, &pos, 0), 999);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(dest.bytes[c], b.out);
    EXPECT_EQ(dest.bytes[3], b.c) << "padding";
}

// t255_changes_nothing has w = 255 x 0 = 0. opaque_gives_colour has w = 255 x 255 = 65025, giving
// the colour byte 0xC8 = 200 exactly.
INSTANTIATE_TEST_SUITE_P(
    Examples, PasteBrushAlphaCase,
    testing::Values(BrushCase{"t255_changes_nothing", 7, 255, 255, 0xFFFFFF, 7},
                    BrushCase{"mask0_changes_nothing", 7, 0, 0, 0xFFFFFF, 7},
                    BrushCase{"opaque_gives_colour", 7, 255, 0, 0xC8C8C8, 200},
                    // t = 0, m = 128: a = 128; (0 x 127 + 255 x 128) / 255 = 128
                    BrushCase{"half_mask", 0, 128, 0, 0xFFFFFF, 128},
                    // w = 200 x 155 = 31000, a = 121; (10 x 134 + 250 x 121) / 255 = 123.9 -> 123
                    BrushCase{"truncations", 10, 200, 100, 0xFAFAFA, 123},
                    // m = 255, t = 1: w = 64770, a = 254, not the exact colour
                    BrushCase{"almost_opaque", 0, 255, 1, 0xFFFFFF, 254}),
    [](const testing::TestParamInfo<BrushCase>& i) { return std::string(i.param.name); });

TEST(AlphaKernels, EmptyImagesDoNothing) {
    // empty has no bits and zero size; flat has a width but a negative height. Each stands as an
    // image with nothing to touch.
    const DibInfo empty{nullptr, 0, 0};
    const DibInfo flat{nullptr, 4, -1};
    Image img(2, 2, 3);
    const Image before = img;
    DibInfo info = img.info();
    DibPoint p{0, 0}, q{1, 1};
    // Each kernel gets an empty image in one slot and a real one in the others, and must still
    // return its usual code.
    EXPECT_EQ(PasteAlphaMask(&info, &empty, 0), 1);
    EXPECT_EQ(OrAlphaMask(&info, &flat), 1);
    EXPECT_EQ(PaintRectangle(&flat, &p, &q, 0, 255), 1);
    EXPECT_EQ(PastePicAlpha(&info, &info, &empty, &p), 999);
    EXPECT_EQ(PastePicAlpha(&empty, &info, &info, &p), 999);
    EXPECT_EQ(PasteBrushAlpha(&info, 0, 0, &flat, &p, 0), 999);
    EXPECT_EQ(PasteBrushAlpha(&flat, 0, 0, &info, &p, 0), 999);
    // No call may write to the real image, whichever slot held the empty one.
    EXPECT_EQ(img.bytes, before.bytes);
}

} // namespace
