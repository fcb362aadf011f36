// The pixel operations that convert positions and call one kernel each, the scaled paste and
// the warp built from it.
#include "ImageFixture.h"

#include "platform/testing/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellora::image {
namespace {

using platform::RGB;
using testing::At;
using testing::Bytes;
using testing::Count;
using testing::Make;
using testing::Pattern;
using testing::Px;

const Px White = Px::Of(RGB(255, 255, 255));
const Px Red = Px::Of(RGB(255, 0, 0));
// A default Px is all zero bytes, the stored form of colour 0.
const Px Black{};

// The scaled paste steps across in multiples of 3/65536 pixel, so an equal-size paste takes
// column x from source column x - 1 (the first column twice).
int PastedColumn(int x) {
    // For example, column 3 reads source column 2, and column 0 reads column 0.
    return x == 0 ? 0 : x - 1;
}

// Every test records message boxes, so a failed operation's text can be checked and any unexpected
// message shows up as a non-empty list.
class Operations : public ::testing::Test {
protected:
    platform::testing::ScopedRecorder rec;
};

TEST_F(Operations, ColourChangesApplyTheirAmountsToBytesZeroOneTwo) {
    cDIBSection img;
    ASSERT_TRUE(img.Create(1, 1));
    // Px lists blue, green, red, so bytes 0, 1 and 2 hold 200, 30 and 20.
    testing::Put(img, 0, 0, {200, 30, 20});
    img.DIBAdjustBrightness(10);
    img.DIBAdjustBrightness(65536); // the mask threshold: 26 or more becomes 255
    EXPECT_EQ(At(img, 0, 0), (Px{255, 255, 0}));

    testing::Put(img, 0, 0, {100, 100, 100});
    // Going by the expectation, each amount scales one byte with 255 as unchanged: 100 doubles to
    // 200, stays 100, and drops to 0.
    img.DIBAdjustRGB(510, 255, 0);
    EXPECT_EQ(At(img, 0, 0), (Px{200, 100, 0}));
    // Adds per byte and saturates: 200 + 100 clamps to 255, 100 + 1 is 101, and 0 + 2 is 2.
    img.DIBAddRGB(100, 1, 2);
    EXPECT_EQ(At(img, 0, 0), (Px{255, 101, 2}));
    // Each byte becomes 255 minus itself: 0, 154 and 253.
    img.DIBInvert();
    EXPECT_EQ(At(img, 0, 0), (Px{0, 154, 253}));
}

TEST_F(Operations, MasksCombineWithTheirArgumentsInOrder) {
    cDIBSection img, mask;
    Make(img, 4, 3, RGB(255, 255, 255));
    Make(mask, 4, 3, 0);
    img.DIBPasteAlphaMask(mask, 0x888888); // black mask: all back colour
    // 12 is every pixel of the 4 x 3 image.
    EXPECT_EQ(Count(img, {135, 135, 135}), 12);

    Make(mask, 4, 2, RGB(0, 0, 200)); // byte 0 is 200, more than 135
    img.DIBOrAlphaMask(mask);         // a shorter mask covers the lower rows
    // Two rows of four give 8 pixels; the top row keeps the earlier 135s.
    EXPECT_EQ(Count(img, Px::Of(RGB(0, 0, 200))), 8);
    EXPECT_EQ(At(img, 0, 0), (Px{135, 135, 135}));

    cDIBSection disc, ring, brush;
    Make(disc, 9, 9, 0);
    testing::Put(disc, 4, 4, White);
    Make(ring, 9, 9, RGB(1, 1, 1));
    Make(brush, 1, 1, RGB(255, 255, 255));
    // The disc has one white pixel at its centre, and the ring starts almost black. With a 1 x 1
    // white brush only the ring's centre is expected white, and the other 80 of its 81 pixels
    // black.
    disc.DIBHighLightEdges(ring, brush);
    EXPECT_EQ(At(ring, 4, 4), White);
    EXPECT_EQ(Count(ring, Black), 80);
}

// Every call pairs images of different sizes or an empty one. All must return without writing and
// without a message, so the bytes stay as before.
TEST_F(Operations, MismatchedSizesAreRefusedInsteadOfOverrun) {
    cDIBSection img, narrow, tall, empty;
    Make(img, 4, 4, RGB(9, 9, 9));
    Make(narrow, 3, 4, 0);
    Make(tall, 4, 5, 0);
    const auto before = Bytes(img);
    img.DIBPasteAlphaMask(narrow);
    img.DIBOrAlphaMask(tall);
    img.DIBHighLightEdges(tall, narrow);
    img.DIBPasteDIB_PixelPos(narrow, tall, 0, 0); // source narrower than the mask
    img.DIBPasteDIB_PixelPos(img, empty, 0, 0);
    img.DIBReSamplePicStretch(empty);
    img.DIBScalePastePic(empty);
    EXPECT_EQ(Bytes(img), before);
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Operations, ScalePastePicRefusesDestinationsOutsideTheImage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A size of -1 takes the source's size. The refused cases start left of or above the image,
    // past its right edge, at a fractional or NaN position, or reach past the edge as 1 + 10 > 10
    // does. A zero-width paste at column 10 is still accepted.
    const struct {
        double dx, dy, dxs, dys;
        bool pasted;
    } cases[] = {
        {0, 0, -1, -1, true},   {2, 3, 4, 4, true},    {10, 0, 0, 10, true},
        {-1, 0, -1, -1, false}, {1, 0, 10, 10, false}, {0, 0.5, 10, 10, false},
        {0, -1, 10, 10, false}, {11, 0, 0, 0, false},  {nan, 0, 4, 4, false},
    };
    cDIBSection source;
    Make(source, 4, 4, RGB(255, 0, 0));
    for (const auto& c : cases) {
        cDIBSection dest;
        Make(dest, 10, 10, 0);
        rec->messages.clear();
        dest.DIBScalePastePic(source, 0, 0, -1, -1, c.dx, c.dy, c.dxs, c.dys);
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << " " << c.dxs << "x" << c.dys);
        if (c.pasted) {
            EXPECT_TRUE(rec->messages.empty());
        } else {
            EXPECT_EQ(rec->Texts(), std::vector<QString>{"DIBScalePastePic Failed"});
            // A refused paste must leave all 100 pixels black.
            EXPECT_EQ(Count(dest, Black), 100);
        }
    }
    // Top-down positions: the 4 x 4 source lands with its top-left at column 2, row 3.
    cDIBSection dest;
    Make(dest, 10, 10, 0);
    Pattern(source);
    dest.DIBScalePastePic(source, 0, 0, -1, -1, 2, 3, 4, 4);
    EXPECT_EQ(At(dest, 2, 3), At(source, 0, 0));
    // (5, 6) lies 3 columns and 3 rows from the corner at (2, 3). Column 3 of the paste reads
    // source column 2, as PastedColumn gives.
    EXPECT_EQ(At(dest, 5, 6), At(source, PastedColumn(3), 3));
    // None of the 16 pasted pixels is black, because the pattern's tag 9 makes every red byte
    // nonzero.
    EXPECT_EQ(Count(dest, Black), 100 - 16);
}

