/*
 * Tests BitBlt between QImage contexts and bottom-up 24-bit buffer contexts. The cases cover
 * orientation and round trips, plain copies between every pair of layouts at odd sizes, clipping
 * at both surfaces, raster operations, and an overlapping move inside one buffer. Dib fills each
 * pixel with a pattern derived from its position and leaves padding bytes at 0xEE, so any write
 * outside the pixels shows up as a changed byte.
 */
#include "platform/DeviceContext.h"
#include "platform/PixelBuffer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vellora::platform {
namespace {

// A 24-bit bottom-up buffer whose pixel (x, y from the top) is (x, y, 7) as B, G, R, with
// padding bytes marked 0xEE.
struct Dib {
    int w, h;
    std::vector<uint8_t> bytes;
    Dib(int width, int height)
        : w(width), h(height), bytes(static_cast<size_t>(DibStride(width) * height), 0xEE) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(x, y, uint8_t(x), uint8_t(y), 7);
    }
    // DibPixelOffset takes a y counted from the top, so tests can use image coordinates on the
    // bottom-up buffer.
    uint8_t* At(int x, int y) { return bytes.data() + DibPixelOffset(x, y, w, h); }
    void Set(int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        At(x, y)[0] = b;
        At(x, y)[1] = g;
        At(x, y)[2] = r;
    }
    DeviceContext Dc() { return DeviceContext::Dib(bytes.data(), w, h); }
};

TEST(BitBlt, DibToImageKeepsTopAtTopAndImageToDibComesBack) {
    Dib dib(3, 2);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Pixel (x, y) holds B = x, G = y, R = 7, so matching qRgb(7, y, x) shows that the buffer's
    // top row lands at the image's top.
    BitBlt(DeviceContext(image), 0, 0, 3, 2, dib.Dc(), 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), qRgb(7, y, x)) << x << "," << y;

    Dib back(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            back.Set(x, y, 0, 0, 0);
    // back has zeroed pixels but still 0xEE padding, so matching dib's bytes shows that every
    // pixel came back and no padding was written.
    BitBlt(back.Dc(), 0, 0, 3, 2, DeviceContext(image), 0, 0);
    EXPECT_EQ(back.bytes, dib.bytes); // padding untouched, pixels restored
}

// Plain copies between every pair of layouts, at odd widths and offsets: each copied pixel
// keeps its colour (32-bit targets get alpha 255), everything else stays, padding included.
TEST(BitBlt, PlainCopiesBetweenAllLayouts) {
    std::mt19937 rng(3);
    // Alpha is always 255, and the rest depends only on x and y, so the expected value can be
    // recomputed from the source coordinates.
    auto colour = [](int x, int y) { return QRgb(0xFF000000u | (x * 37 + y * 11) << 8 | (x ^ y)); };
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied, QImage::Format_BGR888,
                                      QImage::Format_Invalid}; // the last: a 24-bit buffer
    for (const QImage::Format from : formats)
        for (const QImage::Format to : formats)
            for (int round = 0; round < 4; ++round) {
                // The fixed seed repeats the same rounds on every run: widths 1 to 23, heights 1
                // to 5, sx from -1 to 3 and dx from 0 to 4.
                const int w = 1 + static_cast<int>(rng() % 23), h = 1 + static_cast<int>(rng() % 5);
                const int sx = static_cast<int>(rng() % 5) - 1, dx = static_cast<int>(rng() % 5);
                // Source: a picture with distinct colours (and a stray alpha byte when it can).
                Dib srcDib(w + 4, h);
                QImage srcImage(w + 4, h,
                                from == QImage::Format_Invalid ? QImage::Format_RGB32 : from);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w + 4; ++x) {
                        const QRgb c = colour(x, y);
                        srcDib.Set(x, y, uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)));
                        // An ARGB32 source gets alpha 0x40 with its colour kept, and the checks
                        // still expect the plain colour at alpha 255, so the copy must neither
                        // blend nor carry the alpha.
                        if (from == QImage::Format_ARGB32)
                            srcImage.setPixel(x, y, (c & 0xFFFFFF) | 0x40000000u);
                        else
                            srcImage.setPixel(x, y, c);
                    }
                Dib dstDib(w + 6, h + 1);
                QImage dstImage(w + 6, h + 1,
                                to == QImage::Format_Invalid ? QImage::Format_RGB32 : to);
                // Every image pixel outside the copied rectangle must keep this colour.
                dstImage.fill(QColor(1, 2, 3));
                const std::vector<uint8_t> dibBefore = dstDib.bytes;
                const DeviceContext src =
                    from == QImage::Format_Invalid ? srcDib.Dc() : DeviceContext(srcImage);
                const DeviceContext dst =
                    to == QImage::Format_Invalid ? dstDib.Dc() : DeviceContext(dstImage);
                BitBlt(dst, dx, 1, w, h, src, sx, 0);
                for (int y = 0; y < h + 1; ++y)
                    for (int x = 0; x < w + 6; ++x) {
                        // The target rectangle starts at (dx, 1); a pixel counts only if its
                        // source column is not negative, so sx = -1 clips the first target column,
                        // and the source's four extra columns mean sx up to 3 never runs off its
                        // right edge.
                        const bool copied = y >= 1 && x >= dx && x < dx + w && x - dx + sx >= 0;
                        const QRgb want = copied ? colour(x - dx + sx, y - 1) : 0;
                        if (to == QImage::Format_Invalid) {
                            const uint8_t* p = dstDib.At(x, y);
                            const uint8_t* was =
                                dibBefore.data() + DibPixelOffset(x, y, w + 6, h + 1);
                            const QRgb got = qRgb(p[2], p[1], p[0]);
                            // In a buffer target, a pixel that was not copied must keep the bytes
                            // it had before the call.
                            EXPECT_EQ(got, copied ? want : qRgb(was[2], was[1], was[0]))
                                << from << ">" << to << " " << x << "," << y;
                        } else if (copied) {
                            EXPECT_EQ(dstImage.pixel(x, y), want)
                                << from << ">" << to << " " << x << "," << y;
                        } else {
                            EXPECT_EQ(dstImage.pixel(x, y), qRgb(1, 2, 3));
                        }
                    }
                if (to == QImage::Format_Invalid) {
                    // Bytes from 3 x width up to the stride are row padding and must still hold
                    // 0xEE.
                    for (int y = 0; y < h + 1; ++y)
                        for (int64_t b = 3 * (w + 6); b < DibStride(w + 6); ++b)
                            EXPECT_EQ(dstDib.bytes[y * DibStride(w + 6) + b], 0xEE) << "padding";
                }
            }
}

