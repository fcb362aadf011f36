#include "platform/DeviceContext.h"
#include "platform/PixelBuffer.h"

#include <QImage>

#include <gtest/gtest.h>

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
    BitBlt(DeviceContext(image), 0, 0, 3, 2, dib.Dc(), 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), qRgb(7, y, x)) << x << "," << y;

    Dib back(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            back.Set(x, y, 0, 0, 0);
    BitBlt(back.Dc(), 0, 0, 3, 2, DeviceContext(image), 0, 0);
    EXPECT_EQ(back.bytes, dib.bytes); // padding untouched, pixels restored
}

TEST(BitBlt, ClipsToBothSurfaces) {
    Dib src(4, 4);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Source (1,1)..(3,3) into (-1,-1): only image (0..1, 0..1) receives source (2..3, 2..3).
    BitBlt(DeviceContext(image), -1, -1, 10, 10, src.Dc(), 1, 1);
    EXPECT_EQ(image.pixel(0, 0), qRgb(7, 2, 2));
    EXPECT_EQ(image.pixel(1, 1), qRgb(7, 3, 3));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
    // Wholly outside, or from outside the source: nothing happens.
    BitBlt(DeviceContext(image), 5, 5, 2, 2, src.Dc(), 0, 0);
    BitBlt(DeviceContext(image), 0, 0, 2, 2, src.Dc(), 4, 0);
    BitBlt(DeviceContext(image), 0, 0, 2, 2, DeviceContext(), 0, 0);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

TEST(BitBlt, RasterOperationsCombineSourceAndDestination) {
    Dib src(2, 1);
    Dib dst(2, 1);
    dst.Set(0, 0, 0xF0, 0x0F, 0xFF);
    const std::vector<uint8_t> before = dst.bytes;
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x660046); // SRCINVERT
    EXPECT_EQ(dst.At(0, 0)[0], 0xF0 ^ 0);
    EXPECT_EQ(dst.At(1, 0)[0], 1 ^ 1);
    EXPECT_EQ(dst.At(0, 0)[2], 0xFF ^ 7);
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x660046);
    EXPECT_EQ(dst.bytes, before);
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x8800C6); // SRCAND
    EXPECT_EQ(dst.At(0, 0)[2], 0xFF & 7);
    BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 0x000042); // BLACKNESS
    EXPECT_EQ(dst.At(1, 0)[2], 0);
}

TEST(BitBlt, OverlappingMoveWithinOneSurfaceReadsBeforeWriting) {
    Dib dib(4, 3);
    Dib expected(4, 3);
    // Shift everything one pixel right and one row down.
    BitBlt(dib.Dc(), 1, 1, 3, 2, dib.Dc(), 0, 0);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            expected.Set(x, y, uint8_t(x - 1), uint8_t(y - 1), 7);
    EXPECT_EQ(dib.bytes, expected.bytes);
}

} // namespace
} // namespace vellora::platform
