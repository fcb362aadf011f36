// A surface that block transfers read and write: either the backing image of a drawing surface
// or an image buffer in the program's 24-bit bottom-up layout. A device context does not own
// its pixels; it must not outlive the surface it was taken from.
#pragma once

#include <cstdint>

class QImage;

namespace vellora::platform {

class DeviceContext {
public:
    DeviceContext() = default; // the null device context: transfers to or from it do nothing

    // A backing image. Formats other than 32-bit RGB and 24-bit BGR are converted to 32-bit
    // RGB in place first, as drawing into the image would.
    explicit DeviceContext(QImage& image);
    // A 24-bit buffer whose row 0 is the picture's bottom row.
    static DeviceContext Dib(uint8_t* bits, int32_t width, int32_t height);

    bool IsNull() const { return image_ == nullptr && bits_ == nullptr; }
    int32_t Width() const;
    int32_t Height() const;

    QImage* Image() const { return image_; }
    uint8_t* DibBits() const { return bits_; }

private:
    QImage* image_ = nullptr;
    uint8_t* bits_ = nullptr;
    int32_t width_ = 0; // of the buffer; an image's size is read when used
    int32_t height_ = 0;
};

// Copies w x h pixels from (sx, sy) of src to (dx, dy) of dst, both counted from the top-left
// of their surface, clipped to both. rop is a raster operation of source and destination
// (0xCC0020 a plain copy, 0x660046 exclusive or, ...); the brush counts as black.
void BitBlt(DeviceContext dst, int32_t dx, int32_t dy, int32_t w, int32_t h, DeviceContext src,
            int32_t sx, int32_t sy, int32_t rop = 0xCC0020);

} // namespace vellora::platform
