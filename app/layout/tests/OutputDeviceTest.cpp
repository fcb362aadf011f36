/*
 * Tests how OutputDevice maps percentages to device twips, with RecordingDevice capturing the
 * lines, texts, pictures and drawing state it is given. Use writes the print area in percent of
 * the page before attaching the device. SetWindow picks a rectangle of that area in area percent,
 * and the drawing calls take positions in percent of that window. The figures follow from a full
 * area of 11904 × 16836 twips.
 */
#include "RecordingDevice.h"

#include "app/layout/OutputDevice.h"
#include "image/cDIBSection.h"
#include "platform/Colour.h"
#include "platform/PictureBox.h"
#include "platform/PixelBuffer.h"

#include <gtest/gtest.h>

namespace vellora::layout {
namespace {

using testing::RecordingDevice;

struct OutputDeviceTest : ::testing::Test {
    RecordingDevice device;
    OutputDevice out;

    void Use(float x1, float y1, float x2, float y2) {
        out.PrintAreaX1 = x1;
        out.PrintAreaY1 = y1;
        out.PrintAreaX2 = x2;
        out.PrintAreaY2 = y2;
        out.SetOutputDevice(device);
    }
};

TEST_F(OutputDeviceTest, FullA4AreaHasUnitFontScaleAndWindowInsetOnRightAndBottom) {
    Use(0, 0, 100, 100);
    EXPECT_FLOAT_EQ(out.FontScale, 1);
    EXPECT_EQ(device.FillColor(), 0);
    EXPECT_EQ(device.FontName(), "Arial");

    out.SetWindow(0, 0, 100, 100);
    EXPECT_FLOAT_EQ(out.WinLeft, 0);
    EXPECT_FLOAT_EQ(out.WinTop, 0);
    // The full window's right and bottom edges sit 8 twips inside the 11904 × 16836 area, so 50 %
    // of its width is 11896 / 2 = 5948.
    EXPECT_FLOAT_EQ(out.WinRight, 11896);
    EXPECT_FLOAT_EQ(out.WinBottom, 16828);
    EXPECT_DOUBLE_EQ(out.DeviceXw(50), 5948);
}

TEST_F(OutputDeviceTest, PrintAreaScalesAreaOffsetAndFont) {
    Use(10, 5, 90, 95);
    // 80 % of 11904 is 9523.2, 90 % of 16836 is 15152.4, and the area's corner sits at 10 %
    // (1190.4) and 5 % (841.8) of the page.
    EXPECT_NEAR(out.AreaWidth, 9523.2, 1e-3);
    EXPECT_NEAR(out.AreaHeight, 15152.4, 1e-3);
    EXPECT_NEAR(out.DeviceX(0), 1190.4, 1e-3);
    EXPECT_NEAR(out.DeviceY(0), 841.8, 1e-3);
    EXPECT_NEAR(out.FontScale, 0.9, 1e-6);

    // A window in area percent maps to device units and back to area percent.
    out.SetWindow(20, 50, 60, 100);
    // The window's left edge is the area's offset plus 20 % of its width, and its bottom is the
    // area's bottom less the 8-twip inset. Halfway across a window from 20 to 60 is 40 % of the
    // area; halfway down one from 50 to 100 is 75 %.
    EXPECT_NEAR(out.WinLeft, 1190.4 + 0.2 * 9523.2, 1e-2);
    EXPECT_NEAR(out.WinBottom, 841.8 + 15152.4 - 8, 1e-2);
    EXPECT_NEAR(out.DeviceXp(50), 40, 1e-5);
    EXPECT_NEAR(out.DeviceYp(50), 75, 1e-5);
}

TEST_F(OutputDeviceTest, LinesAreClampedToTheWindow) {
    Use(0, 0, 100, 100);
    out.SetWindow(0, 0, 100, 100);

    // x from -10 to 120 is clamped to 0 and 11896, and y = 50 maps to 8414, half of 16828. The
    // turtle ends at the clamped end, (100, 50).
    out.SetLine(-10, 50, 120, 50);
    ASSERT_EQ(device.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(device.lines[0].x1, 0);
    EXPECT_DOUBLE_EQ(device.lines[0].x2, 11896);
    EXPECT_DOUBLE_EQ(device.lines[0].y1, 8414);
    EXPECT_DOUBLE_EQ(device.lines[0].y2, 8414);
    EXPECT_FLOAT_EQ(out.TurtleX, 100);
    EXPECT_FLOAT_EQ(out.TurtleY, 50);

    // The end is the requested point, however far the start was clamped.
    out.SetLine(-10, 50, 50, 50);
    EXPECT_DOUBLE_EQ(device.lines[1].x1, 0);
    EXPECT_DOUBLE_EQ(device.lines[1].x2, 5948);

    // From (95, 5), a move of (10, -10) would reach (105, -5), which is clamped to the window
    // corner (100, 0).
    out.SetTurtle(95, 5);
    out.MoveLine(10, -10);
    EXPECT_FLOAT_EQ(out.TurtleX, 100);
    EXPECT_FLOAT_EQ(out.TurtleY, 0);
}

TEST_F(OutputDeviceTest, TextIsScaledOffsetOrCentred) {
    Use(10, 5, 90, 95); // font scale 0.9
    out.SetWindow(0, 0, 100, 100);
    // The text offset is in window percent and is added to the text's position, as the two
    // expectations below show.
    out.SetTextOffset(0.5, 1);

    out.PlotText(20, 10, "abcd", 10, false);
    ASSERT_EQ(device.texts.size(), 1u);
    EXPECT_NEAR(device.texts[0].size, 9, 1e-5);
    EXPECT_EQ(device.texts[0].font, "Arial");
    EXPECT_NEAR(device.texts[0].x, out.DeviceXw(20) + out.DeviceXSize(0.5), 1e-3);
    EXPECT_NEAR(device.texts[0].y, out.DeviceYw(10) + out.DeviceYSize(1), 1e-3);

    out.SetTextOffset(0, 0);
    // Centred text is centred on the window's middle, whatever x is given: 77 is not used. Its
    // width is 4 characters at the scaled size of 27 points (30 × 0.9).
    out.PlotText(77, 41, "abcd", 30, true);
    const double width = 4 * RecordingDevice::CharTwipsAt10 * 27 / 10;
    EXPECT_NEAR(device.texts[1].x, out.DeviceXw(50) - width / 2, 1e-3);
    EXPECT_NEAR(device.texts[1].y, out.DeviceYw(41), 1e-3);
}

TEST_F(OutputDeviceTest, OutlinedBoxesDrawFourEdgesInTheirColour) {
    Use(0, 0, 100, 100);
    out.SetWindow(0, 0, 100, 100);
    const int32_t red = platform::RGB(255, 0, 0);

    // An outline is four one-pixel lines in the box colour, and the device's fill colour is left
    // set to that colour.
    out.PlotBox(10, 20, 30, 40, red, false);
    ASSERT_EQ(device.lines.size(), 4u);
    for (const auto& line : device.lines) {
        EXPECT_EQ(line.colour, red);
        EXPECT_EQ(line.width, 1);
    }
    EXPECT_EQ(device.FillColor(), red);

    device.lines.clear();
    // The test box draws its edges 4 wide but leaves the device's draw width at 1 afterwards.
    out.PlotTestBox(10, 20, 30, 40, 0);
    ASSERT_EQ(device.lines.size(), 4u);
    EXPECT_EQ(device.lines[0].width, 4);
    EXPECT_EQ(device.DrawWidth(), 1);
}

TEST_F(OutputDeviceTest, FilledBoxBlendsIntoThePageImageOnly) {
    image::cDIBSection page;
    ASSERT_TRUE(page.Create(100, 100));
    page.DIBSetColour(platform::RGB(255, 255, 255));
    out.SetPageImage(&page);
    Use(0, 0, 100, 100);
    // Window percent within a window that covers the lower half of the area.
    out.SetWindow(0, 50, 100, 100);
    const int32_t fillBefore = device.FillColor();

    // The filled box goes only into the page image: no lines are drawn and the device's fill
    // colour is unchanged. With the window over the lower half, x from 100 to 50 covers the right
    // half of it. Each channel goes halfway, so 255 becomes 127 after truncation.
    out.PlotBox(100, 0, 50, 100, platform::RGB(0, 0, 255), true); // X1 > X2 is allowed

    EXPECT_TRUE(device.lines.empty());
    EXPECT_EQ(device.FillColor(), fillBefore);
    // Reads the image's blue, green and red bytes at a position counted from the top, and gives
    // the colour as RGB.
    const auto pixel = [&](int x, int yFromTop) {
        const uint8_t* p =
            page.DIBSectionBitsPtr() + platform::DibPixelOffset(x, yFromTop, 100, 100);
        return platform::RGB(p[2], p[1], p[0]);
    };
    EXPECT_EQ(pixel(75, 75), platform::RGB(127, 127, 255)); // half way to blue
    EXPECT_EQ(pixel(25, 75), platform::RGB(255, 255, 255)); // left half untouched
    EXPECT_EQ(pixel(75, 25), platform::RGB(255, 255, 255)); // upper half untouched
}

TEST_F(OutputDeviceTest, PictureCoversItsAreaRectangle) {
    Use(10, 5, 90, 95);
    platform::PictureBox picture(150, 150);
    // 0 to 50 % of the 15152.4-twip area height is 7576.2 twips, starting at the area's corner.
    out.PlotPic(0, 0, 100, 50, picture);
    ASSERT_EQ(device.pictures.size(), 1u);
    EXPECT_NEAR(device.pictures[0].x(), 1190.4, 1e-3);
    EXPECT_NEAR(device.pictures[0].y(), 841.8, 1e-3);
    EXPECT_NEAR(device.pictures[0].width(), 9523.2, 1e-2);
    EXPECT_NEAR(device.pictures[0].height(), 7576.2, 1e-2);
}

} // namespace
} // namespace vellora::layout
