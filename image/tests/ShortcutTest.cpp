// The short ways of the image operations give the bytes of the long ways they replace: the warp
// with a border of 0, the crop copied without its white fill, and a per-byte fade moved from
// after a stretch to before it.
#include "ImageFixture.h"

#include "platform/testing/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vellora::image {
namespace {

using testing::At;
using testing::Bytes;

struct Size {
    int32_t w, h;
};

std::ostream& operator<<(std::ostream& os, Size s) {
    return os << s.w << " x " << s.h;
}

// Made-up bytes in every pixel (padding stays zero).
void Noise(cDIBSection& img, int32_t w, int32_t h, uint32_t seed) {
    ASSERT_TRUE(img.Create(w, h));
    uint32_t x = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* row =
            img.DIBSectionBitsPtr() + static_cast<std::size_t>(img.BytesPerScanLine()) * y;
        for (int i = 0; i < 3 * w; ++i) {
            x = x * 1664525u + 1013904223u;
            row[i] = static_cast<uint8_t>(x >> 24);
        }
    }
}

// The warp's long way for a border of 0: a cleared image, the four edge pastes of its one
// round and the paste of the whole picture.
void WarpZeroLongWay(const cDIBSection& source, cDIBSection& dest) {
    const double W = source.Width();
    const double H = source.Height();
    dest.Create(source.Width(), source.Height());
    dest.DIBScalePastePic(source, 0, 0, W, 1, 0, 0, W, 1);
    dest.DIBScalePastePic(source, 0, H - 1, W, 1, 0, H - 1, W, 1);
    dest.DIBScalePastePic(source, 0, 0, 1, H, 0, 0, 1, H);
    dest.DIBScalePastePic(source, W - 1, 0, 1, H, W - 1, 0, 1, H);
    dest.DIBScalePastePic(source, 0, 0, W, H, 0, 0, W, H);
}

TEST(Shortcuts, WarpWithoutBorderGivesTheBytesOfTheWholePicturePaste) {
    platform::testing::ScopedRecorder rec;
    // Odd widths (row padding), single rows and columns, both orientations, and sizes at and
    // beyond the 32768 pixels where the paste's positions wrap and it paints black.
    const Size sizes[] = {{1, 1},     {1, 7},     {7, 1},     {2, 3},     {5, 4},     {4, 5},
                          {101, 67},  {67, 101},  {640, 3},   {3, 640},   {32767, 2}, {2, 32767},
                          {32768, 1}, {1, 32768}, {32770, 2}, {2, 32770}, {40000, 1}, {1, 40000}};
    uint32_t seed = 1;
    for (const Size s : sizes) {
        SCOPED_TRACE(::testing::Message() << s);
        cDIBSection source, quick, slow;
        Noise(source, s.w, s.h, seed++);
        source.DIBWarp(0, quick);
        WarpZeroLongWay(source, slow);
        ASSERT_EQ(quick.Width(), s.w);
        ASSERT_EQ(quick.Height(), s.h);
        EXPECT_EQ(Bytes(quick), Bytes(slow));
        if (s.w < 32768 && s.h < 32768) {
            // Each row: its first pixel twice, then all but its last pixel.
            for (const int y : {0, s.h / 2, s.h - 1}) {
                EXPECT_EQ(At(quick, 0, y), At(source, 0, y));
                EXPECT_EQ(At(quick, s.w - 1, y), At(source, s.w > 1 ? s.w - 2 : 0, y));
            }
        }
    }
    EXPECT_TRUE(rec->messages.empty());
}

TEST(Shortcuts, WarpWithoutBorderIntoItselfAndOfAnEmptyImage) {
    cDIBSection picture, expected;
    Noise(picture, 9, 5, 3);
    WarpZeroLongWay(picture, expected);
    picture.DIBWarp(0, picture);
    EXPECT_EQ(Bytes(picture), Bytes(expected));

    // An empty picture still takes the long way, whose 0 / 0 sizes are an overflow.
    cDIBSection empty, dest;
    Noise(dest, 4, 4, 4);
    EXPECT_THROW(empty.DIBWarp(0, dest), std::overflow_error);
}

