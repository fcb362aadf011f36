// Picture files into Picture objects: JPEG through TurboJPEG straight into the 24-bit bottom-up
// layout, anything else (BMP, PNG, ...) through Qt's image reader. The format is told by the
// file's content, not its name.
#pragma once

#include "platform/Picture.h"

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>

namespace vellora::platform {

// A file that cannot be read or decoded; what() says why, in the decoder's own words where it
// has any.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pictures with more pixels than this are refused before decoding.
inline constexpr int64_t MaxPicturePixels = 200'000'000;
// Files are read whole before decoding; even an uncompressed picture at the pixel bound is
// smaller than this.
inline constexpr int64_t MaxPictureFileBytes = int64_t{1} << 30;

// Throws PictureError; never returns an empty picture.
Picture LoadPicture(const QString& path);
// The same for a file's bytes already read.
Picture DecodePicture(std::span<const uint8_t> data);

} // namespace vellora::platform
