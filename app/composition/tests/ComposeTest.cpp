// The composed page: where the picture, mask, outline, frame, shadow and background land.
#include "Fixture.h"

#include <cstdint>
#include <cstdlib>

namespace vellora::composition::testing {
namespace {

constexpr int32_t RedColour = 0x0000FF;

::testing::AssertionResult Near(Rgb a, Rgb b, int tolerance) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
        std::abs(a.b - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ") is not within " << tolerance << " of ("
           << b.r << ", " << b.g << ", " << b.b << ")";
}

constexpr Rgb White{255, 255, 255};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb HardShadow{100, 100, 100}; // white under black weighed (255 - 100) / 255
constexpr Rgb LightShadow{200, 200, 200};

using ComposeTestF = CompositionTest;

TEST_F(ComposeTestF, NoPictureGivesGreenPictureAtTheTopOfAWhitePage) {
    // Preview: the 150 x 100 copy on a page of the A4 box's proportions, 150 x 212.
    ComposeLikeLayout(0);
    const image::cDIBSection& page = views.PageImage();
    EXPECT_EQ(page.Width(), 150);
    EXPECT_EQ(page.Height(), 212);
    EXPECT_EQ(views.Form().ZozTempPreview.PixelWidth(), 150);
    EXPECT_TRUE(Near(PixelAt(page, 75, 0), Green, 2));
    EXPECT_TRUE(Near(PixelAt(page, 0, 99), Green, 2));
    EXPECT_TRUE(Near(PixelAt(page, 149, 50), Green, 2));
    EXPECT_EQ(PixelAt(page, 75, 100), White);
    EXPECT_EQ(PixelAt(page, 75, 211), White);
    // Painted into the target.
    EXPECT_EQ(views.Form().ZozTempPreview.Image().pixelColor(75, 150), QColor(Qt::white));
    EXPECT_EQ(views.Form().ZozTempPreview.Image().pixelColor(75, 50).green(), 254);

    // Printing quality: the full-size placeholder.
    views.SetHighQuality(true);
    ComposeLikeLayout(0);
    EXPECT_EQ(views.ViewImage().Width(), 300);
    EXPECT_EQ(views.PageImage().Width(), 300);
    EXPECT_EQ(views.PageImage().Height(), 424);
    EXPECT_TRUE(Near(PixelAt(views.PageImage(), 150, 199), Green, 2));
    EXPECT_EQ(PixelAt(views.PageImage(), 150, 200), White);
}

TEST_F(ComposeTestF, MaskHidesThePictureAndTheOutlineTakesItsColour) {
    // A 200 x 150 picture lands at columns 6..205 and rows 0..149 of a 212 x 300 page; the
    // mask's left half is black.
    views.SetHighQuality(true);
    calendar.SourceFile[0] = WritePicture("photo.bmp", 200, 150, Qt::blue);
    calendar.MaskFile[0] = WritePicture("mask.bmp", 40, 30, Qt::white, [](QImage& p) {
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width() / 2; ++x)
                p.setPixel(x, y, qRgb(0, 0, 0));
    });
    calendar.Settings[0].OutlineColour = RedColour;
    calendar.Settings[0].OutlineBrushSize = 40; // 5 pixels at this picture's size

    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "coloured outline" : "no coloured outline");
        calendar.Settings[0].DoColourOutline = outline;
        ComposeLikeLayout(0);
        const image::cDIBSection& page = views.PageImage();
        ASSERT_EQ(page.Width(), 212);
        ASSERT_EQ(page.Height(), 300);
        EXPECT_EQ(PixelAt(page, 30, 75), White); // masked off
        EXPECT_EQ(PixelAt(page, 3, 75), White);  // beside the picture
        EXPECT_TRUE(Near(PixelAt(page, 180, 75), Blue, 2));
        EXPECT_EQ(PixelAt(page, 180, 160), White); // below it
        // The mask's edge lies at view column 101 (page column 107); the brush band spreads
        // two pixels to each side. Its colour is the outline colour only when asked for.
        const Rgb edge = PixelAt(page, 107, 75);
        const Rgb outside = PixelAt(page, 105, 75);
        if (outline) {
            EXPECT_TRUE(Near(edge, Red, 2));
            EXPECT_GT(outside.r, 250);
            EXPECT_LT(outside.b, 200);
        } else {
            EXPECT_TRUE(Near(edge, Blue, 2));
            EXPECT_GT(outside.b, outside.r);
        }
    }
}

