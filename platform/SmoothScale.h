// Smooth picture scaling on the calling thread alone: Qt's own smooth scaling hands its work to
// worker threads and waits for them, and waits for ever when a worker cannot be started (as
// happens when address space runs short).
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

namespace vellora::platform {

// The picture at size as Format_RGB32: each target pixel the average of the source area it covers
// when shrinking, interpolated between the nearest source pixels when growing. Transparent
// pixels are laid on white. A null image when the memory is not there or a size is empty.
QImage SmoothScaled(const QImage& source, QSize size);

// SmoothScaled of a picture in the image layout (B, G, R bytes, rows of DibStride(width) bytes,
// the bottom row first): the same result as for the same pixels in a Format_RGB32 image,
// without making that image first.
QImage SmoothScaledDib(const uint8_t* bits, int width, int height, QSize size);

} // namespace vellora::platform
