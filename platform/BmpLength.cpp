#include "platform/PictureDecoders.h"
#include "platform/PictureLoader.h"

#include <algorithm>
#include <cstdlib>

namespace vellora::platform::detail {
namespace {

uint32_t U16(std::span<const uint8_t> d, std::size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8;
}
uint32_t U32(std::span<const uint8_t> d, std::size_t at) {
    return U16(d, at) | U16(d, at + 2) << 16;
}

} // namespace

bool LooksLikeBmp(std::span<const uint8_t> data) {
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

void CheckBmpLength(std::span<const uint8_t> data) {
    // Too short for its headers: the decoder itself refuses it.
    if (data.size() < 18) return;
    const uint32_t headerSize = U32(data, 14);
    if (headerSize != 12 && headerSize < 40) return;
    if (data.size() < 14 + std::size_t(std::min<uint32_t>(headerSize, 64)))
        throw PictureError("The file is cut off.");

    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, colours = 0;
    if (headerSize == 12) {
        width = U16(data, 18);
        height = U16(data, 20);
        bits = U16(data, 24);
    } else {
        width = int32_t(U32(data, 18));
        height = std::llabs(int64_t(int32_t(U32(data, 22)))); // negative: rows top-down
        bits = U16(data, 28);
        compression = U32(data, 30);
        colours = U32(data, 46);
    }
    // Compressed pixel data (RLE, embedded JPEG or PNG) has no length the header fixes.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed || width <= 0 || height <= 0) return;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
    CheckPictureSize(width, height);

    // Where the pixels start: the header's offset, but never inside the headers and palette.
    int64_t start = 14 + int64_t(headerSize);
    if (headerSize == 40 && compression == 3) start += 12; // the colour masks
    if (headerSize == 40 && compression == 6) start += 16;
    if (bits <= 8) {
        const int64_t entries = colours > 0 && colours < (1u << bits) ? colours : (1 << bits);
        start += entries * (headerSize == 12 ? 3 : 4);
    }
    start = std::max<int64_t>(start, U32(data, 10));
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (int64_t(data.size()) < start + stride * height) throw PictureError("The file is cut off.");
}

} // namespace vellora::platform::detail
