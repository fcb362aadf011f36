// The image object: its buffer, creation, copies, data arrays, block transfers, pictures and
// the clipboard.
#include "ImageFixture.h"

#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "platform/testing/RecordingDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vellora::image {
namespace {

using platform::RGB;
using testing::At;
using testing::Bytes;
using testing::Pattern;
using testing::Px;

// Each case pairs a width with its expected row stride: three bytes per pixel, rounded up to a
// multiple of four. Width 5 needs 15 bytes, padded to 16. Width 4 needs exactly 12. The header
// checks expect a 40-byte header, one plane, 24 bits, no compression, and an image size of stride
// times the three rows.
TEST(ImageLayout, StrideHeaderAndColourBytes) {
    const struct { int width, stride; } cases[] = {{1, 4}, {4, 12}, {5, 16}, {3, 12}};
    for (const auto& c : cases) {
        cDIBSection img;
        ASSERT_TRUE(img.Create(c.width, 3));
        EXPECT_EQ(img.BytesPerScanLine(), c.stride);
        const BitmapInfoHeader& h = img.Header();
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, 0u);
        EXPECT_EQ(h.biSizeImage, uint32_t(c.stride * 3));

        // Pure red gives bytes 0, 0, 255; the padding keeps whatever it held.
        uint8_t* bits = img.DIBSectionBitsPtr();
        // Marks the padding of memory row 2, the last of three, before the fill, so the loop below
        // can tell whether DIBSetColour wrote past the pixel bytes. For width 4 the range is empty
        // and nothing is marked.
        for (int i = 3 * c.width; i < c.stride; ++i)
            bits[2 * c.stride + i] = 0xAB;
        img.DIBSetColour(255);
        // Only the first pixel is checked; the stored order is blue, green, red, so red is
        // expected in byte 2.
        EXPECT_EQ(bits[0], 0);
        EXPECT_EQ(bits[1], 0);
        EXPECT_EQ(bits[2], 255);
        for (int i = 3 * c.width; i < c.stride; ++i)
            EXPECT_EQ(bits[2 * c.stride + i], 0xAB);
    }
}

TEST(ImageLayout, RowsAreStoredBottomUp) {
    // Pixel (x, y) from the top-left sits at (Height - 1 - y) x stride + 3 x: painted into a
    // picture box it shows at (x, y).
    cDIBSection img;
    ASSERT_TRUE(img.Create(3, 2));
    uint8_t* bits = img.DIBSectionBitsPtr();
    img.DIBSetColour(0);
    // The top-right pixel of a 3 x 2 image: y 0 maps to memory row 1, and the stride for width 3
    // is 12, so the offset is 1 x 12 + 3 x 2 = 18.
    const int x = 2, y = 0;
    uint8_t* p = bits + (img.Height() - 1 - y) * img.BytesPerScanLine() + 3 * x;
    p[0] = 30, p[1] = 20, p[2] = 10; // blue, green, red
    // The box size is given in twips at 15 per pixel, 45 x 30 for the 3 x 2 image. Point also
    // reads at twip coordinates, hence the x 15 on each lookup.
    platform::PictureBox box(3 * 15, 2 * 15);
    img.PaintPicture(box.hDC());
    EXPECT_EQ(box.Point(x * 15, y * 15), RGB(10, 20, 30));
    // The pixel below in the same column keeps the black fill, so only one memory row was written.
    EXPECT_EQ(box.Point(x * 15, 1 * 15), 0);
}

TEST(ImageCreate, FailsForEmptyOrUpsideDownSizesAndOverflowsForHugeOnes) {
    // Every case has a zero or negative side. The image first gets a valid 8 x 8 buffer so the
    // checks can see a failed Create drop it rather than keep it.
    const struct { int w, h; } cases[] = {{0, 5}, {5, 0}, {-3, 4}, {4, -3}};
    for (const auto& c : cases) {
        cDIBSection img;
        ASSERT_TRUE(img.Create(8, 8));
        EXPECT_FALSE(img.Create(c.w, c.h)) << c.w << " x " << c.h;
        EXPECT_EQ(img.DIBSectionBitsPtr(), nullptr);
        EXPECT_EQ(img.hDib(), 0u);
        EXPECT_TRUE(img.hdc().IsNull());
        // The requested size is still reported.
        EXPECT_EQ(img.Width(), c.w);
        EXPECT_EQ(img.Height(), c.h);
        // These calls must return without writing, because there is no buffer.
        img.DIBSetColour(0); // operations on an empty image do nothing
        img.DIBInvert();
    }
    cDIBSection huge;
    // Both sizes need more than 2^31 bytes: 100000 x 100000 x 3 is 3 x 10^10, and 800 million
    // pixels x 3 is 2.4 x 10^9. Create is expected to throw here instead of returning false as it
    // does for the empty sizes.
    EXPECT_THROW(huge.Create(100000, 100000), std::overflow_error);
    EXPECT_THROW(huge.Create(800'000'000, 1), std::overflow_error);
}

