// Page size around the view picture, and the unit clamp.
#include "app/composition/MakeViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellora::composition {
namespace {

struct FitCase {
    FloatPair box, share, picture, expected;
};

TEST(FitPageSize, KeepsTheBoxProportionsAndFillsWidthOrUpperHalf) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FitCase cases[] = {
        // Height decides: the picture fills the upper half and the page is wide enough.
        {{1000, 1000}, {100, 50}, {400, 300}, {600, 600}},
        {{11904, 16836}, {100, 50}, {1500, 2250}, {11904.f * 4500 / 16836, 4500}},
        // Width decides: the picture spans the page's width.
        {{11904, 16836}, {100, 50}, {2250, 1500}, {2250, 16836.f * 2250 / 11904}},
        {{1000, 1000}, {50, 50}, {400, 100}, {800, 800}},
        // Nothing to fit or nothing to divide by: the box stays as it is.
        {{1000, 2000}, {100, 50}, {0, 0}, {1000, 2000}},
        {{0, 2000}, {100, 50}, {300, 200}, {0, 2000}},
        {{1000, 2000}, {100, 0}, {300, 200}, {1000, 2000}},
        {{1000, 2000}, {100, 50}, {nan, 200}, {1000, 2000}},
    };
    for (const FitCase& c : cases) {
        const FloatPair page = MakeViews::FitPageSize(c.box, c.share, c.picture);
        EXPECT_NEAR(page.X, c.expected.X, 0.01) << c.box.X << " " << c.picture.X;
        EXPECT_NEAR(page.Y, c.expected.Y, 0.01) << c.box.X << " " << c.picture.X;
    }
}

TEST(ClampUnit, PinsToZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[][2] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {0.999f, 0.999f},
                              {1, 1},     {7, 1}, {nan, 0}};
    for (const auto& c : cases) {
        float v = c[0];
        MakeViews::ClampUnit(v);
        EXPECT_EQ(v, c[1]) << c[0];
    }
}

TEST(BoxSize, IsTheOuterSizeInTwips) {
    platform::PictureBox box(3000, 1500, 1);
    EXPECT_EQ(MakeViews::GetBoxSize(box), (FloatPair{3000, 1500}));
    MakeViews::SetBoxSize(box, {450, 300});
    EXPECT_EQ(box.Width(), 450);
    EXPECT_EQ(box.Height(), 300);
    EXPECT_EQ(box.PixelWidth(), 28); // 30 pixels less the border
}

} // namespace
} // namespace vellora::composition
