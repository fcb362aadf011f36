/*
 * Exercises a drawing surface addressed in twips, with 15 twips to a pixel, so 1500 twips are 100
 * pixels. Each test builds a box, draws with lines, boxes, points, circles, text or pictures, and
 * reads pixels back with Point. Point gives an RGB value, or -1 outside the image. Settings kept
 * between calls shape later drawing: back and fore colour, fill mode and colour, font, and the
 * current X/Y position. The order of setter calls therefore matters.
 */
#include "platform/PictureBox.h"
#include "platform/Colour.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vellora::platform {
namespace {

constexpr int32_t Red = RGB(255, 0, 0);
constexpr int32_t Green = RGB(0, 255, 0);
constexpr int32_t White = RGB(255, 255, 255);
constexpr int32_t Black = 0;

// A one-pixel border takes a pixel from each side, leaving 98. Width keeps the outer 1500 twips,
// while ScaleWidth becomes the inner pixels times 15, which is 1470.
TEST(PictureBox, SizesInTwipsGivePixelsInsideTheBorder) {
    PictureBox box(1500, 750);
    EXPECT_EQ(box.PixelWidth(), 100);
    EXPECT_EQ(box.PixelHeight(), 50);
    EXPECT_EQ(box.ScaleWidth(), 1500);
    box.SetBorderPixels(1);
    EXPECT_EQ(box.PixelWidth(), 98);
    EXPECT_EQ(box.Width(), 1500);
    EXPECT_EQ(box.ScaleWidth(), 98 * 15);
    box.SetSize(0, 100);
    // With zero width the image is null, drawing on it does nothing, and Point returns -1.
    EXPECT_TRUE(box.Image().isNull());
    box.Line(0, 0, 100, 100); // nothing to draw on, nothing breaks
    EXPECT_EQ(box.Point(0, 0), -1);
}

TEST(PictureBox, BackColourClearsAndResizingKeepsTheDrawing) {
    PictureBox box(150, 150); // 10 x 10
    box.PSet(30, 45, Red);
    // SetBackColor repaints the whole surface, which wipes the red point.
    box.SetBackColor(Green);
    EXPECT_EQ(box.Point(30, 45), Green);
    box.PSet(30, 45, Red);
    // Resizing keeps pixels already drawn and fills the new area with the back colour. Twip 300 is
    // pixel 20, one past the last column.
    box.SetSize(300, 75); // 20 x 5
    EXPECT_EQ(box.Point(30, 45), Red);
    EXPECT_EQ(box.Point(285, 60), Green); // new area
    EXPECT_EQ(box.Point(300, 0), -1);     // outside
    // Cls clears to the back colour and returns CurrentX to 0.
    box.Cls();
    EXPECT_EQ(box.Point(30, 45), Green);
    EXPECT_EQ(box.CurrentX(), 0);
}

// Filled boxes include both corner pixels. 0..1500 twips covers pixels 0..100, clipped to 0..99;
// 15..1470 covers 1..98; 30..1455 covers 2..97. The result is a one-pixel ring of red and of
// green, sampled along the middle row and column.
TEST(PictureBox, FilledBoxesIncludeBothCornersAsTheTestPageNeeds) {
    PictureBox box(1500, 1500); // 100 x 100
    box.Box(0, 0, 1500, 1500, Red, true);
    box.Box(15, 15, 1470, 1470, Green, true);
    box.Box(30, 30, 1455, 1455, White, true);
    const int32_t expected[][2] = {{0, Red},    {1, Green},  {2, White},
                                   {97, White}, {98, Green}, {99, Red}};
    for (const auto& [pixel, colour] : expected) {
        EXPECT_EQ(box.Point(pixel * 15, 50 * 15), colour) << pixel;
        EXPECT_EQ(box.Point(50 * 15, pixel * 15), colour) << pixel;
    }
}

TEST(PictureBox, LinesOutlinesAndPoints) {
    PictureBox box(150, 150);
    box.SetBackColor(White);
    // The line runs from pixel 1 to pixel 8 on row 2 and leaves CurrentX at its end point.
    box.Line(15, 30, 120, 30, Red);
    for (int x = 1; x <= 8; ++x)
        EXPECT_EQ(box.Point(x * 15, 30), Red) << x;
    EXPECT_EQ(box.Point(0, 30), White);
    EXPECT_EQ(box.Point(135, 30), White);
    EXPECT_EQ(box.CurrentX(), 120);

    // An unfilled box draws its outline, corners included, and leaves the inside in the back
    // colour.
    box.Box(30, 60, 90, 120, Black, false);
    EXPECT_EQ(box.Point(30, 60), Black);
    EXPECT_EQ(box.Point(90, 120), Black);
    EXPECT_EQ(box.Point(60, 60), Black);
    EXPECT_EQ(box.Point(60, 90), White); // inside stays
    box.SetForeColor(Green);
    // Without a colour argument, PSet uses the fore colour.
    box.PSet(135, 135);
    EXPECT_EQ(box.Point(135, 135), Green);
}

TEST(PictureBox, SolidCirclesDrawTheBrushRings) {
    // The outline brush: rings from dark rim to white centre on black, s = 7 pixels.
    PictureBox box(7 * 15, 7 * 15);
    box.SetBackColor(Black);
    box.SetFillSolid(true);
    const double h = 3;
    for (int r = 3; r >= 0; --r) {
        // The grey level runs 64, 128, 192, 255 for r = 3..0, so each smaller solid circle is
        // lighter than the one under it.
        const int g = 255 - 255 * r / 4;
        box.SetFillColor(RGB(g, g, g));
        box.Circle(h * 15, h * 15, r * 15, RGB(g, g, g));
        // The centre pixel is set directly as well, so it is white whatever a zero-radius circle
        // draws.
        if (r == 0) box.PSet(h * 15, h * 15, RGB(g, g, g));
    }
    EXPECT_EQ(box.Point(45, 45), White);
    EXPECT_EQ(box.Point(0, 0), Black); // corners outside the rim
    EXPECT_EQ(box.Point(90, 90), Black);
    // Pixel (0, 3) lies at distance 3 from the centre, on the outermost ring.
    const int32_t rim = box.Point(0, 45);
    EXPECT_NE(rim, Black);
    EXPECT_NE(rim, White);
    // Symmetric about the centre.
    EXPECT_EQ(box.Point(90, 45), rim);
    EXPECT_EQ(box.Point(45, 0), rim);
    EXPECT_EQ(box.Point(45, 90), rim);
}

TEST(PictureBox, PrintsTextAtTheCurrentPositionAndMovesToTheNextLine) {
    PictureBox box(3000, 1500);
    box.SetBackColor(White);
    box.SetFontName("Arial");
    box.SetFontSize(20);
    box.SetCurrentX(300);
    box.SetCurrentY(150);
    // 20 points are 400 twips, so the line height is expected above 360.
    const double height = box.TextHeight("Mg");
    EXPECT_GT(box.TextWidth("MMMM"), box.TextWidth("M"));
    EXPECT_GT(height, 20 * 20 * 0.9); // 20 points are 400 twips; a line is a little more
    box.Print("MMMM");
    // Print moves to the start of the next line: CurrentX returns to 0 and CurrentY grows by one
    // line height.
    EXPECT_EQ(box.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 150 + height);
    // Ink lies right of and below the position, none above or left of it.
    int inked = 0, stray = 0;
    // Twips 300 and 150 are pixels 20 and 10. Every non-white pixel must lie at or beyond both.
    for (int y = 0; y < box.PixelHeight(); ++y)
        for (int x = 0; x < box.PixelWidth(); ++x)
            if (box.Image().pixel(x, y) != qRgb(255, 255, 255))
                (x >= 20 && y >= 10 ? inked : stray)++;
    EXPECT_GT(inked, 50);
    EXPECT_EQ(stray, 0);

    // With opaque text, a space paints its cell in the back colour. SetBackColor clears to green,
    // the red box covers it, and the printed space brings green back at pixel (1, 1).
    box.SetFontTransparent(false);
    box.SetBackColor(Green);
    box.Box(0, 0, 3000, 1500, Red, true);
    box.SetCurrentX(0);
    box.SetCurrentY(0);
    box.Print(" ");
    EXPECT_EQ(box.Point(15, 15), Green); // the space's background is painted
}

TEST(PictureBox, PaintsPicturesStretchedAndRefreshesItsViewer) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    PictureBox box(150, 150);
    // Each source pixel becomes a 2 x 2 block. Pixels 1..2 are red and 3..4 green across, and rows
    // 3..4 hold blue and white, which matches the samples.
    box.PaintPicture(picture, 15, 15, 60, 60); // 4 x 4 pixels at (1, 1)
    EXPECT_EQ(box.Point(15, 15), Red);
    EXPECT_EQ(box.Point(30, 30), Red);
    EXPECT_EQ(box.Point(45, 30), Green);
    EXPECT_EQ(box.Point(30, 60), RGB(0, 0, 255));
    EXPECT_EQ(box.Point(60, 60), White);

    PictureBox copy(150, 150);
    // Painting a whole box into another at the origin copies it pixel for pixel.
    copy.PaintPicture(box, 0, 0);
    EXPECT_EQ(copy.Image(), box.Image());

    int refreshed = 0;
    // Refresh calls the installed handler once.
    box.SetRefreshHandler([&] { ++refreshed; });
    box.Refresh();
    EXPECT_EQ(refreshed, 1);
}

} // namespace
} // namespace vellora::platform
