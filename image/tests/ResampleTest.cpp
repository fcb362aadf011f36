// Resampling a view window: cropping, fitting, turning, centring on white, and its messages.
#include "ImageFixture.h"

#include "platform/testing/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <array>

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
const Px Black{};

std::array<int32_t, 6> Clipped(const cDIBSection& img) {
    return {img.DIBClippedX,  img.DIBClippedY,     img.DIBClippedX2,
            img.DIBClippedY2, img.DIBClippedXSize, img.DIBClippedYSize};
}

// Paints a rectangle given in kernel columns and memory rows.
void FillMemoryRect(cDIBSection& img, int x, int y, int w, int h, Px colour) {
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            testing::Put(img, col, img.Height() - 1 - row, colour);
}

class Resample : public ::testing::Test {
protected:
    platform::testing::ScopedRecorder rec;
};

TEST_F(Resample, FitsAndCentresOnWhite) {
    cDIBSection source, dest;
    Make(source, 100, 100, RGB(10, 20, 30));
    Make(dest, 200, 100, 0);
    dest.DIBReSamplePic(source);
    EXPECT_EQ(Clipped(dest), (std::array<int32_t, 6>{50, 0, 150, 100, 100, 100}));
    const Px picture = Px::Of(RGB(10, 20, 30));
    EXPECT_EQ(Count(dest, White, 0, 0, 50, 100), 50 * 100);
    EXPECT_EQ(Count(dest, picture, 50, 0, 150, 100), 100 * 100);
    EXPECT_EQ(Count(dest, White, 150, 0, 200, 100), 50 * 100);
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Resample, QuarterTurnFitsTheBoxBeforeTurning) {
    cDIBSection source, dest;
    Make(source, 100, 50, RGB(0, 0, 200));
    testing::Put(source, 0, 0, Px::Of(RGB(255, 0, 0))); // marks the top-left corner
    Make(dest, 100, 100, 0);
    dest.DIBReSamplePic(source, 1);
    EXPECT_EQ(Clipped(dest), (std::array<int32_t, 6>{25, 0, 75, 100, 50, 100}));
    EXPECT_EQ(At(dest, 25 + 49, 0), Px::Of(RGB(255, 0, 0))); // now the top-right corner
    EXPECT_EQ(Count(dest, White, 0, 0, 25, 100) + Count(dest, White, 75, 0, 100, 100),
              2 * 25 * 100);
}

TEST_F(Resample, CropsTheRequestedRectangleForEachRotation) {
    // Source 8 x 6; request (2, 1) size (4, 3) with CreateDestSize. The crop rectangle, in
    // kernel columns and memory rows, depends on the rotation; only it holds the colour, so any
    // pixel from elsewhere would show in the result.
    const struct {
        double rot;
        int x, y, w, h; // the crop in the source
        int resultW, resultH;
    } cases[] = {
        {0, 2, 1, 4, 3, 4, 3},
        {2, 2, 2, 4, 3, 4, 3}, // X = W - X - XS, Y = H - Y - YS
        {1, 3, 2, 4, 3, 2, 3}, // X = round(sy W / H) = 1, then W - X - XS
        {3, 1, 1, 4, 3, 2, 3}, // Y = round(sx H / W) = 2, then H - Y - YS
    };
    const Px colour = Px::Of(RGB(40, 50, 60));
    for (const auto& c : cases) {
        cDIBSection source, dest;
        Make(source, 8, 6, 0);
        FillMemoryRect(source, c.x, c.y, c.w, c.h, colour);
        Make(dest, 1, 1, 0);
        dest.DIBReSamplePic(source, c.rot, 2, 1, 4, 3, true);
        ASSERT_EQ(dest.Width(), c.resultW) << "rot " << c.rot;
        ASSERT_EQ(dest.Height(), c.resultH) << "rot " << c.rot;
        EXPECT_EQ(Count(dest, colour), c.resultW * c.resultH) << "rot " << c.rot;
        EXPECT_EQ(Clipped(dest),
                  (std::array<int32_t, 6>{0, 0, c.resultW, c.resultH, c.resultW, c.resultH}));
    }
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Resample, CreateDestSizeTakesTheCropAsItIs) {
    cDIBSection source, dest;
    ASSERT_TRUE(source.Create(50, 40));
    Pattern(source);
    dest.DIBReSamplePic(source, 0, 10, 5, 40, 30, true);
    ASSERT_EQ(dest.Width(), 40);
    ASSERT_EQ(dest.Height(), 30);
    // Memory row r of the crop is memory row 5 + r of the source.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(At(dest, x, y), At(source, 10 + x, 40 - 30 - 5 + y));
}

