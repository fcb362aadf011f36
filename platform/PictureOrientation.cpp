/*
 * Reads the orientation tag of a JPEG file and redraws a decoded picture upright.
 * JpegExifOrientation walks the JPEG segments to the APP1 EXIF block and hands its TIFF part to
 * OrientationInExif. That function reads the first directory, with every read guarded by
 * TiffReader's bounds check. Any malformed or missing data gives 1, the value that leaves a
 * picture as stored. OrientPicture takes the value and copies each pixel into a new bottom-up
 * buffer.
 */
#include "platform/PictureOrientation.h"

#include "platform/PictureDecoders.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vellora::platform::detail {
namespace {

// Bounds-checked reads of the TIFF structure inside an EXIF block.
class TiffReader {
public:
    TiffReader(std::span<const uint8_t> bytes, bool bigEndian)
        : bytes_(bytes), bigEndian_(bigEndian) {}

    // Written as a subtraction so that offset plus length cannot overflow. U16 and U32 check
    // nothing themselves, so callers call this first.
    bool Has(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    uint16_t U16(std::size_t at) const {
        const uint16_t a = bytes_[at], b = bytes_[at + 1];
        // Bytes 0x12, 0x34 read as 0x1234 in big-endian ('MM') order and as 0x3412 in
        // little-endian ('II') order.
        return bigEndian_ ? uint16_t(a << 8 | b) : uint16_t(b << 8 | a);
    }
    uint32_t U32(std::size_t at) const {
        const uint32_t hi = U16(at), lo = U16(at + 2);
        return bigEndian_ ? (hi << 16 | lo) : (lo << 16 | hi);
    }

private:
    std::span<const uint8_t> bytes_;
    bool bigEndian_;
};

int OrientationInExif(std::span<const uint8_t> tiff) {
    // The 8-byte header (byte order, 42, first directory offset) is read before any bounds check,
    // so a shorter block is refused here.
    if (tiff.size() < 8) return 1;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I'))
        return 1;
    const TiffReader r(tiff, bigEndian);
    if (r.U16(2) != 42) return 1;
    const std::size_t ifd = r.U32(4);
    if (!r.Has(ifd, 2)) return 1;
    const int entries = r.U16(ifd);
    for (int i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        // Entries are 12 bytes each and follow the 2-byte count. A count that runs past the block
        // ends the search with 1 rather than reading beyond it.
        if (!r.Has(entry, 12)) return 1;
        if (r.U16(entry) != 0x0112) continue;
        // A SHORT, one of it, stored in the entry itself.
        if (r.U16(entry + 2) != 3 || r.U32(entry + 4) != 1) return 1;
        const int value = r.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

} // namespace

int JpegExifOrientation(std::span<const uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return 1;
    std::size_t at = 2;
    // Segments up to the scan; the EXIF block is an APP1 segment near the start.
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return 1;
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1; // scan or end: no tag before it
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // The length counts its own two bytes but not the marker. For example, a length of 16 at
        // offset 2 needs the file to reach byte 20.
        if (length < 2 || length > jpeg.size() - at - 2) return 1;
        const std::span<const uint8_t> body = jpeg.subspan(at + 4, length - 2);
        static constexpr uint8_t ExifId[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), ExifId, 6) == 0)
            return OrientationInExif(body.subspan(6));
        at += 2 + length;
    }
    return 1;
}

Picture OrientPicture(Picture stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.IsEmpty()) return stored;
    const int64_t w = stored.Width(), h = stored.Height();
    const bool turned = orientation >= 5; // width and height trade places
    const int64_t ow = turned ? h : w, oh = turned ? w : h;
    PixelBuffer pixels = AllocatePicture(ow, oh);
    const int64_t inStride = DibStride(w), outStride = DibStride(ow);
    const uint8_t* in = stored.Bits();
    uint8_t* out = pixels.data();
    // For each upright pixel (x, y), counted from the top left, the stored pixel it shows.
    for (int64_t y = 0; y < oh; ++y) {
        // Rows are stored bottom-up, so upright row y lands at output row oh-1-y, and stored row
        // sy is read from row h-1-sy.
        uint8_t* row = out + (oh - 1 - y) * outStride;
        for (int64_t x = 0; x < ow; ++x) {
            int64_t sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y, sy = x;
                break;
            case 6:
                // For example, a 4 x 3 stored picture comes out 3 x 4. Upright (0, 0) takes stored
                // (0, 2), which is the stored bottom-left pixel.
                sx = y, sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y, sy = x;
                break;
            default:
                break;
            }
            std::memcpy(row + 3 * x, in + (h - 1 - sy) * inStride + 3 * sx, 3);
        }
    }
    stored = Picture();
    return Picture(static_cast<int32_t>(ow), static_cast<int32_t>(oh), std::move(pixels));
}

} // namespace vellora::platform::detail