TEST_F(Operations, RectangleFillClampsAndSwapsItsCorners) {
    // The corners act as percentages of the image: 20 to 80 on 10 pixels paints columns 2 to 7,
    // values outside 0 to 100 clamp, and reversed corners swap. Equal x values paint nothing,
    // shown by the right and bottom of -1, which give an area of 0 x 0.
    const struct {
        double x1, y1, x2, y2;
        int left, top, right, bottom; // painted columns and top-down rows, inclusive
    } cases[] = {
        {0, 0, 100, 100, 0, 0, 9, 9}, {-50, -50, 150, 150, 0, 0, 9, 9},
        {20, 20, 80, 80, 2, 2, 7, 7}, {80, 80, 20, 20, 2, 2, 7, 7},
        {0, 50, 30, 100, 0, 5, 2, 9}, {30, 30, 30, 80, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        cDIBSection img;
        Make(img, 10, 10, 0);
        img.DIBRectangleFill(RGB(255, 0, 0), 255, c.x1, c.y1, c.x2, c.y2);
        const int area = (c.right - c.left + 1) * (c.bottom - c.top + 1);
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        EXPECT_EQ(Count(img, Red), area);
        if (area > 0) {
            EXPECT_EQ(Count(img, Red, c.left, c.top, c.right + 1, c.bottom + 1), area);
        }
    }
    cDIBSection half;
    Make(half, 2, 2, 0);
    // An amount of 128 blends white over black to 128 in each byte.
    half.DIBRectangleFill(RGB(255, 255, 255), 128, 0, 0, 100, 100);
    EXPECT_EQ(At(half, 1, 1), (Px{128, 128, 128}));
}

TEST_F(Operations, PastesCentreTheMaskOnATwipsPosition) {
    cDIBSection source, mask;
    Make(source, 4, 4, RGB(255, 0, 0));
    Make(mask, 4, 4, RGB(255, 255, 255));
    cDIBSection img;
    Make(img, 10, 10, RGB(255, 255, 255));
    img.DIBPasteDIB(source, mask, 0, 0); // only the mask's lower-right quarter lands
    EXPECT_EQ(Count(img, Red), 4);
    EXPECT_EQ(Count(img, Red, 0, 0, 2, 2), 4);

    Make(img, 10, 10, RGB(255, 255, 255));
    // A centre at (5, 5) puts the 4 x 4 mask over columns and rows 3 to 6.
    img.DIBPasteDIB(source, mask, 5 * 15, 5 * 15);
    EXPECT_EQ(Count(img, Red, 3, 3, 7, 7), 16);

    Make(img, 10, 10, RGB(255, 255, 255));
    img.DIBPasteDIB_PixelPos(source, mask, 1, 2); // kernel pixels: lower-left corner
    // Memory rows 2 to 5 of a 10-row image are top-down rows 7 down to 4, hence the window of rows
    // 4 to 7.
    EXPECT_EQ(Count(img, Red, 1, 4, 5, 8), 16);
}

TEST_F(Operations, BrushStampsWithUndoShowOnlyTheLatestAndUndoRestores) {
    cDIBSection img, brush;
    ASSERT_TRUE(img.Create(10, 10));
    Pattern(img);
    const auto original = Bytes(img);
    Make(brush, 3, 3, RGB(255, 255, 255));

    img.DIBPasteBrushPix(RGB(255, 0, 0), brush, 2, 5, true); // just above top-down row 5
    // The 3 x 3 stamp covers columns 2 to 4 and top-down rows 2 to 4.
    EXPECT_EQ(Count(img, Red), 9);
    EXPECT_EQ(Count(img, Red, 2, 2, 5, 5), 9);

    img.DIBPasteBrush(RGB(255, 0, 0), brush, 5 * 15, 5 * 15, true); // centred on (5, 5)
    EXPECT_EQ(Count(img, Red), 9); // the first stamp was taken back
    // The expected stamp covers columns 4 to 6 and rows 3 to 5.
    EXPECT_EQ(Count(img, Red, 4, 3, 7, 6), 9);

    // Each stamp with undo first takes back the previous one. This stamp paints nothing itself, so
    // no red remains, and DIBDoUndo then restores the original pattern bytes.
    img.DIBPasteBrushPixr(RGB(255, 0, 0), 255, brush, 0, 0, true); // fully transparent
    EXPECT_EQ(Count(img, Red), 0);
    cDIBSection::DIBDoUndo();
    EXPECT_EQ(Bytes(img), original);

    // Without undo, the stamp at kernel (7, 0) covers columns 7 to 9 and top-down rows 7 to 9, and
    // the DIBDoUndo after it has nothing to take back.
    img.DIBPasteBrushPixr(RGB(255, 0, 0), 0, brush, 7, 0, false);
    EXPECT_EQ(Count(img, Red, 7, 7, 10, 10), 9);
    cDIBSection::DIBDoUndo(); // nothing saved
    EXPECT_EQ(Count(img, Red), 9);
}

TEST_F(Operations, FreeingAnImageWithAPendingUndoIsSafe) {
    cDIBSection other, brush;
    Make(other, 4, 4, 0);
    Make(brush, 2, 2, RGB(255, 255, 255));
    {
        cDIBSection img;
        Make(img, 4, 4, 0);
        // This undo is pending when Create replaces the buffer; the next one is pending when img
        // is destroyed at the closing brace. The later DIBDoUndo calls must write into neither
        // freed buffer.
        img.DIBPasteBrushPix(RGB(255, 0, 0), brush, 0, 2, true);
        img.Create(8, 8); // the old buffer goes; its undo must not outlive it
        img.DIBPasteBrushPix(RGB(255, 0, 0), brush, 0, 2, true);
    } // and again when the image itself goes
    cDIBSection::DIBDoUndo();
    other.DIBPasteBrushPix(RGB(255, 0, 0), brush, 0, 2, true);
    cDIBSection::DIBDoUndo();
    // The stamp on other is taken back, so all 16 of its pixels are black again.
    EXPECT_EQ(Count(other, Black), 16);
}

TEST_F(Operations, LinesAndCirclesTakeTwipsFromTheTop) {
    cDIBSection img;
    Make(img, 10, 10, 0);
    img.DIBDrawLine(0, 15, 135, 15, RGB(255, 0, 0)); // top-down y = 1 pixel is memory row 9
    // The ten red pixels are expected in top-down row 0 alone, the row stored as memory row 9.
    EXPECT_EQ(Count(img, Red, 0, 0, 10, 1), 10);
    EXPECT_EQ(Count(img, Red), 10);

    Make(img, 10, 10, 0);
    img.DIBDrawCircle(0, 0, 5, RGB(255, 0, 0)); // centre one row above the top row
    EXPECT_EQ(At(img, 0, 4), Red);
    EXPECT_GT(Count(img, Red), 3);
    EXPECT_EQ(Count(img, Red, 0, 0, 6, 5), Count(img, Red)); // only the lower-right quarter
}

TEST_F(Operations, WarpGrowsABorderFromTheEdges) {
    // Distinct edges, so the border shows which edge it repeats.
    const Px top{1, 0, 0}, bottom{2, 0, 0}, left{3, 0, 0}, right{4, 0, 0};
    cDIBSection picture;
    ASSERT_TRUE(picture.Create(200, 100));
    // Tag 77 fills the inside; the four edges are painted over it below.
    Pattern(picture, 77);
    for (int x = 0; x < 200; ++x) {
        testing::Put(picture, x, 0, top);
        testing::Put(picture, x, 99, bottom);
    }
    for (int y = 1; y < 99; ++y) {
        testing::Put(picture, 0, y, left);
        testing::Put(picture, 199, y, right);
    }

    cDIBSection dest;
    picture.DIBWarp(10, dest);
    // The border is 10 columns on the left and right and 5 rows at the top and bottom: 200 + 20 by
    // 100 + 10.
    ASSERT_EQ(dest.Width(), 220);
    ASSERT_EQ(dest.Height(), 110);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(At(dest, 10 + x, 5 + y), At(picture, PastedColumn(x), y)) << x << "," << y;
    // Each border point repeats its nearest edge colour: top, bottom, left and right in turn.
    EXPECT_EQ(At(dest, 110, 2), top);
    EXPECT_EQ(At(dest, 110, 107), bottom);
    EXPECT_EQ(At(dest, 4, 55), left);
    EXPECT_EQ(At(dest, 215, 55), right);
    EXPECT_TRUE(rec->messages.empty());

    cDIBSection same;
    // A margin of 0 keeps the size, but the paste still shifts columns as PastedColumn gives.
    picture.DIBWarp(0, same);
    ASSERT_EQ(same.Width(), 200);
    ASSERT_EQ(same.Height(), 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(At(same, x, y), At(picture, PastedColumn(x), y)) << x << "," << y;

    cDIBSection tall;
    picture.Copy(tall, 1); // 100 x 200
    // Warping in place, the 100 x 200 picture grows to 110 x 220: 5 columns on each side and 10
    // rows at top and bottom.
    tall.DIBWarp(10, tall);
    EXPECT_EQ(tall.Width(), 110);
    EXPECT_EQ(tall.Height(), 220);
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Operations, WarpOfAThreadThinPictureSaysSoAtMostOnce) {
    // The border's inner rounds fall off a destination one row high.
    cDIBSection thin;
    ASSERT_TRUE(thin.Create(400, 1));
    Pattern(thin, 5);
    cDIBSection dest;
    thin.DIBWarp(50, dest);
    // The width grows by 50 on each side, while the height stays at its single row.
    EXPECT_EQ(dest.Width(), 500);
    EXPECT_EQ(dest.Height(), 1);
    EXPECT_LE(rec->messages.size(), 1u);
}

} // namespace
} // namespace vellora::image
