/*
 * Tests picture loading into bottom-up B, G, R rows padded to four-byte strides, the layout that
 * DibStride and DibPixelOffset describe. JPEGs are made on the fly with TurboJPEG; BMPs and PNGs
 * come from QImage. All of them are written into the fixture's temporary directory. LoadPicture is
 * expected to choose the decoder by content, not by file name. It must refuse bad or oversized
 * input with a PictureError that says why, and turn JPEGs upright by their EXIF tag. Other tests
 * cover OrientPicture alone, Picture's buffer hand-over and PixelBuffer's zero-fill rules.
 */
#include "platform/PictureLoader.h"

#include "platform/PictureDecoders.h"
#include "platform/PictureOrientation.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <sys/stat.h>

namespace vellora::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Encodes top-down R, G, B pixels (or C, M, Y, K with cmyk) as a JPEG.
Bytes EncodeJpeg(const Bytes& pixels, int w, int h, bool cmyk = false) {
    // Pitch 0 tells TurboJPEG the rows are tightly packed. Quality 100 and 4:4:4 sampling keep
    // colours within the ±8 checks. On failure the result is empty, which callers assert against.
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int format = cmyk ? TJPF_CMYK : TJPF_RGB;
    const int rc =
        tjCompress2(handle, pixels.data(), w, 0, h, format, &out, &size, TJSAMP_444, 100, 0);
    Bytes jpeg;
    if (rc == 0) jpeg.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

// w x h pixels: the top half red, the bottom half blue.
Bytes RedOverBlue(int w, int h) {
    // Three bytes per pixel with no padding, as EncodeJpeg expects. With an odd h, the middle row
    // is blue.
    Bytes rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool top = y < h / 2;
            rgb.insert(rgb.end(), {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255)});
        }
    return rgb;
}

// The temporary directory is removed along with the fixture, so each test's files disappear after
// it.
class PictureLoader : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // A failed open only records a failure; the path is still returned.
    QString Write(const char* name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }

    // The description of the error that loading the file raises.
    std::string ErrorOf(const QString& path) {
        // Returns the PictureError text. If the file loads, it records a failure and returns an
        // empty string. Other exception types are not caught.
        try {
            const Picture picture = LoadPicture(path);
            ADD_FAILURE() << "loaded " << picture.Width() << " x " << picture.Height();
        } catch (const PictureError& e) {
            return e.what();
        }
        return {};
    }
};

// A tolerance of 8 per channel absorbs JPEG's lossy rounding.
void ExpectNear(const uint8_t* pixel, int b, int g, int r) {
    EXPECT_NEAR(pixel[0], b, 8);
    EXPECT_NEAR(pixel[1], g, 8);
    EXPECT_NEAR(pixel[2], r, 8);
}

// Five pixels take 15 bytes, padded to a 16-byte stride. Memory row 0 is the picture's bottom
// (blue) row, row 15 is its top (red), and byte 15 of every row is padding that must be zero.
TEST_F(PictureLoader, JpegDecodesIntoBottomUpBgrRowsWithZeroPadding) {
    const Bytes jpeg = EncodeJpeg(RedOverBlue(5, 16), 5, 16);
    ASSERT_FALSE(jpeg.empty());
    // The name says BMP: the content decides.
    const Picture picture = LoadPicture(Write("photo.bmp", jpeg));
    ASSERT_EQ(picture.Width(), 5);
    ASSERT_EQ(picture.Height(), 16);
    ASSERT_EQ(picture.Stride(), 16);
    const uint8_t* bottom = picture.Bits();
    const uint8_t* top = picture.Bits() + 15 * 16;
    for (int x = 0; x < 5; ++x) {
        ExpectNear(bottom + 3 * x, 255, 0, 0); // blue
        ExpectNear(top + 3 * x, 0, 0, 255);    // red
    }
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(picture.Bits()[y * 16 + 15], 0) << "padding row " << y;
}

