#include "app/properties/PrintResolution.h"

#include <gtest/gtest.h>

namespace vellora::properties {
namespace {

const document::ViewRect Whole{0, 0, 1, 1};

TEST(PrintResolution, WidePictureFillsThePageWidth) {
    // 4000 x 1000 across 11904 twips = 8.267 inches: 483.9 dpi.
    const PrintResolution r = ComputePrintResolution(4000, 1000, 0, Whole, 0, 0, 100, 100);
    ASSERT_TRUE(r.known);
    EXPECT_NEAR(r.dpi, 4000 / (11904.0 / 1440), 0.01);
    EXPECT_FALSE(r.Low());
}

TEST(PrintResolution, TallPictureFillsHalfThePageHeight) {
    // 1200 pixels over half of 16836 twips = 5.846 inches: 205.3 dpi.
    const PrintResolution r = ComputePrintResolution(900, 1200, 0, Whole, 0, 0, 100, 100);
    EXPECT_NEAR(r.dpi, 1200 / (16836.0 / 2 / 1440), 0.01);
}

TEST(PrintResolution, RotationAndViewWindowAndPrintArea) {
    const double whole = ComputePrintResolution(1200, 900, 1, Whole, 0, 0, 100, 100).dpi;
    EXPECT_NEAR(whole, 1200 / (16836.0 / 2 / 1440), 0.01); // turned: 900 wide, 1200 high
    // Half the window: half the pixels over the same printed size.
    const double half = ComputePrintResolution(1200, 900, 1, {0, 0, 1, 0.5f}, 0, 0, 100, 100).dpi;
    EXPECT_LT(half, whole);
    // A smaller print area prints the same pixels finer.
    const double smaller = ComputePrintResolution(1200, 900, 1, Whole, 0, 0, 50, 50).dpi;
    EXPECT_NEAR(smaller, 2 * whole, 0.01);
}

TEST(PrintResolution, LowBelow150AndUnknownWithoutSizes) {
    const PrintResolution low = ComputePrintResolution(400, 300, 0, Whole, 0, 0, 97, 94);
    EXPECT_TRUE(low.Low());
    EXPECT_TRUE(low.Text().endsWith(QStringLiteral("low for print")));
    EXPECT_FALSE(ComputePrintResolution(0, 0, 0, Whole, 0, 0, 97, 94).known);
    EXPECT_FALSE(ComputePrintResolution(400, 300, 0, {0.5f, 0, 0.5f, 1}, 0, 0, 97, 94).known);
    EXPECT_FALSE(ComputePrintResolution(400, 300, 0, Whole, 50, 0, 50, 94).known);
}

} // namespace
} // namespace vellora::properties
