// Photos stored sideways with an orientation tag, turned upright as every photo viewer shows
// them.
#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <span>

namespace vellora::platform::detail {

// The EXIF orientation (1 to 8) of a JPEG file's bytes; 1 when the file carries none or an
// unreadable one.
int JpegExifOrientation(std::span<const uint8_t> jpeg);

// The picture as an orientation of 1 shows it (2 to 8 mirror and turn it); the stored picture's
// buffer is given up as soon as the upright one is made. Throws PictureError when the memory for
// the upright copy is not there.
Picture OrientPicture(Picture stored, int orientation);

} // namespace vellora::platform::detail
