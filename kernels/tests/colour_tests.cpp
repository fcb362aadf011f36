// AdjustRGB, AddRGB, InvertRGB, SetColour.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using rastrel_test::Image;

namespace {

// Straight from the formula: the 32-bit signed product f x v (wrapping like 32-bit hardware),
// truncating division by 255, a quotient above 255 as unsigned stored as 255.
uint8_t RefAdjust(int32_t f, uint8_t v) {
    const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(f) * v);
    const int32_t q = product / 255;
    return static_cast<uint32_t>(q) > 255u ? 255 : static_cast<uint8_t>(q);
}

uint8_t RefAdd(int32_t a, uint8_t v) {
    const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(a) + v);
    return static_cast<uint32_t>(sum) > 255u ? 255 : static_cast<uint8_t>(sum);
}

// Applies a per-byte rule to the three bytes of every pixel; padding is left as it was.
template <class Rule> Image RefMap(const Image& in, Rule rule) {
    Image out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 3; ++c)
                out.px(x, y)[c] = rule(c, in.px(x, y)[c]);
    return out;
}

// A 1-pixel-wide row of the channel values under test: pixel x carries value v[x] in all bytes.
Image Values(const std::vector<uint8_t>& v) {
    Image img(static_cast<int>(v.size()), 1, 0xAB);
    for (size_t x = 0; x < v.size(); ++x)
        img.set(static_cast<int>(x), 0, v[x], v[x], v[x]);
    return img;
}

struct ChannelCase {
    const char* name;
    int32_t amount;
    uint8_t in;
    uint8_t out;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.name;
}

class AdjustRGBCase : public testing::TestWithParam<ChannelCase> {};

TEST_P(AdjustRGBCase, EveryChannel) {
    const ChannelCase& c = GetParam();
    Image img = Values({c.in});
    DibInfo info = img.info();
    EXPECT_EQ(AdjustRGB(&info, c.amount, c.amount, c.amount), 999);
    EXPECT_EQ(img.px(0, 0)[0], c.out);
    EXPECT_EQ(img.px(0, 0)[1], c.out);
    EXPECT_EQ(img.px(0, 0)[2], c.out);
    EXPECT_EQ(img.bytes[3], 0xAB) << "padding touched";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AdjustRGBCase,
    testing::Values(
        ChannelCase{"identity255", 255, 255, 255}, ChannelCase{"identity1", 255, 1, 1},
        ChannelCase{"ten_of_255", 10, 255, 10}, ChannelCase{"ten_of_25_truncates", 10, 25, 0},
        ChannelCase{"ten_of_26", 10, 26, 1}, ChannelCase{"zero", 0, 200, 0},
        ChannelCase{"double", 510, 100, 200}, ChannelCase{"double_saturates", 510, 128, 255},
        ChannelCase{"huge_nonzero", 65536, 1, 255}, ChannelCase{"huge_zero", 65536, 0, 0},
        // negative quotients compare as unsigned: stored as 255
        ChannelCase{"negative", -255, 1, 255},
        // a small negative product truncates to 0
        ChannelCase{"negative_truncates_to_zero", -1, 254, 0},
        // 2^31 - 1 times 2 wraps to -2, which truncates to 0
        ChannelCase{"wrap_to_small_negative", INT32_MAX, 2, 0},
        // 16843010 x 255 = 2^32 + 254 wraps to 254, quotient 0
        ChannelCase{"wrap_to_small_positive", 16843010, 255, 0},
        ChannelCase{"int_min", INT32_MIN, 1, 255}, ChannelCase{"int_min_even", INT32_MIN, 2, 0}),
    [](const testing::TestParamInfo<ChannelCase>& i) { return std::string(i.param.name); });

TEST(AdjustRGB, FirstFactorGoesToByteZero) {
    Image img = Values({200, 100});
    DibInfo info = img.info();
    AdjustRGB(&info, 0, 255, 510);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(img.px(x, 0)[0], 0);
        EXPECT_EQ(img.px(x, 0)[1], x == 0 ? 200 : 100);
        EXPECT_EQ(img.px(x, 0)[2], x == 0 ? 255 : 200);
    }
}

class AddRGBCase : public testing::TestWithParam<ChannelCase> {};

TEST_P(AddRGBCase, EveryChannel) {
    const ChannelCase& c = GetParam();
    Image img = Values({c.in});
    DibInfo info = img.info();
    EXPECT_EQ(AddRGB(&info, c.amount, c.amount, c.amount), 999);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(img.px(0, 0)[b], c.out);
    EXPECT_EQ(img.bytes[3], 0xAB) << "padding touched";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AddRGBCase,
    testing::Values(ChannelCase{"saturates", 20, 240, 255}, ChannelCase{"adds", 20, 100, 120},
                    ChannelCase{"exactly_255", 20, 235, 255}, ChannelCase{"zero", 0, 77, 77},
                    ChannelCase{"negative_stays_positive", -20, 100, 80},
                    ChannelCase{"negative_sum_is_255", -20, 10, 255},
                    ChannelCase{"int_max_wraps", INT32_MAX, 1, 255},
                    ChannelCase{"int_min", INT32_MIN, 255, 255}),
    [](const testing::TestParamInfo<ChannelCase>& i) { return std::string(i.param.name); });

TEST(AddRGB, AmountsGoToBytesInOrder) {
    Image img = Values({100});
    DibInfo info = img.info();
    AddRGB(&info, 1, 2, 200);
    EXPECT_EQ(img.px(0, 0)[0], 101);
    EXPECT_EQ(img.px(0, 0)[1], 102);
    EXPECT_EQ(img.px(0, 0)[2], 255);
}

