// Scaling a picture straight from the image layout gives the bytes of scaling its 32-bit image.
#include "platform/SmoothScale.h"
#include "platform/PixelBuffer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vellora::platform {
namespace {

struct Case {
    int width, height, targetWidth, targetHeight;
};

TEST(SmoothScale, FromTheImageLayoutAsFromItsImage) {
    const Case cases[] = {
        {4000 / 8, 5657 / 8, 2481 / 8, 3508 / 8}, // a page shrunk for 300 dpi
        {301, 199, 100, 67},                      // uneven steps, a padded row
        {97, 61, 97, 61},                         // the same size
        {10, 7, 33, 25},                          // grown
        {1, 1, 3, 2},
        {5, 1, 2, 1},
    };
    for (const Case& c : cases) {
        const int64_t stride = DibStride(c.width);
        std::vector<uint8_t> dib(static_cast<std::size_t>(stride * c.height));
        QImage image(c.width, c.height, QImage::Format_RGB32);
        uint32_t seed = 12345;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                const uint8_t b = seed >> 8, g = seed >> 16, r = seed >> 24;
                uint8_t* p = dib.data() + DibPixelOffset(x, y, c.width, c.height);
                p[0] = b;
                p[1] = g;
                p[2] = r;
                image.setPixel(x, y, qRgb(r, g, b));
            }
        const QSize size(c.targetWidth, c.targetHeight);
        const QImage expected = SmoothScaled(image, size);
        const QImage actual = SmoothScaledDib(dib.data(), c.width, c.height, size);
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(actual == expected)
            << c.width << " x " << c.height << " to " << size.width() << " x " << size.height();
    }
    EXPECT_TRUE(SmoothScaledDib(nullptr, 4, 4, QSize(2, 2)).isNull());
}

// Printed pages and PDFs carry these bytes: a faster scaler must give the same ones. The sums
// are of pictures the scaler made before it was vectorised.
TEST(SmoothScale, KeepsItsBytes) {
    struct Pinned {
        Case size;
        uint64_t sum;
    };
    const Pinned cases[] = {
        {{1600, 2263, 993, 1404}, 17576918701531923210u},
        {{301, 199, 100, 67}, 3911727807382586633u},
        {{64, 48, 64, 48}, 9115279833918435671u},
        {{10, 7, 33, 25}, 5214201216619382353u},
        {{3, 1, 1, 1}, 14499501719935428945u},
        {{640, 480, 71, 53}, 4620791669879571346u}, // ten source pixels to a target pixel
    };
    for (const Pinned& c : cases) {
        const Case& s = c.size;
        std::vector<uint8_t> dib(static_cast<std::size_t>(DibStride(s.width) * s.height));
        uint32_t seed = 777;
        for (uint8_t& byte : dib) {
            seed = seed * 1664525u + 1013904223u;
            // Smooth runs with noise, as photos have, and the extremes 0 and 255.
            byte = static_cast<uint8_t>((seed >> 28) == 0   ? 255
                                        : (seed >> 28) == 1 ? 0
                                                            : seed >> 24);
        }
        const QImage scaled =
            SmoothScaledDib(dib.data(), s.width, s.height, QSize(s.targetWidth, s.targetHeight));
        ASSERT_FALSE(scaled.isNull());
        uint64_t sum = 1469598103934665603u; // FNV-1a over the pixels
        for (int y = 0; y < scaled.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
            for (int x = 0; x < scaled.width(); ++x)
                sum = (sum ^ row[x]) * 1099511628211u;
        }
        EXPECT_EQ(sum, c.sum) << s.width << " x " << s.height << " to " << s.targetWidth << " x "
                              << s.targetHeight;
    }
}

} // namespace
} // namespace vellora::platform
