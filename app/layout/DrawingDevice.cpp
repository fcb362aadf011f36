#include "app/layout/DrawingDevice.h"

#include "platform/DeviceContext.h"

#include <cmath>

namespace vellora::layout {

QImage ToImage(const DibPicture& picture) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDotsPerMeterX(static_cast<int>(std::lround(1440.0 / picture.twipsPerPixelX / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(1440.0 / picture.twipsPerPixelY / 0.0254)));
    // Every pixel is written: the image needs no clearing first.
    platform::BitBlt(platform::DeviceContext(image), 0, 0, picture.width, picture.height,
                     platform::DeviceContext::Dib(const_cast<uint8_t*>(picture.pixels.data()),
                                                  picture.width, picture.height),
                     0, 0);
    return image;
}

void DrawingDevice::PaintDib(DibPicture picture, double x, double y, double width, double height) {
    PaintPicture(ToImage(picture), x, y, width, height);
}

} // namespace vellora::layout