TEST(BitBlt, ClipsToBothSurfaces) {
    Dib src(4, 4);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Source (1,1)..(3,3) into (-1,-1): only image (0..1, 0..1) receives source (2..3, 2..3).
    BitBlt(DeviceContext(image), -1, -1, 10, 10, src.Dc(), 1, 1);
    // Source pixel (2, 2) has B = 2, G = 2, R = 7, hence qRgb(7, 2, 2).
    EXPECT_EQ(image.pixel(0, 0), qRgb(7, 2, 2));
    EXPECT_EQ(image.pixel(1, 1), qRgb(7, 3, 3));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
    // Wholly outside, or from outside the source: nothing happens.
    BitBlt(DeviceContext(image), 5, 5, 2, 2, src.Dc(), 0, 0);
    // Source column 4 is one past the last column of the 4-wide buffer.
    BitBlt(DeviceContext(image), 0, 0, 2, 2, src.Dc(), 4, 0);
    // A default-constructed context used as the source must leave the image alone.
    BitBlt(DeviceContext(image), 0, 0, 2, 2, DeviceContext(), 0, 0);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

TEST(BitBlt, RasterOperationsCombineSourceAndDestination) {
    Dib src(2, 1);
    Dib dst(2, 1);
    // Only pixel (0, 0) leaves the pattern; pixel (1, 0) keeps B = 1, G = 0, R = 7.
    dst.Set(0, 0, 0xF0, 0x0F, 0xFF);
    const std::vector<uint8_t> before = dst.bytes;
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x660046); // SRCINVERT
    // Source (0, 0) has B = 0, so XOR leaves 0xF0; at (1, 0) both blues are 1, which gives 0.
    EXPECT_EQ(dst.At(0, 0)[0], 0xF0 ^ 0);
    EXPECT_EQ(dst.At(1, 0)[0], 1 ^ 1);
    EXPECT_EQ(dst.At(0, 0)[2], 0xFF ^ 7);
    // XOR with the same source twice gives back the starting bytes.
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x660046);
    EXPECT_EQ(dst.bytes, before);
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x8800C6); // SRCAND
    // After the restore, the destination red is 0xFF again, and AND with the source red 7 leaves
    // 7.
    EXPECT_EQ(dst.At(0, 0)[2], 0xFF & 7);
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x000042); // BLACKNESS
    // Blackness ignores the source and zeroes the pixel.
    EXPECT_EQ(dst.At(1, 0)[2], 0);
}

TEST(BitBlt, OverlappingMoveWithinOneSurfaceReadsBeforeWriting) {
    Dib dib(4, 3);
    Dib expected(4, 3);
    // Shift everything one pixel right and one row down.
    BitBlt(dib.Dc(), 1, 1, 3, 2, dib.Dc(), 0, 0);
    // expected starts with the same pattern, and only the moved block takes its up-left
    // neighbour's values; row 0 and column 0 keep their own.
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            expected.Set(x, y, uint8_t(x - 1), uint8_t(y - 1), 7);
    // If the copy read a source pixel after overwriting it, the shifted values would be copied
    // again and the bytes would differ.
    EXPECT_EQ(dib.bytes, expected.bytes);
}

} // namespace
} // namespace vellora::platform
