// The decoders behind LoadPicture; each throws PictureError with the decoder's own message.
#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vellora::platform::detail {

bool LooksLikeJpeg(std::span<const uint8_t> data);
// Nothing for JPEG colour spaces TurboJPEG cannot turn into B, G, R (CMYK, YCCK).
std::optional<Picture> DecodeJpeg(std::span<const uint8_t> data);
// Everything Qt's image reader knows; transparent pictures are laid on white and pictures with
// an orientation tag are turned upright.
Picture DecodeWithQt(std::span<const uint8_t> data);

bool LooksLikeBmp(std::span<const uint8_t> data);
// Refuses an uncompressed BMP whose pixel data is shorter than its header says ("The file is
// cut off."), before anything is allocated for it: the decoder would hand out rows it never
// wrote.
void CheckBmpLength(std::span<const uint8_t> data);

// Refuses empty sizes and sizes beyond MaxPicturePixels.
void CheckPictureSize(int64_t width, int64_t height);
// A buffer for a picture of that size whose every pixel the decoder writes (the row padding
// is zero); refuses what CheckPictureSize refuses and what
// cannot be allocated.
PixelBuffer AllocatePicture(int64_t width, int64_t height);

} // namespace vellora::platform::detail
