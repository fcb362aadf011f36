// The outline brush drawn into BrushPic.
#include "Fixture.h"

namespace vellora::composition::testing {
namespace {

int Level(const platform::PictureBox& box, int x, int y) {
    return qRed(box.Image().pixel(x, y));
}

using BrushTestF = CompositionTest;

TEST_F(BrushTestF, DiscIsWhiteInTheCentreDarkAtTheRimAndLiftedByFluffiness) {
    // Size 9 at scale 1: h = 4, rings 4 down to 0.
    calendar.Settings[2].OutlineBrushSize = 9;
    calendar.Settings[2].OutlineFluffiness = 0;
    views.DrawOutlineBrush(2, 1.0);
    const platform::PictureBox& brush = views.Form().BrushPic;
    ASSERT_EQ(brush.PixelWidth(), 9);
    ASSERT_EQ(brush.PixelHeight(), 9);
    EXPECT_EQ(Level(brush, 4, 4), 255); // centre
    EXPECT_EQ(Level(brush, 0, 0), 0);   // black outside the disc
    // Ring r = 2: 255 - 510 \ 5 = 153; ring 4 (the rim): 255 - 1020 \ 5 = 51.
    EXPECT_EQ(Level(brush, 4, 2), 153);
    EXPECT_EQ(Level(brush, 4, 0), 51);
    for (int x = 0; x < 4; ++x)
        EXPECT_LE(Level(brush, x, 4), Level(brush, x + 1, 4));

    // Fluffiness 50 adds 127.5: ring 4 becomes 178.5, to even 178.
    calendar.Settings[2].OutlineFluffiness = 50;
    views.DrawOutlineBrush(2, 1.0);
    EXPECT_EQ(Level(brush, 4, 0), 178);
    EXPECT_EQ(Level(brush, 4, 2), 255);

    // Same size and fluffiness (8.6 x 1.05 still rounds to 9): not drawn again.
    views.Form().BrushPic.PSet(4 * 15, 4 * 15, 0x123456);
    calendar.Settings[2].OutlineBrushSize = 8.6f;
    views.DrawOutlineBrush(2, 1.05);
    EXPECT_EQ(views.Form().BrushPic.Point(4 * 15, 4 * 15), 0x123456);

    // Size 4 at scale 1: the brush follows the new size.
    calendar.Settings[2].OutlineBrushSize = 4;
    views.DrawOutlineBrush(2, 1.0);
    EXPECT_EQ(brush.PixelWidth(), 4);
    EXPECT_EQ(Level(brush, 0, 0), 0);
}

TEST_F(BrushTestF, ZeroSizeOrDamagedValuesGiveNoBrush) {
    for (const float size : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN()}) {
        calendar.Settings[0].OutlineBrushSize = size;
        views.DrawOutlineBrush(0, 1.0);
        EXPECT_EQ(views.Form().BrushPic.PixelWidth(), 0) << size;
    }
    // A composition with no brush still works: no outline band.
    calendar.Settings[0].DoColourOutline = true;
    ComposeLikeLayout(0);
    EXPECT_EQ(views.BrushImage().DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(views.PageImage().Width(), 150);
}

TEST_F(BrushTestF, SizesPastTheSliderAreDrawnAtItsLargest) {
    const float infinity = std::numeric_limits<float>::infinity();
    for (const float size : {100.f, 1e9f, infinity}) {
        calendar.Settings[0].OutlineBrushSize = size;
        views.DrawOutlineBrush(0, 0.5);
        EXPECT_EQ(views.Form().BrushPic.PixelWidth(), 50) << size;
    }
}

} // namespace
} // namespace vellora::composition::testing