TEST_F(PictureLoader, CmykJpegLoadsThroughQt) {
    // TurboJPEG cannot turn CMYK into B, G, R; Qt's reader can.
    const Bytes jpeg = EncodeJpeg(Bytes(8 * 4 * 4, 0), 8, 4, true);
    ASSERT_FALSE(jpeg.empty());
    const Picture picture = LoadPicture(Write("cmyk.jpg", jpeg));
    ASSERT_EQ(picture.Width(), 8);
    ASSERT_EQ(picture.Height(), 4);
    const uint8_t* p = picture.Bits();
    // Each byte of the first row's 8 pixels must equal the matching byte of pixel 0.
    for (int i = 0; i < 8 * 3; ++i)
        EXPECT_EQ(p[i], p[i % 3]) << i; // one flat colour
}

TEST_F(PictureLoader, BmpKeepsEveryPixelExactly) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(2, 0, qRgb(7, 8, 9));
    image.setPixel(0, 1, qRgb(10, 11, 12));
    image.setPixel(1, 1, qRgb(13, 14, 15));
    image.setPixel(2, 1, qRgb(16, 17, 18));
    const QString path = dir.filePath("tiny.jpg"); // a BMP with a misleading name
    // Saved as BMP under a .jpg name, so the loader must go by content. BMP is lossless, so the
    // bytes are compared exactly.
    ASSERT_TRUE(image.save(path, "BMP"));
    const Picture picture = LoadPicture(path);
    ASSERT_EQ(picture.Width(), 3);
    ASSERT_EQ(picture.Height(), 2);
    // Three pixels take 9 bytes, padded to a 12-byte stride; each pixel is stored B, G, R.
    const Bytes bytes(picture.Bits(), picture.Bits() + 2 * 12);
    const Bytes expected = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, // bottom row first
                            3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST_F(PictureLoader, UnreadableFilesRaiseErrorsThatSayWhy) {
    // A noisy picture, so that cutting it leaves the scan data unfinished.
    std::mt19937 rng(3);
    Bytes noise(64 * 64 * 3);
    for (auto& b : noise)
        b = uint8_t(rng());
    Bytes truncated = EncodeJpeg(noise, 64, 64);
    ASSERT_GT(truncated.size(), 1000u);
    // Keeping 60% of the bytes ends the file inside the scan data.
    truncated.resize(truncated.size() * 6 / 10);
    Bytes headerOnly = EncodeJpeg(noise, 64, 64);
    // Only the first 40 bytes remain, too few to decode.
    headerOnly.resize(40);
    // A pipe would never end (nor even open without a writer); a huge file is not read.
    const QString pipe = dir.filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = dir.filePath("huge.bmp");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte past the limit is reported as 1025 MB against 1024, so the size in the message
        // is rounded up.
        ASSERT_TRUE(file.resize(MaxPictureFileBytes + 1)); // sparse: takes no disk space
    }

    const QString loop = dir.filePath("loop.jpg");
    // The link points at itself, so resolving it fails with the system's loop error.
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        {Write("cut.jpg", truncated), "Premature end of JPEG file"},
        {Write("text.jpg", {'h', 'e', 'l', 'l', 'o', '\n'}), "Unsupported image format"},
        {Write("empty.jpg", {}), "The file is empty."},
        {Write("header.jpg", headerOnly), "JPEG"},
        {dir.filePath("missing.jpg"), "No such file or directory"},
        {dir.path(), "Is a directory"},
        {pipe, "Not a regular file."},
        {huge, "The file is 1025 MB long; picture files over 1024 MB are not loaded."},
        {loop, "Too many levels of symbolic links"},
    };
    // A message only has to contain its reason. ErrorOf runs a second time just to print the full
    // text when it does not.
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.path).find(c.why), std::string::npos)
            << c.path.toStdString() << ": " << ErrorOf(c.path);
}