// DIBReSamplePic's crop by the long way: a white image the crop's size with the block copied
// in. (x, y) in kernel columns and memory rows.
void CropLongWay(const cDIBSection& source, cDIBSection& crop, int x, int y, int w, int h) {
    ASSERT_TRUE(crop.Create(w, h));
    crop.DIBSetColour(platform::RGB(255, 255, 255));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            testing::Put(crop, col, h - 1 - row,
                         At(source, x + col, source.Height() - 1 - (y + row)));
}

TEST(Shortcuts, CropsInsideThePictureGiveTheBytesOfTheWhiteFilledCrop) {
    platform::testing::ScopedRecorder rec;
    // Square pictures, so that the quarter turns keep whole-pixel windows. Window (sx, sy) size
    // (sw, sh); where the crop lies in the picture for each rotation.
    const struct {
        int side;
        double rot;
        int sx, sy, sw, sh;
        int x, y, w, h; // kernel columns and memory rows
    } cases[] = {
        {10, 0, 2, 1, 5, 3, 2, 1, 5, 3},     {10, 2, 2, 1, 5, 3, 3, 6, 5, 3},
        {10, 1, 2, 1, 5, 3, 6, 2, 3, 5},     {10, 3, 2, 1, 5, 3, 1, 3, 3, 5},
        {9, 0, 0, 0, 9, 1, 0, 0, 9, 1},      {9, 0, 8, 0, 1, 9, 8, 0, 1, 9},
        {9, 0, 0, 0, 8, 9, 0, 0, 8, 9},      {7, 2, 0, 0, 7, 6, 0, 1, 7, 6},
        {7, 1, 0, 0, 1, 7, 0, 0, 7, 1},      {33, 0, 5, 7, 27, 19, 5, 7, 27, 19},
        {33, 3, 5, 7, 27, 19, 7, 1, 19, 27},
    };
    uint32_t seed = 10;
    for (const auto& c : cases) {
        for (const bool createDestSize : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "side " << c.side << " rot " << c.rot << " window "
                                              << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh
                                              << (createDestSize ? " new size" : " into 13 x 11"));
            cDIBSection source, crop, quick, slow;
            Noise(source, c.side, c.side, seed++);
            CropLongWay(source, crop, c.x, c.y, c.w, c.h);
            quick.Create(13, 11);
            slow.Create(13, 11);
            quick.DIBReSamplePic(source, c.rot, c.sx, c.sy, c.sw, c.sh, createDestSize);
            slow.DIBReSamplePic(crop, c.rot, 0, 0, -1, -1, createDestSize);
            ASSERT_EQ(quick.Width(), slow.Width());
            ASSERT_EQ(quick.Height(), slow.Height());
            EXPECT_EQ(Bytes(quick), Bytes(slow));
        }
    }
    EXPECT_TRUE(rec->messages.empty());
}

TEST(Shortcuts, APictureThatFitsAsItIsIsTurnedWithoutACopyFirst) {
    platform::testing::ScopedRecorder rec;
    // A half turn always fits the picture's own box; a quarter turn does when it is square.
    const struct {
        Size size;
        double rot;
    } cases[] = {{{1, 1}, 2}, {{7, 3}, 2}, {{3, 7}, 2},   {{101, 67}, 2}, {{1, 1}, 1},
                 {{5, 5}, 1}, {{5, 5}, 3}, {{64, 64}, 1}, {{63, 63}, 3},  {{9, 9}, 2}};
    uint32_t seed = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " turned " << c.rot);
        cDIBSection source, fit, slow, quick;
        Noise(source, c.size.w, c.size.h, seed++);
        fit.CreateStretched(c.size.w, c.size.h, source);
        fit.Copy(slow, c.rot);
        quick.DIBReSamplePic(source, c.rot, 0, 0, -1, -1, true);
        ASSERT_EQ(quick.Width(), slow.Width());
        ASSERT_EQ(quick.Height(), slow.Height());
        EXPECT_EQ(Bytes(quick), Bytes(slow));
    }
    EXPECT_TRUE(rec->messages.empty());
}