// The table loops against the formula, on random images of many widths (so every phase of the
// 8-byte words and every padding length shows), every byte compared, padding included.
TEST(ColourTables, MatchFormulaOnRandomImages) {
    std::mt19937 rng(11);
    const int32_t special[] = {0,         1,         254,      255,     256,     509,
                               510,       65280,     65536,    -1,      -255,    -256,
                               INT32_MAX, INT32_MIN, 16843010, 8421505, -8421505};
    auto amount = [&]() -> int32_t {
        switch (rng() % 3) {
        case 0:
            return special[rng() % std::size(special)];
        case 1:
            return static_cast<int32_t>(rng() % 1024) - 100;
        default:
            return static_cast<int32_t>(rng());
        }
    };
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + static_cast<int>(rng() % 40);
        const int h = 1 + static_cast<int>(rng() % 4);
        const Image original = Image::Random(w, h, rng());
        const int32_t a[3] = {amount(), amount(), amount()};

        Image img = original;
        DibInfo info = img.info();
        ASSERT_EQ(AdjustRGB(&info, a[0], a[1], a[2]), 999);
        Image want = RefMap(original, [&](int c, uint8_t v) { return RefAdjust(a[c], v); });
        ASSERT_EQ(img.bytes, want.bytes)
            << "AdjustRGB w=" << w << " factors " << a[0] << ", " << a[1] << ", " << a[2];

        img = original;
        info = img.info();
        ASSERT_EQ(AddRGB(&info, a[0], a[1], a[2]), 999);
        want = RefMap(original, [&](int c, uint8_t v) { return RefAdd(a[c], v); });
        ASSERT_EQ(img.bytes, want.bytes)
            << "AddRGB w=" << w << " amounts " << a[0] << ", " << a[1] << ", " << a[2];
    }
}

// Every byte value in every channel, for a wide range of factors and amounts (all small ones,
// a sample of large ones, the edges of the 32-bit wrap), on a picture wide enough for the
// 16-pixel loops plus a tail.
TEST(ColourTables, EveryByteValueForManyAmounts) {
    Image all(259, 1);
    for (int x = 0; x < 259; ++x) {
        const auto v = static_cast<uint8_t>(x);
        all.set(x, 0, v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v * 7));
    }
    std::vector<int32_t> amounts;
    for (int32_t a = -600; a <= 1200; ++a)
        amounts.push_back(a);
    for (int32_t a = 1201; a <= 70000; a += 13)
        amounts.push_back(a);
    for (int32_t a : {65279, 65280, 65281, 65535, 65536, 8421504, 8421505, 8421506, -8421504,
                      -8421505, -8421506, INT32_MAX, INT32_MIN, INT32_MIN + 1})
        amounts.push_back(a);
    for (int32_t a : amounts) {
        const int32_t f[3] = {a, 255, a / 2}; // mixed channels too
        Image img = all;
        DibInfo info = img.info();
        AdjustRGB(&info, f[0], f[1], f[2]);
        Image want = RefMap(all, [&](int c, uint8_t v) { return RefAdjust(f[c], v); });
        ASSERT_EQ(img.bytes, want.bytes) << "AdjustRGB factor " << a;
        img = all;
        info = img.info();
        AddRGB(&info, f[2], f[0], f[1]);
        want = RefMap(all, [&](int c, uint8_t v) { return RefAdd(f[(c + 2) % 3], v); });
        ASSERT_EQ(img.bytes, want.bytes) << "AddRGB amount " << a;
    }
}

TEST(InvertRGB, InvertsAndTwiceRestores) {
    const Image original = Image::Random(5, 3, 3);
    Image img = original;
    DibInfo info = img.info();
    EXPECT_EQ(InvertRGB(&info), 999);
    const Image want = RefMap(original, [](int, uint8_t v) { return uint8_t(255 - v); });
    EXPECT_EQ(img.bytes, want.bytes);
    InvertRGB(&info);
    EXPECT_EQ(img.bytes, original.bytes);
}

TEST(SetColour, SplitsColourAndKeepsPadding) {
    struct Case {
        int32_t colour;
        uint8_t b0, b1, b2;
    } cases[] = {{255, 0, 0, 255}, {0x123456, 0x12, 0x34, 0x56}, {0x7F00FF00, 0, 0xFF, 0}};
    for (const Case& c : cases)
        for (const auto& [w, h] : {std::pair{3, 2}, std::pair{1, 5}, std::pair{6, 4}}) {
            const Image original = Image::Random(w, h, 5);
            Image img = original;
            DibInfo info = img.info();
            EXPECT_EQ(SetColour(&info, c.colour), 999);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    EXPECT_EQ(img.px(x, y)[0], c.b0);
                    EXPECT_EQ(img.px(x, y)[1], c.b1);
                    EXPECT_EQ(img.px(x, y)[2], c.b2);
                }
                for (int p = 3 * w; p < img.stride(); ++p)
                    EXPECT_EQ(img.bytes[img.stride() * y + p], original.bytes[img.stride() * y + p])
                        << "padding";
            }
        }
}

// Zero or negative sizes: nothing is read or written (a null Bits would crash otherwise).
TEST(ColourKernels, EmptyImagesDoNothing) {
    const DibInfo empties[] = {{nullptr, 0, 5},
                               {nullptr, 5, 0},
                               {nullptr, -3, 4},
                               {nullptr, 4, -3},
                               {nullptr, INT32_MIN, INT32_MIN}};
    for (const DibInfo& e : empties) {
        EXPECT_EQ(AdjustRGB(&e, 1, 2, 3), 999);
        EXPECT_EQ(AddRGB(&e, 1, 2, 3), 999);
        EXPECT_EQ(InvertRGB(&e), 999);
        EXPECT_EQ(SetColour(&e, 0xFFFFFF), 999);
    }
}

} // namespace