// ---- Scale frame and drop shadow ----

struct EffectsCase {
    const char* name;
    bool frame, light, hard;
    Rgb frameSide; // left of the picture, inside the frame
    Rgb rightNear; // right of the picture, inside the frame
    Rgb rightFar;  // right of the frame
    Rgb belowFar;  // below the frame
};

void PrintTo(const EffectsCase& c, std::ostream* os) {
    *os << c.name;
}

class EffectsTest : public CompositionTest, public ::testing::WithParamInterface<EffectsCase> {};

TEST_P(EffectsTest, SwitchesChangeTheirAreasOfThePage) {
    // A 100 x 150 picture at columns 56..155 and rows 0..149 of a 212 x 300 page. The frame
    // (the mask at 110 %) covers columns 51..160 and rows down to 157; the shadow is moved
    // by 5 pixels (3 % of the mask's diagonal) right and down.
    const EffectsCase& c = GetParam();
    views.SetHighQuality(true);
    calendar.SourceFile[0] = WritePicture("photo.bmp", 100, 150, Qt::blue);
    calendar.Settings[0].OutlineColour = RedColour;
    calendar.Effects[0].DoScaleFrame = c.frame;
    calendar.Effects[0].DropShadowLight = c.light;
    calendar.Effects[0].DropShadowHard = c.hard;
    ComposeLikeLayout(0);

    const image::cDIBSection& page = views.PageImage();
    ASSERT_EQ(page.Width(), 212);
    ASSERT_EQ(page.Height(), 300);
    EXPECT_TRUE(Near(PixelAt(page, 100, 75), Blue, 2));
    EXPECT_EQ(PixelAt(page, 53, 75), c.frameSide);
    EXPECT_TRUE(Near(PixelAt(page, 158, 75), c.rightNear, 1));
    EXPECT_TRUE(Near(PixelAt(page, 163, 75), c.rightFar, 1));
    EXPECT_TRUE(Near(PixelAt(page, 100, 160), c.belowFar, 1));
    EXPECT_EQ(PixelAt(page, 10, 75), White);
    EXPECT_EQ(PixelAt(page, 100, 250), White);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, EffectsTest,
    ::testing::Values(
        EffectsCase{"None", false, false, false, White, White, White, White},
        EffectsCase{"Frame", true, false, false, Red, Red, White, White},
        EffectsCase{"HardShadow", false, false, true, White, HardShadow, White, White},
        EffectsCase{"LightShadow", false, true, false, White, LightShadow, White, White},
        EffectsCase{"BothShadowsLightWins", false, true, true, White, LightShadow, White, White},
        EffectsCase{"FrameAndHardShadow", true, false, true, Red, Red, HardShadow, HardShadow},
        EffectsCase{"FrameAndLightShadow", true, true, false, Red, Red, LightShadow, LightShadow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposeTestF, BackgroundArtFadesTowardsWhite) {
    calendar.BackArtFile[0] = WritePicture("art.bmp", 60, 40, QColor(0, 40, 100));
    struct Case {
        int brightness;
        Rgb expected;
    };
    // c x (255 - B) / 255 + B
    // Values off the slider (a damaged project) are pinned to it.
    for (const Case& c :
         {Case{0, {0, 40, 100}}, Case{255, {255, 255, 255}}, Case{128, {128, 147, 177}},
          Case{INT32_MIN, {0, 40, 100}}, Case{-5, {0, 40, 100}}, Case{1000, {255, 255, 255}}}) {
        SCOPED_TRACE(c.brightness);
        calendar.Settings[0].BackArtBrightness = c.brightness;
        ComposeLikeLayout(0);
        EXPECT_TRUE(Near(PixelAt(views.PageImage(), 75, 200), c.expected, 1));
        EXPECT_TRUE(Near(PixelAt(views.PageImage(), 75, 50), Green, 2));
    }
}

} // namespace
} // namespace vellora::composition::testing