TEST(ImageCreate, RecreatingAndClearingFreeTheOldBuffer) {
    cDIBSection img;
    ASSERT_TRUE(img.Create(4, 4));
    ASSERT_TRUE(img.Create(6, 2)); // the sanitizer run reports a leak if the 4 x 4 buffer stays
    // Width 6 needs 18 bytes per row, padded to 20, so the stride was recomputed for the new size.
    EXPECT_EQ(img.BytesPerScanLine(), 20);
    EXPECT_NE(img.hDib(), 0u);
    img.ClearUp();
    EXPECT_EQ(img.DIBSectionBitsPtr(), nullptr);
    // ClearUp drops the buffer but keeps the recorded width. A second ClearUp on an already
    // cleared image must do no harm.
    EXPECT_EQ(img.Width(), 6);
    img.ClearUp();
}

TEST(ImageCopy, TurnsAThreeByTwoPictureAsEachRotationSays) {
    cDIBSection src;
    ASSERT_TRUE(src.Create(3, 2));
    Pattern(src);
    // The lambdas read W and H without capturing them; constant ints allow that, so they still
    // convert to the plain function pointers in the table.
    const int W = 3, H = 2;
    const struct {
        double rot;
        int w, h;
        int (*x)(int, int), (*y)(int, int); // where source pixel (x, y) lands
    } cases[] = {
        {0, 3, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {1, 2, 3, [](int, int y) { return H - 1 - y; }, [](int x, int) { return x; }},
        {2, 3, 2, [](int x, int) { return W - 1 - x; }, [](int, int y) { return H - 1 - y; }},
        {3, 2, 3, [](int, int y) { return y; }, [](int x, int) { return W - 1 - x; }},
    };
    // Codes 1 and 3 swap the sizes to 2 x 3. Every source pixel is checked at the position that
    // its pair of mapping functions gives for that code.
    for (const auto& c : cases) {
        cDIBSection dest;
        src.Copy(dest, c.rot);
        ASSERT_EQ(dest.Width(), c.w) << c.rot;
        ASSERT_EQ(dest.Height(), c.h) << c.rot;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(At(dest, c.x(x, y), c.y(x, y)), At(src, x, y))
                    << "rot " << c.rot << " pixel " << x << "," << y;
    }
    // Quarter turn clockwise: the top-left pixel goes to the top-right corner.
    cDIBSection turned;
    src.Copy(turned, 1);
    EXPECT_EQ(At(turned, 1, 0), At(src, 0, 0));

    // A plain copy carries the padding bytes too.
    src.DIBSectionBitsPtr()[11] = 0x5A;
    cDIBSection plain;
    src.Copy(plain);
    // Byte 11 is padding: a 3-pixel row uses bytes 0 to 8 of its 12, so equal buffers prove the
    // padding was copied too.
    EXPECT_EQ(Bytes(plain), Bytes(src));
}

TEST(ImageCopy, IntoItselfAndFromAnEmptyImage) {
    cDIBSection img;
    ASSERT_TRUE(img.Create(3, 2));
    Pattern(img);
    cDIBSection expected;
    // The expected result comes from a separate copy, so the in-place turn below is compared with
    // an out-of-place one. The in-place turn must not read pixels it has already overwritten.
    img.Copy(expected, 1);
    img.Copy(img, 1);
    EXPECT_EQ(img.Width(), 2);
    EXPECT_EQ(Bytes(img), Bytes(expected));

    cDIBSection empty, dest;
    // Copying from an image that was never created leaves the destination without a buffer.
    empty.Copy(dest);
    EXPECT_EQ(dest.DIBSectionBitsPtr(), nullptr);
    // CopyNoData gives dest the source's turned 2 x 3 size and a buffer; the buffer's contents are
    // not checked.
    img.CopyNoData(dest);
    EXPECT_EQ(dest.Width(), 2);
    EXPECT_EQ(dest.Height(), 3);
    EXPECT_NE(dest.DIBSectionBitsPtr(), nullptr);
}

TEST(ImageData, ArraysRoundTripAndShortArraysAreRefused) {
    cDIBSection img;
    ASSERT_TRUE(img.Create(5, 3)); // 16 x 3 = 48 bytes = 12 elements
    Pattern(img);
    img.DIBSectionBitsPtr()[15] = 0x77; // padding goes along
    // 13 elements is one more than the 12 that a 48-byte buffer fills. The last element stays -1,
    // so the copy is sized by the buffer, not by the array.
    std::vector<int32_t> data(13, -1);
    img.CopyDataFromDib(data);
    EXPECT_EQ(data[12], -1);
    cDIBSection back;
    ASSERT_TRUE(back.Create(5, 3));
    back.CopyDataToDib(data);
    EXPECT_EQ(Bytes(back), Bytes(img));

    // 11 elements hold 44 bytes, four short of the buffer. Both directions throw, and the check
    // after them shows the refused read left the array as it was.
    std::vector<int32_t> shortArray(11, -1);
    EXPECT_THROW(img.CopyDataFromDib(shortArray), std::out_of_range);
    EXPECT_THROW(back.CopyDataToDib(shortArray), std::out_of_range);
    EXPECT_EQ(shortArray, std::vector<int32_t>(11, -1));
    // An empty array is refused as well when the image has a buffer.
    EXPECT_THROW(img.CopyDataFromDib({}), std::out_of_range);

    cDIBSection empty;
    empty.CopyDataFromDib({}); // nothing to copy, nothing refused
    empty.CopyDataToDib({});
}

// Fixture: a patterned 3 x 2 image and a white box of 6 x 4 pixels, so any box pixel the image
// never covers reads as white.
class ImageTransfer : public ::testing::Test {
protected:
    cDIBSection img;
    platform::PictureBox box{6 * 15, 4 * 15};
    void SetUp() override {
        ASSERT_TRUE(img.Create(3, 2));
        Pattern(img);
        box.SetBackColor(RGB(255, 255, 255));
    }
    // Converts a pixel position to twips for Point.
    int32_t BoxAt(int x, int y) const { return box.Point(x * 15, y * 15); }
    // Px holds blue, green, red, while RGB takes red, green, blue, so the bytes are passed in
    // reverse.
    static int32_t ColourOf(Px p) { return RGB(p.r, p.g, p.b); }
};

TEST_F(ImageTransfer, PaintPictureCopiesPlainlyWhateverTheRasterOperation) {
    // Going by the checks below, box pixels (1, 1) and (2, 1) take image pixels (1, 0) and (2, 0),
    // while (3, 1) and (1, 2) stay white.
    img.PaintPicture(box.hDC(), 1, 1, 2, 1, 1, 0, 0x660046); // SRCINVERT asked, copy done
    EXPECT_EQ(BoxAt(1, 1), ColourOf(At(img, 1, 0)));
    EXPECT_EQ(BoxAt(2, 1), ColourOf(At(img, 2, 0)));
    EXPECT_EQ(BoxAt(3, 1), RGB(255, 255, 255));
    EXPECT_EQ(BoxAt(1, 2), RGB(255, 255, 255));

    // PaintPictureRefreshEm is expected to paint the whole image at the box origin and call the
    // refresh handler exactly once.
    int refreshed = 0;
    box.SetRefreshHandler([&] { ++refreshed; });
    img.PaintPictureRefreshEm(box);
    EXPECT_EQ(refreshed, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(BoxAt(x, y), ColourOf(At(img, x, y)));

    // Cls clears the box between calls, so each check sees only the latest transfer.
    box.Cls();
    img.SetDIBitsToDeviceKitten(box.hDC());
    EXPECT_EQ(BoxAt(2, 1), ColourOf(At(img, 2, 1)));
    box.Cls();
    img.PaintPictureSetDIBits(box.hDC(), 3, 3); // positions are ignored
    EXPECT_EQ(BoxAt(2, 1), ColourOf(At(img, 2, 1)));
}

TEST_F(ImageTransfer, LoadPictureBltReadsASurfaceWithItsRasterOperation) {
    box.Box(15, 15, 30, 30, RGB(1, 2, 3), true); // pixels (1..2, 1..2)
    cDIBSection copy;
    ASSERT_TRUE(copy.Create(2, 2));
    // Reads a 2 x 2 block from box pixel (1, 1), which lies wholly inside the filled square.
    copy.LoadPictureBlt(box.hDC(), 1, 1);
    EXPECT_EQ(At(copy, 0, 0), Px::Of(RGB(1, 2, 3)));
    EXPECT_EQ(At(copy, 1, 1), Px::Of(RGB(1, 2, 3)));

    copy.LoadPictureBlt(box.hDC(), 1, 1, -1, -1, 0x660046); // exclusive or with itself
    // Any byte combined with itself this way is 0, so the pixel turns black.
    EXPECT_EQ(At(copy, 1, 0), Px{});

    // Between images through their own device contexts.
    cDIBSection other;
    ASSERT_TRUE(other.Create(3, 2));
    // An image's own device context can be a target too. Bytes compares whole buffers, so the
    // default paint must match every byte.
    img.PaintPicture(other.hdc());
    EXPECT_EQ(Bytes(other), Bytes(img));
}

TEST_F(ImageTransfer, PicturesAndPictureBoxesBecomeImages) {
    img.PaintPictureRefreshEm(box);
    cDIBSection fromBox;
    // The box gives its pixel size, 6 x 4, and its current content, including the white area the
    // image did not cover.
    fromBox.CreateFromPicture(box);
    ASSERT_EQ(fromBox.Width(), 6);
    ASSERT_EQ(fromBox.Height(), 4);
    EXPECT_EQ(At(fromBox, 2, 1), At(img, 2, 1));
    EXPECT_EQ(At(fromBox, 5, 3), Px::Of(RGB(255, 255, 255)));

    // 1500 x 750 twips is 100 x 50 pixels, yet the expected image is two pixels smaller each way.
    // Its twip sizes follow at 15 per pixel.
    platform::PictureBox framed(1500, 750);
    cDIBSection sized;
    sized.CreateFromPictureBoxCopySize(framed);
    EXPECT_EQ(sized.Width(), 98);
    EXPECT_EQ(sized.Height(), 48);
    EXPECT_EQ(sized.TwipWidth(), 98 * 15);
    EXPECT_EQ(sized.TwipHeight(), 48 * 15);

    // A 3 x 2 picture takes two rows of 12 bytes, 24 in all, the same size as the image's buffer,
    // so one memcpy fills it.
    platform::Picture picture(3, 2, platform::PixelBuffer::Allocate(24));
    std::memcpy(picture.Bits(), img.DIBSectionBitsPtr(), 24);
    cDIBSection copied;
    // From a named picture the bytes go into a new buffer; the pointer check shows the image does
    // not share the picture's buffer.
    copied.CreateFromPicture(picture);
    EXPECT_EQ(Bytes(copied), Bytes(img));
    EXPECT_NE(copied.DIBSectionBitsPtr(), picture.Bits());

    const uint8_t* buffer = picture.Bits();
    cDIBSection adopted;
    adopted.CreateFromPicture(std::move(picture));
    EXPECT_EQ(adopted.DIBSectionBitsPtr(), buffer); // taken over, not copied
    EXPECT_EQ(adopted.Header().biSizeImage, 24u);
    EXPECT_EQ(Bytes(adopted), Bytes(img));
    // After the move the picture reports empty, so the buffer has a single owner.
    EXPECT_TRUE(picture.IsEmpty());

    cDIBSection none;
    // A default picture gives an image without a buffer.
    none.CreateFromPicture(platform::Picture());
    EXPECT_EQ(none.DIBSectionBitsPtr(), nullptr);
}

// The recorder captures message boxes instead of showing them. The clipboard is cleared first, so
// the null check can show that the refused copy put nothing there.
TEST_F(ImageTransfer, ClipboardTakesABitmapButNotADib) {
    platform::testing::ScopedRecorder rec;
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(img.CopyToClipboard());
    ASSERT_EQ(rec->messages.size(), 1u);
    EXPECT_EQ(rec->messages[0].text,
              "I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!");
    EXPECT_EQ(rec->messages[0].buttons, platform::MsgButtons::Ok);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

    // Pixel (2, 0) of the pattern is blue 2, green 0 and red 9, the default tag, so it reads back
    // as qRgb(9, 0, 2).
    EXPECT_TRUE(img.CopyToClipboard(false));
    const QImage pasted = QGuiApplication::clipboard()->image();
    ASSERT_EQ(pasted.size(), QSize(3, 2));
    EXPECT_EQ(pasted.pixel(2, 0), qRgb(9, 0, 2));
    // The bitmap copy adds no second message.
    EXPECT_EQ(rec->messages.size(), 1u);
}

} // namespace
} // namespace vellora::image
