// Smooth picture scaling on the calling thread alone: Qt's own smooth scaling hands its work to
// worker threads and waits for them, and waits for ever when a worker cannot be started (as
// happens when address space runs short).
#pragma once

#include <QImage>
#include <QSize>

namespace vellora::platform {

// The picture at size as Format_RGB32: each target pixel the average of the source area it covers
// when shrinking, interpolated between the nearest source pixels when growing. Transparent
// pixels are laid on white. A null image when the memory is not there or a size is empty.
QImage SmoothScaled(const QImage& source, QSize size);

} // namespace vellora::platform
