#include "platform/PictureDecoders.h"
#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace vellora::platform::detail {

Picture DecodeWithQt(std::span<const uint8_t> data) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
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
    image.convertTo(QImage::Format_BGR888);
    if (image.isNull()) throw PictureError("Not enough memory to convert the picture.");

    PixelBuffer pixels = AllocatePicture(image.width(), image.height());
    // Qt pads rows to 4 bytes as the image layout does; only the row order differs.
    const auto stride = static_cast<std::size_t>(DibStride(image.width()));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(image.height() - 1 - y) * stride,
                    image.constScanLine(y), rowBytes);
    return Picture(image.width(), image.height(), std::move(pixels));
}

} // namespace vellora::platform::detail
