// A decoded picture file: its pixels already in the program's 24-bit bottom-up layout, so an
// image can take the buffer over without another pass over the pixels.
#pragma once

#include "platform/PixelBuffer.h"

#include <cstdint>
#include <utility>

namespace vellora::platform {

class Picture {
public:
    Picture() = default;
    // pixels holds DibStride(width) x height bytes.
    Picture(int32_t width, int32_t height, PixelBuffer pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    Picture(Picture&& other) noexcept { *this = std::move(other); }
    Picture& operator=(Picture&& other) noexcept {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        return *this;
    }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Stride() const { return static_cast<int32_t>(DibStride(width_)); }
    bool IsEmpty() const { return !pixels_; }
    const uint8_t* Bits() const { return pixels_.data(); }
    uint8_t* Bits() { return pixels_.data(); }

    // Hands the buffer over; the picture is empty afterwards.
    PixelBuffer TakePixels() {
        width_ = 0;
        height_ = 0;
        return std::move(pixels_);
    }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    PixelBuffer pixels_;
};

} // namespace vellora::platform
