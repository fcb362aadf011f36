/*
 * Turns a bottom-up 24-bit picture into a 32-bit QImage at the picture's screen resolution, and
 * lets PaintDib hand that image to PaintPicture. The image's pixels live in a heap PixelBuffer
 * that the image owns through its cleanup function. The buffer is freed when the image's data is
 * released.
 */
#include "app/layout/DrawingDevice.h"

#include "platform/DeviceContext.h"

#include <cmath>

namespace vellora::layout {

QImage ToImage(const DibPicture& picture) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return {};
    // A recycled block: a page-sized image freshly mapped costs a page fault per 4 KiB.
    const auto bytes = std::size_t{4} * static_cast<std::size_t>(picture.width) *
                       static_cast<std::size_t>(picture.height);
    // The buffer is made on the heap because the image's cleanup function deletes it. A buffer
    // that tests false means no memory, and an empty image is returned.
    auto* block = new platform::PixelBuffer(platform::PixelBuffer::AllocateForOverwrite(bytes));
    if (!*block) {
        delete block;
        return {};
    }
    QImage image(
        block->data(), picture.width, picture.height, qsizetype{4} * picture.width,
        QImage::Format_RGB32, [](void* info) { delete static_cast<platform::PixelBuffer*>(info); },
        block);
    if (image.isNull()) {
        delete block;
        return image;
    }
    // 1440 twips make an inch and an inch is 0.0254 m. At 15 twips a pixel that is 96 dots an
    // inch, or 1440 / 15 / 0.0254, about 3780 dots a metre.
    image.setDotsPerMeterX(static_cast<int>(std::lround(1440.0 / picture.twipsPerPixelX / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(1440.0 / picture.twipsPerPixelY / 0.0254)));
    // Every pixel is written: the image needs no clearing first.
    platform::BitBlt(platform::DeviceContext(image), 0, 0, picture.width, picture.height,
                     platform::DeviceContext::Dib(const_cast<uint8_t*>(picture.pixels.data()),
                                                  picture.width, picture.height),
                     0, 0);
    return image;
}

// The picture comes by value, so the caller's buffer can be moved in. This default converts the
// picture and paints it during the call.
void DrawingDevice::PaintDib(DibPicture picture, double x, double y, double width, double height) {
    PaintPicture(ToImage(picture), x, y, width, height);
}

} // namespace vellora::layout