TEST_F(Resample, CropsPastTheEdgeAreCutOneShortAndSaySo) {
    cDIBSection source, dest;
    ASSERT_TRUE(source.Create(10, 10));
    Pattern(source);
    Make(dest, 12, 10, 0);
    dest.DIBReSamplePic(source, 0, 6, 0, 6, 10); // columns 6..11 asked, 6..8 copied
    EXPECT_EQ(rec->Texts(), std::vector<QString>{"Pos.X + Size.X >= Source.X"});
    // The 6 x 10 crop is centred at column 3: source columns 6..8, then white.
    EXPECT_EQ(At(dest, 3, 4), At(source, 6, 4));
    EXPECT_EQ(At(dest, 5, 4), At(source, 8, 4));
    EXPECT_EQ(Count(dest, White, 6, 0, 9, 10), 3 * 10);
    EXPECT_EQ(Clipped(dest), (std::array<int32_t, 6>{3, 0, 9, 10, 6, 10}));

    rec->messages.clear();
    dest.DIBReSamplePic(source, 0, 0, 7, 10, 4); // memory rows 7..10 asked, 7..8 copied
    EXPECT_EQ(rec->Texts(), std::vector<QString>{"Pos.y + Size.y >= Source.y"});
}

TEST_F(Resample, NegativePositionStopsWithoutTouchingTheImage) {
    cDIBSection source, dest;
    Make(source, 10, 10, RGB(1, 2, 3));
    Make(dest, 12, 10, RGB(7, 7, 7));
    dest.DIBReSamplePic(source, 0, 0, 0, -1, -1); // sets the DIBClipped... fields
    const auto fields = Clipped(dest);
    dest.DIBSetColour(RGB(7, 7, 7));
    const auto before = Bytes(dest);
    dest.DIBReSamplePic(source, 0, -2, 0, 5, 5);
    EXPECT_EQ(rec->Texts().back(), "Pos.X < 0 Or Pos.Y < 0");
    EXPECT_EQ(Bytes(dest), before);
    EXPECT_EQ(Clipped(dest), fields);
}

TEST_F(Resample, AWindowEndingAtTheEdgeOfAnOddSizedPictureIsCroppedInsideIt) {
    // On a 63 x 47 picture the right half starts at 31.5 and is 31.5 wide: both round up to
    // 32, one column past the edge. Turned by a half, that column would come before column 0.
    for (const double rot : {0, 1, 2, 3}) {
        cDIBSection source, dest;
        Make(source, 63, 47, RGB(40, 50, 60));
        Make(dest, 5, 5, RGB(7, 7, 7)); // an earlier picture
        dest.DIBReSamplePicPercentPos(source, rot, 0.5, 0, 1, 1, true);
        EXPECT_TRUE(rec->messages.empty()) << "rot " << rot;
        ASSERT_GT(dest.Width(), 0) << "rot " << rot;
        EXPECT_EQ(Count(dest, Px::Of(RGB(40, 50, 60))), dest.Width() * dest.Height())
            << "rot " << rot;
    }
}

TEST_F(Resample, AWindowNarrowerThanAPixelKeepsOnePixel) {
    cDIBSection source, dest;
    Make(source, 63, 47, RGB(40, 50, 60));
    dest.DIBReSamplePicPercentPos(source, 0, 0.5, 0, 0.5, 1, true);
    EXPECT_EQ(dest.Width(), 1);
    EXPECT_EQ(dest.Height(), 47);
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Resample, AFailedCropMakesAWhiteImageInsteadOfKeepingTheOldOne) {
    cDIBSection source, dest;
    Make(source, 10, 10, RGB(1, 2, 3));
    Make(dest, 12, 10, RGB(7, 7, 7)); // an earlier picture
    dest.DIBReSamplePic(source, 0, -2, 0, 5, 4, true);
    EXPECT_EQ(rec->Texts(), std::vector<QString>{"Pos.X < 0 Or Pos.Y < 0"});
    ASSERT_EQ(dest.Width(), 5);
    ASSERT_EQ(dest.Height(), 4);
    EXPECT_EQ(Count(dest, White), 5 * 4);
}