// The fade of the page: each byte c becomes c x (255 - b) / 255 + b.
void Fade(cDIBSection& img, int32_t b) {
    img.DIBAdjustBrightness(255 - b);
    img.DIBAddRGB(b, b, b);
}

TEST(Shortcuts, FadingTheArtBeforeAPixelCopyingStretchGivesTheFadedPage) {
    const Size arts[] = {{1, 1}, {1, 7}, {7, 1}, {3, 2}, {5, 5}, {101, 67}, {67, 101}, {300, 200}};
    const Size pages[] = {{1, 1},     {2, 2},     {7, 3},     {3, 7},      {150, 212},
                          {212, 150}, {300, 200}, {601, 849}, {1699, 101}, {5, 1201}};
    const int32_t brightnesses[] = {0, 1, 60, 128, 254, 255};
    uint32_t seed = 100;
    int checked = 0;
    for (const Size a : arts) {
        cDIBSection art;
        Noise(art, a.w, a.h, seed++);
        for (const Size p : pages) {
            const bool copies = cDIBSection::StretchCopiesPixels(a.w, a.h, p.w, p.h);
            // A shrink both ways averages, which a fade does not commute with.
            EXPECT_EQ(copies, (a.w == p.w && a.h == p.h) || a.w < p.w || a.h < p.h)
                << a << " to " << p;
            if (!copies) continue;
            for (const int32_t b : brightnesses) {
                SCOPED_TRACE(::testing::Message() << a << " to " << p << ", brightness " << b);
                cDIBSection slow, faded, quick;
                slow.CreateStretched(p.w, p.h, art);
                Fade(slow, b);
                art.Copy(faded);
                Fade(faded, b);
                quick.CreateStretched(p.w, p.h, faded);
                ASSERT_EQ(Bytes(quick), Bytes(slow));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(Shortcuts, StretchCopiesPixelsOnlyBelowTheSizesThePasteWraps) {
    EXPECT_TRUE(cDIBSection::StretchCopiesPixels(3, 32767, 5, 32767));
    EXPECT_TRUE(cDIBSection::StretchCopiesPixels(32767, 1, 32767, 2));
    EXPECT_TRUE(cDIBSection::StretchCopiesPixels(40000, 3, 40000, 3)); // a plain copy
    EXPECT_FALSE(cDIBSection::StretchCopiesPixels(3, 32768, 5, 32768));
    EXPECT_FALSE(cDIBSection::StretchCopiesPixels(1, 1, 32768, 1));
    EXPECT_FALSE(cDIBSection::StretchCopiesPixels(0, 5, 10, 10));
    EXPECT_FALSE(cDIBSection::StretchCopiesPixels(5, 5, 0, 10));
    EXPECT_FALSE(cDIBSection::StretchCopiesPixels(-1, 5, 10, 10));

    // At the limit the fade still moves before the stretch unchanged.
    for (const Size a : {Size{3, 32767}, Size{32767, 1}}) {
        const Size p = a.w == 3 ? Size{5, 32767} : Size{32767, 2};
        SCOPED_TRACE(::testing::Message() << a << " to " << p);
        cDIBSection art, slow, faded, quick;
        Noise(art, a.w, a.h, 7);
        slow.CreateStretched(p.w, p.h, art);
        Fade(slow, 60);
        art.Copy(faded);
        Fade(faded, 60);
        quick.CreateStretched(p.w, p.h, faded);
        EXPECT_EQ(Bytes(quick), Bytes(slow));
    }
}

} // namespace
} // namespace vellora::image