TEST_F(PictureLoader, RefusesPicturesOverTheBoundBeforeDecoding) {
    // A small JPEG whose frame header claims 20000 x 20000 pixels.
    Bytes jpeg = EncodeJpeg(RedOverBlue(8, 8), 8, 8);
    // In the baseline frame header (FF C0), a two-byte length and a precision byte follow the
    // marker. The big-endian height therefore sits at offsets 5-6 and the width at 7-8, and i + 8
    // < size keeps every write inside the buffer.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 20000 >> 8, jpeg[i + 6] = 20000 & 0xFF; // height
            jpeg[i + 7] = 20000 >> 8, jpeg[i + 8] = 20000 & 0xFF; // width
            break;
        }
    }
    // Only the header is patched and the file stays small, so the refusal must come from the
    // claimed pixel count before any decoding.
    EXPECT_NE(ErrorOf(Write("huge.jpg", jpeg)).find("megapixels"), std::string::npos);

    // A BMP whose header claims 15000 x 15000 (Qt itself refuses more than 16384 x 16384).
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString bmpPath = dir.filePath("huge.bmp");
    ASSERT_TRUE(image.save(bmpPath, "BMP"));
    QFile file(bmpPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bmp = file.readAll();
    const int32_t side = 15000;
    // Overwrites the width (offset 18) and height (offset 22) fields of the BMP header, making 225
    // megapixels.
    std::memcpy(bmp.data() + 18, &side, 4);
    std::memcpy(bmp.data() + 22, &side, 4);
    file.seek(0);
    file.write(bmp);
    file.close();
    EXPECT_NE(ErrorOf(bmpPath).find("megapixels"), std::string::npos) << ErrorOf(bmpPath);
}

// A 24-bit BMP of w x h.
QByteArray Bmp(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    // Saved through a QBuffer into memory, so no file is needed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST_F(PictureLoader, CutOffBmpIsRefusedInsteadOfHandingOutUnwrittenRows) {
    const QByteArray whole = Bmp(64, 64);
    const Bytes wholeBytes(whole.begin(), whole.end());
    // Loading the whole file first shows the bytes are valid, so the failures below come from the
    // cutting alone.
    EXPECT_EQ(LoadPicture(Write("whole.bmp", wholeBytes)).Width(), 64);

    Bytes cut(wholeBytes.begin(), wholeBytes.begin() + long(wholeBytes.size() / 2));
    EXPECT_EQ(ErrorOf(Write("cut.bmp", cut)), "The file is cut off.");
    Bytes lastByte(wholeBytes.begin(), wholeBytes.end() - 1);
    // Missing even the last byte must give the same error as missing half.
    EXPECT_EQ(ErrorOf(Write("short.bmp", lastByte)), "The file is cut off.");

    // 4 KB that claim 14000 x 14000 pixels: refused before anything is allocated for them.
    Bytes claim(wholeBytes.begin(), wholeBytes.begin() + 4096);
    const int32_t side = 14000;
    std::memcpy(claim.data() + 18, &side, 4);
    std::memcpy(claim.data() + 22, &side, 4);
    EXPECT_EQ(ErrorOf(Write("claim.bmp", claim)), "The file is cut off.");
}

// Pixels as letters, top row first: each pixel's three bytes hold its letter.
std::string Letters(const Picture& picture) {
    // DibPixelOffset maps top-down (x, y) into the bottom-up rows, and only each pixel's first
    // byte is read. Rows are joined with '/'.
    std::string text;
    for (int y = 0; y < picture.Height(); ++y) {
        if (y) text += '/';
        for (int x = 0; x < picture.Width(); ++x)
            text += char(picture.Bits()[DibPixelOffset(x, y, picture.Width(), picture.Height())]);
    }
    return text;
}

// A 3 x 2 picture stored as "abc" over "def" is turned by each EXIF value. Values 5-8 swap width
// and height, giving three rows of two. Tag 6, a quarter turn clockwise, puts the bottom-left "d"
// at top-left: "da/eb/fc". Values 0 and 9, outside 1-8, leave the picture as it is.
TEST(PictureOrientationTest, EveryTagTurnsThePictureUpright) {
    const struct {
        int orientation;
        const char* upright;
    } cases[] = {{1, "abc/def"},  {2, "cba/fed"},  {3, "fed/cba"},  {4, "def/abc"}, {5, "ad/be/cf"},
                 {6, "da/eb/fc"}, {7, "fc/eb/da"}, {8, "cf/be/ad"}, {0, "abc/def"}, {9, "abc/def"}};
    for (const auto& c : cases) {
        // Two rows of DibStride(3) bytes. All three bytes of each pixel get its letter.
        PixelBuffer pixels = PixelBuffer::Allocate(std::size_t(DibStride(3) * 2));
        const char* stored = "abcdef";
        for (int i = 0; i < 6; ++i)
            std::memset(pixels.data() + DibPixelOffset(i % 3, i / 3, 3, 2), stored[i], 3);
        const Picture upright =
            detail::OrientPicture(Picture(3, 2, std::move(pixels)), c.orientation);
        EXPECT_EQ(Letters(upright), c.upright) << "orientation " << c.orientation;
    }
}