TEST_F(Resample, APictureThatDoesNotFitFailsAndKeepsTheFields) {
    // A rotation code other than 0 to 3 turns the sizes but not the box, so the picture can
    // come out taller than the image.
    cDIBSection source, dest;
    Make(source, 200, 50, RGB(1, 2, 3));
    Make(dest, 200, 100, RGB(7, 7, 7));
    dest.DIBClippedX = 123;
    dest.DIBReSamplePic(source, 5);
    EXPECT_EQ(rec->Texts(), std::vector<QString>{"fail"});
    EXPECT_EQ(dest.DIBClippedX, 123);
    EXPECT_EQ(Count(dest, White), 200 * 100); // whitened before the check
}

TEST_F(Resample, PercentPositionsSwapReversedCorners) {
    cDIBSection source, a, b;
    ASSERT_TRUE(source.Create(40, 20));
    Pattern(source);
    Make(a, 30, 30, 0);
    Make(b, 30, 30, 0);
    a.DIBReSamplePicPercentPos(source, 1, 0.75, 0.5, 0.25, 0.0);
    b.DIBReSamplePicPercentPos(source, 1, 0.25, 0.0, 0.75, 0.5);
    EXPECT_EQ(Bytes(a), Bytes(b));
    EXPECT_EQ(Clipped(a), Clipped(b));
    EXPECT_NE(Clipped(a)[4], 0);
}

TEST_F(Resample, FromItselfAndStretching) {
    cDIBSection img;
    ASSERT_TRUE(img.Create(6, 4));
    Pattern(img);
    const auto before = Bytes(img);
    img.DIBReSamplePic(img, 0, 0, 0, -1, -1, true);
    EXPECT_EQ(Bytes(img), before);

    cDIBSection small;
    Make(small, 3, 2, 0);
    small.DIBReSamplePicStretch(img);
    EXPECT_EQ(At(small, 0, 0), (Px{0, 0, 9})); // mean of pixels (0..1, 0..1) truncated
    small.DIBReSamplePicStretch(small);        // nothing to do
}

// Images of over 4 MiB reuse freed blocks, which are not cleared for an image that is written
// whole next: the bytes, padding included, must still be those of a cleared start.
TEST_F(Resample, ReusedBlocksGiveTheBytesOfClearedImages) {
    const int w = 1366, h = 1025; // rows padded by 2 bytes, turned by 1
    auto dirtyBlock = [&](int bw, int bh) {
        cDIBSection dirty;
        ASSERT_TRUE(dirty.Create(bw, bh));
        std::memset(dirty.DIBSectionBitsPtr(), 0xAB, size_t(dirty.BytesPerScanLine()) * bh);
    };
    const std::array<std::array<int, 2>, 5> sources{
        {{300, 200}, {w, h}, {1500, 900}, {1367, 1100}, {w, 1}}};
    for (const auto& [sw, sh] : sources) {
        cDIBSection source;
        ASSERT_TRUE(source.Create(sw, sh));
        Pattern(source);
        cDIBSection want;
        ASSERT_TRUE(want.Create(w, h));
        want.DIBReSamplePicStretch(source);
        dirtyBlock(w, h);
        cDIBSection got;
        got.CreateStretched(w, h, source);
        EXPECT_EQ(Bytes(got), Bytes(want)) << sw << " x " << sh;
    }

    cDIBSection source;
    ASSERT_TRUE(source.Create(w, h));
    Pattern(source);
    cDIBSection turned;
    dirtyBlock(h, w);
    source.Copy(turned, 1);
    cDIBSection back;
    dirtyBlock(w, h);
    turned.Copy(back, 3);
    EXPECT_EQ(Bytes(back), Bytes(source));
    for (int y = 0; y < turned.Height(); ++y)
        ASSERT_EQ(turned.DIBSectionBitsPtr()[size_t(y) * turned.BytesPerScanLine() + 3 * h], 0);
}

} // namespace
} // namespace vellora::image
