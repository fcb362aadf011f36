/*
 * Checks three parts of page layout without a real printer: the margin check, the parsing of a
 * margin field, and the drawing of the test page. CheckMargins and MarginValue are driven from
 * tables of given and expected values. DrawTestPage draws onto a RecordingDevice, and the checks
 * then read back what the device kept: picture rectangles and images, line colours and text
 * positions. Every expected position is a percentage of the device's default 11904 x 16836 twips.
 */
#include "RecordingDevice.h"

#include "app/layout/MarginCheck.h"
#include "app/layout/OutputDevice.h"
#include "app/layout/TestPage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace vellora::layout {
namespace {

using testing::RecordingDevice;

// Each case gives the margins passed in, the margins expected after correction, and whether the
// check passes. A passing case must come back unchanged.
TEST(MarginCheckTest, ValuesThatCannotMakeAnAreaAreCorrectedAndReported) {
    struct Case {
        Margins given;
        Margins corrected;
        bool passes;
    };
    const Case cases[] = {
        {{10, 10, 5, 90}, {0, 10, 5, 90}, false},   // right <= left: left becomes 0
        {{50, 50, 50, 50}, {0, 0, 50, 50}, false},  // both pairs equal
        {{0, 0, 0, 0}, {0, 0, 100, 100}, false},    // then the far edges move out
        {{20, 30, 80, 30}, {20, 0, 80, 30}, false}, // bottom <= top: top becomes 0
        {{100, 100, 100, 100}, {0, 0, 100, 100}, false},
        {{0, 0, 97, 94}, {0, 0, 97, 94}, true}, // the default passes silently
        {{3, 4, 96, 95}, {3, 4, 96, 95}, true},
        {{99, 99, 100, 100}, {99, 99, 100, 100}, true},
    };
    for (const Case& c : cases) {
        Margins m = c.given;
        // CheckMargins corrects its argument in place and returns whether the values passed. Both
        // the result and the corrected copy are checked for every case.
        EXPECT_EQ(CheckMargins(m), c.passes) << c.given.Left << "," << c.given.Top;
        EXPECT_EQ(m, c.corrected) << c.given.Left << "," << c.given.Top;
    }
}

TEST(MarginCheckTest, AMarginFieldHoldsWholePercentsOnly) {
    EXPECT_EQ(MarginValue(""), 0);
    EXPECT_EQ(MarginValue("0"), 0);
    EXPECT_EQ(MarginValue("97"), 97);
    EXPECT_EQ(MarginValue("100"), 100);
    EXPECT_EQ(MarginValue("007"), 7);
    // Each refused text must give a false result. This covers values above 100, signs, decimals,
    // exponents, letters, a leading space, and a number too long for an int.
    for (const char* refused : {"101", "150", "-1", "5.5", "1e2", "abc", " 5", "99999999999"})
        EXPECT_FALSE(MarginValue(QString::fromLatin1(refused))) << refused;
}

// Turns fractions of the width and height into a pixel, clamped to the last row and column so that
// 1.0 stays inside the image. For example, fx 0.995 on a 1000-pixel-wide image reads column 995.
QRgb PixelAt(const QImage& image, double fx, double fy) {
    return image.pixel(std::min(image.width() - 1, static_cast<int>(fx * image.width())),
                       std::min(image.height() - 1, static_cast<int>(fy * image.height())));
}

TEST(TestPageTest, FramesThePrintAreaAndDrawsTheScale) {
    RecordingDevice device;
    OutputDevice output;
    // The area is given as left 10, top 5, right 90, bottom 95 percent of the device.
    DrawTestPage(output, device, {10, 5, 90, 95});

    // The whole device is the drawing area, whatever the print area.
    EXPECT_EQ(output.PrintAreaX1, 0);
    EXPECT_EQ(output.PrintAreaX2, 100);

    // Three frame pictures over the print area; the last shows red, then green, then white
    // bands of 1 % each.
    ASSERT_GE(device.pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The frame spans the print area on the default device. Left is 10 % of 11904 = 1190.4,
        // top is 5 % of 16836 = 841.8, width is 80 % = 9523.2 and height is 90 % = 15152.4.
        EXPECT_NEAR(device.pictures[i].left(), 1190.4, 0.01);
        EXPECT_NEAR(device.pictures[i].top(), 841.8, 0.01);
        EXPECT_NEAR(device.pictures[i].width(), 9523.2, 0.01);
        EXPECT_NEAR(device.pictures[i].height(), 15152.4, 0.01);
    }
    EXPECT_EQ(PixelAt(device.pictureImages[0], 0.5, 0.5) & 0xFFFFFF, 0xFF0000u);
    const QImage& frame = device.pictureImages[2];
    // The samples fall inside successive 1 % bands. 0.005 lies in the outer band (red), 0.015 in
    // the next (green) and 0.025 in the third (white), on both axes and at both ends.
    for (double f : {0.005, 0.995}) {
        EXPECT_EQ(PixelAt(frame, f, 0.5) & 0xFFFFFF, 0xFF0000u) << f;
        EXPECT_EQ(PixelAt(frame, 0.5, f) & 0xFFFFFF, 0xFF0000u) << f;
    }
    for (double f : {0.015, 0.985}) {
        EXPECT_EQ(PixelAt(frame, f, 0.5) & 0xFFFFFF, 0x00FF00u) << f;
        EXPECT_EQ(PixelAt(frame, 0.5, f) & 0xFFFFFF, 0x00FF00u) << f;
    }
    EXPECT_EQ(PixelAt(frame, 0.025, 0.5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(PixelAt(frame, 0.975, 0.975) & 0xFFFFFF, 0xFFFFFFu);

    // 21 boxes of four edges: black every 5 %, grey otherwise; box 0 outlines the device.
    ASSERT_EQ(device.lines.size(), 84u);
    // The value is 160 in each of the three low bytes: 160 + 40960 + 10485760 = 10526880.
    const int32_t grey = 160 + 256 * 160 + 65536 * 160;
    for (int i = 0; i <= 20; ++i)
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(device.lines[static_cast<std::size_t>(4 * i + e)].colour,
                      i % 5 == 0 ? 0 : grey)
                << i;
    EXPECT_DOUBLE_EQ(device.lines[0].x1, 0);
    EXPECT_DOUBLE_EQ(device.lines[0].y1, 0);
    EXPECT_NEAR(device.lines[0].x2, 11904 - 8, 0.01);

    // The band labels, near the top left and again near the bottom right.
    const QRectF firstLabel = device.pictures[3];
    EXPECT_NEAR(firstLabel.left(), 0.22 * 11904, 0.01);
    EXPECT_NEAR(firstLabel.width(), 0.20 * 11904, 0.01);
    EXPECT_NEAR(firstLabel.height(), 0.04 * 16836, 0.01);
    EXPECT_NEAR(device.pictures[4].left(), 0.58 * 11904, 0.01);
    EXPECT_NEAR(device.pictures[4].top(), 0.95 * 16836, 0.01);
    EXPECT_EQ(TestPageBandLabel(15), "15% to 20%");
    // 3 frames, 8 labels, and 21 numbers at four edges.
    EXPECT_EQ(device.pictures.size(), 3u + 8u + 84u);

    ASSERT_EQ(device.texts.size(), 2u);
    EXPECT_EQ(device.texts[0].text, "Top Left");
    // The text position uses the device size less 8 twips. For example, 0.22 * 11896 = 2617.12.
    EXPECT_NEAR(device.texts[0].x, 0.22 * (11904 - 8), 0.01);
    EXPECT_NEAR(device.texts[0].y, 0.21 * (16836 - 8), 0.01);
    EXPECT_DOUBLE_EQ(device.texts[0].size, 20);
    EXPECT_EQ(device.texts[1].text, "Bottom Right");
    EXPECT_NEAR(device.texts[1].x, 0.58 * (11904 - 8), 0.01);
}

} // namespace
} // namespace vellora::layout