// The JPEG with an EXIF block carrying the orientation tag, in either byte order.
Bytes WithOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
    // A TIFF header (byte-order mark, 42, IFD at offset 8) followed by one IFD entry. The entry
    // holds tag 0x0112, type 3 (SHORT) and count 1, with the value in the first two bytes of the
    // value field. A zero next-IFD offset ends it.
    Bytes tiff = bigEndian ? Bytes{'M',  'M',  0, 42, 0, 0, 0, 8, 0, 1,
                                   0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, uint8_t(orientation),
                                   0,    0,    0, 0,  0, 0}
                           : Bytes{'I',
                                   'I',
                                   42,
                                   0,
                                   8,
                                   0,
                                   0,
                                   0,
                                   1,
                                   0,
                                   0x12,
                                   0x01,
                                   3,
                                   0,
                                   1,
                                   0,
                                   0,
                                   0,
                                   uint8_t(orientation),
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0};
    // The APP1 marker, a length placeholder, then the "Exif" identifier and two zero bytes.
    Bytes app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // The length counts itself and everything after it but not the two marker bytes. It is written
    // big-endian.
    app1[2] = uint8_t((app1.size() - 2) >> 8);
    app1[3] = uint8_t(app1.size() - 2);
    // After the start marker, before everything else.
    Bytes out = jpeg;
    out.insert(out.begin() + 2, app1.begin(), app1.end());
    return out;
}

TEST_F(PictureLoader, JpegsAreTurnedUprightByTheirOrientationTag) {
    const Bytes jpeg = EncodeJpeg(RedOverBlue(32, 16), 32, 16);
    EXPECT_EQ(detail::JpegExifOrientation(WithOrientation(jpeg, 6, true)), 6);
    EXPECT_EQ(detail::JpegExifOrientation(WithOrientation(jpeg, 8, false)), 8);
    // A JPEG without the tag reads as 1, the upright default. So does one cut off inside the EXIF
    // block.
    EXPECT_EQ(detail::JpegExifOrientation(jpeg), 1);
    Bytes cut = WithOrientation(jpeg, 6, false);
    cut.resize(20);
    EXPECT_EQ(detail::JpegExifOrientation(cut), 1);

    // Turned a quarter clockwise: the red top becomes the right half.
    const Picture picture = LoadPicture(Write("portrait.jpg", WithOrientation(jpeg, 6, false)));
    ASSERT_EQ(picture.Width(), 16);
    ASSERT_EQ(picture.Height(), 32);
    ExpectNear(picture.Bits() + DibPixelOffset(1, 16, 16, 32), 255, 0, 0);  // left: blue
    ExpectNear(picture.Bits() + DibPixelOffset(14, 16, 16, 32), 0, 0, 255); // right: red

    // CMYK JPEGs go through Qt's reader, which turns them too.
    const Bytes cmyk = EncodeJpeg(Bytes(8 * 4 * 4, 0), 8, 4, true);
    // Tag 8 swaps the CMYK picture's sides, from 8 x 4 to 4 x 8.
    const Picture turned = LoadPicture(Write("cmyk.jpg", WithOrientation(cmyk, 8, true)));
    EXPECT_EQ(turned.Width(), 4);
    EXPECT_EQ(turned.Height(), 8);
}

// Pixels are blended over white. Clear pixels become white whatever their colour, and blue at
// alpha 128 becomes B 255, G 127, R 127.
TEST_F(PictureLoader, TransparentPicturesAreLaidOnWhite) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));     // clear: white
    image.setPixel(1, 0, qRgba(255, 0, 0, 255)); // solid red
    image.setPixel(2, 0, qRgba(0, 0, 255, 128)); // half blue
    image.setPixel(3, 0, qRgba(10, 20, 30, 0));  // clear whatever its colour
    const QString path = dir.filePath("clear.png");
    ASSERT_TRUE(image.save(path, "PNG"));
    const Picture picture = LoadPicture(path);
    ASSERT_EQ(picture.Width(), 4);
    const Bytes bytes(picture.Bits(), picture.Bits() + 12);
    EXPECT_EQ(bytes, (Bytes{255, 255, 255, 0, 0, 255, 255, 127, 127, 255, 255, 255}));
}

