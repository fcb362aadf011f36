#include "platform/PictureDecoders.h"
#include "platform/PictureLoader.h"
#include "platform/PictureOrientation.h"

#include <turbojpeg.h>

#include <memory>
#include <string>

namespace vellora::platform::detail {
namespace {

struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Camera files often carry a few stray bytes between markers; the picture still decodes
// whole, so that warning alone does not refuse the file.
bool IsHarmlessWarning(const std::string& message) {
    return message.find("extraneous bytes before marker") != std::string::npos;
}

} // namespace

bool LooksLikeJpeg(std::span<const uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::optional<Picture> DecodeJpeg(std::span<const uint8_t> data) {
    std::unique_ptr<void, TjDestroy> handle(tjInitDecompress());
    if (!handle) throw PictureError(tjGetErrorStr2(nullptr));
    const auto* bytes = data.data();
    const auto size = static_cast<unsigned long>(data.size());

    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(handle.get(), bytes, size, &width, &height, &subsampling,
                            &colourSpace) != 0)
        throw PictureError(tjGetErrorStr2(handle.get()));
    if (width <= 0 || height <= 0)
        throw PictureError(
            "The JPEG data ends before the picture's size (the file may be cut short).");
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) return std::nullopt;

    PixelBuffer pixels = AllocatePicture(width, height);
    // Straight into the image layout: B, G, R, bottom row first, rows padded to 4 bytes.
    if (tjDecompress2(handle.get(), bytes, size, pixels.data(), width,
                      static_cast<int>(DibStride(width)), height, TJPF_BGR, TJFLAG_BOTTOMUP) != 0) {
        const std::string message = tjGetErrorStr2(handle.get());
        if (tjGetErrorCode(handle.get()) != TJERR_WARNING || !IsHarmlessWarning(message))
            throw PictureError(message);
    }
    return OrientPicture(Picture(width, height, std::move(pixels)), JpegExifOrientation(data));
}

} // namespace vellora::platform::detail
