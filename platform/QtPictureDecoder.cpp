#include "platform/PictureDecoders.h"
#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace vellora::platform::detail {
namespace {

// c over white with alpha a: c x a / 255 + 255 x (255 - a) / 255, rounded.
uint8_t OnWhite(int c, int a) {
    return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// Rows go bottom-up into the image layout, pixels as B, G, R, transparent ones laid on white.
// Converted a row at a time: a whole-picture conversion would hold a third full-size copy, and
// Qt spreads it over worker threads that may not start when memory is short.
Picture TakeRows(QImage image) {
    const int w = image.width(), h = image.height();
    PixelBuffer pixels = AllocatePicture(w, h);
    const auto stride = static_cast<std::size_t>(DibStride(w));
    const QImage::Format format = image.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    QImage row;
    for (int y = 0; y < h; ++y) {
        uint8_t* out = pixels.data() + static_cast<std::size_t>(h - 1 - y) * stride;
        if (format == QImage::Format_BGR888) {
            std::memcpy(out, image.constScanLine(y), static_cast<std::size_t>(w) * 3);
            continue;
        }
        const QRgb* in = nullptr;
        if (direct) {
            in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        } else {
            row = image.copy(0, y, w, 1).convertToFormat(QImage::Format_ARGB32);
            if (row.isNull()) throw PictureError("Not enough memory to convert the picture.");
            in = reinterpret_cast<const QRgb*>(row.constScanLine(0));
        }
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            if (format == QImage::Format_RGB32) {
                out[3 * x] = uint8_t(qBlue(p)), out[3 * x + 1] = uint8_t(qGreen(p));
                out[3 * x + 2] = uint8_t(qRed(p));
            } else if (format == QImage::Format_ARGB32_Premultiplied) {
                const int white = 255 - qAlpha(p); // premultiplied: c + 255 x (1 - a)
                out[3 * x] = uint8_t(std::min(255, qBlue(p) + white));
                out[3 * x + 1] = uint8_t(std::min(255, qGreen(p) + white));
                out[3 * x + 2] = uint8_t(std::min(255, qRed(p) + white));
            } else {
                const int a = qAlpha(p);
                out[3 * x] = OnWhite(qBlue(p), a);
                out[3 * x + 1] = OnWhite(qGreen(p), a);
                out[3 * x + 2] = OnWhite(qRed(p), a);
            }
        }
    }
    return Picture(w, h, std::move(pixels));
}

} // namespace

Picture DecodeWithQt(std::span<const uint8_t> data) {
    if (LooksLikeBmp(data)) CheckBmpLength(data);
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // Qt refuses pictures over 128 MB by default; allow what our own bound allows at 32 bits
    // a pixel.
    reader.setAllocationLimit(static_cast<int>(MaxPicturePixels * 4 / (1024 * 1024) + 1));

    const QSize announced = reader.size();
    if (announced.isValid()) CheckPictureSize(announced.width(), announced.height());

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        const QString why = reader.errorString();
        throw PictureError(why.isEmpty() ? "The picture cannot be decoded." : why.toStdString());
    }
    CheckPictureSize(image.width(), image.height());
    return TakeRows(std::move(image));
}

} // namespace vellora::platform::detail