// TakePixels moves the buffer out with the same address and size, leaving the picture empty with
// width 0.
TEST(PictureObject, HandsItsBufferOverWithoutCopying) {
    Picture picture(2, 2, PixelBuffer::Allocate(16));
    const uint8_t* bits = picture.Bits();
    const PixelBuffer taken = picture.TakePixels();
    EXPECT_EQ(taken.data(), bits);
    EXPECT_EQ(taken.size(), 16u);
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.Width(), 0);
}

TEST(PixelBufferTest, SmallAndLargeBlocksStartZeroed) {
    // One small and one 6 MiB allocation. Each reads zero at its start, middle and end, and the
    // moved-from buffer tests false.
    for (const std::size_t bytes : {std::size_t{12}, std::size_t{6} << 20}) {
        PixelBuffer buffer = PixelBuffer::Allocate(bytes);
        ASSERT_TRUE(buffer);
        ASSERT_EQ(buffer.size(), bytes);
        EXPECT_EQ(buffer.data()[0], 0);
        EXPECT_EQ(buffer.data()[bytes / 2], 0);
        EXPECT_EQ(buffer.data()[bytes - 1], 0);
        buffer.data()[bytes - 1] = 1;
        PixelBuffer moved = std::move(buffer);
        EXPECT_FALSE(buffer);
        EXPECT_EQ(moved.size(), bytes);
    }
    // A request for zero bytes gives a buffer that tests false.
    EXPECT_FALSE(PixelBuffer::Allocate(0));
}

// A large block freed with content and handed out again must come back zero-filled.
TEST(PixelBufferTest, ReusedLargeBlocksStartZeroed) {
    // A 6 MiB block is filled with 0xAB and freed. A request 4096 bytes smaller is expected to
    // reuse the same address and still read zero throughout.
    const std::size_t bytes = std::size_t{6} << 20;
    uint8_t* first = nullptr;
    {
        PixelBuffer buffer = PixelBuffer::Allocate(bytes);
        ASSERT_TRUE(buffer);
        first = buffer.data();
        std::memset(buffer.data(), 0xAB, bytes);
    }
    PixelBuffer again = PixelBuffer::Allocate(bytes - 4096);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.size(), bytes - 4096);
    EXPECT_EQ(again.data(), first) << "the freed block is reused";
    // A step of 4093, just under 4096, samples a different offset in each 4096-byte stretch; the
    // last byte is checked separately.
    for (std::size_t i = 0; i < again.size(); i += 4093)
        ASSERT_EQ(again.data()[i], 0) << i;
    EXPECT_EQ(again.data()[again.size() - 1], 0);
}

// A block for an image written whole next is not cleared, but its row padding is.
TEST(PixelBufferTest, BlocksForOverwriteHaveZeroPadding) {
    // A block of the same size is first dirtied with 0xAB so that uncleared memory shows. In each
    // row, only the padding byte at offset 3 * width must be zero.
    const int64_t width = 1501, height = 1400; // 4503 pixel bytes in rows of 4504
    {
        PixelBuffer dirty = PixelBuffer::Allocate(std::size_t(DibStride(width) * height));
        ASSERT_TRUE(dirty);
        std::memset(dirty.data(), 0xAB, dirty.size());
    }
    PixelBuffer buffer = PixelBuffer::AllocateForOverwrite(width, height);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer.size(), std::size_t(DibStride(width) * height));
    for (int64_t y = 0; y < height; ++y)
        ASSERT_EQ(buffer.data()[y * DibStride(width) + 3 * width], 0) << y;
    // A zero dimension gives a buffer that tests false.
    EXPECT_FALSE(PixelBuffer::AllocateForOverwrite(0, 5));
}

} // namespace
} // namespace vellora::platform
