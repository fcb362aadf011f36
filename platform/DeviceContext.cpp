#include "platform/DeviceContext.h"

#include "platform/PixelBuffer.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vellora::platform {
namespace {

constexpr int32_t SrcCopy = 0xCC0020;

bool IsRgb32(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// One row of a surface seen as B, G, R triples or as 0xAARRGGBB words.
struct Row {
    uint8_t* bytes = nullptr; // 3 bytes a pixel, B, G, R
    uint32_t* words = nullptr;
};

Row RowOf(const DeviceContext& dc, int32_t y) {
    if (QImage* image = dc.Image()) {
        if (IsRgb32(image->format()))
            return {nullptr, reinterpret_cast<uint32_t*>(image->scanLine(y))};
        return {image->scanLine(y), nullptr}; // BGR888
    }
    return {dc.DibBits() + (dc.Height() - 1 - y) * DibStride(dc.Width()), nullptr};
}

void Read(const Row& row, int32_t x, uint8_t bgr[3]) {
    if (row.words) {
        const uint32_t v = row.words[x];
        bgr[0] = static_cast<uint8_t>(v);
        bgr[1] = static_cast<uint8_t>(v >> 8);
        bgr[2] = static_cast<uint8_t>(v >> 16);
    } else {
        std::memcpy(bgr, row.bytes + 3 * x, 3);
    }
}

void Write(const Row& row, int32_t x, const uint8_t bgr[3]) {
    if (row.words)
        row.words[x] = 0xFF000000u | uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
    else
        std::memcpy(row.bytes + 3 * x, bgr, 3);
}

// A plain copy of n pixels between rows of different surfaces, a row at a time: the per-pixel
// path's bytes, without its per-pixel choice of layout.
void CopySpan(const Row& to, int64_t dx, const Row& from, int64_t sx, int64_t n) {
    if (from.words && to.words) {
        const uint32_t* s = from.words + sx;
        uint32_t* d = to.words + dx;
        for (int64_t i = 0; i < n; ++i)
            d[i] = 0xFF000000u | s[i];
    } else if (from.words) {
        const uint32_t* s = from.words + sx;
        uint8_t* d = to.bytes + 3 * dx;
        int64_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four pixels into three whole words.
            for (; i + 4 <= n; i += 4) {
                const uint32_t w[3] = {(s[i] & 0xFFFFFFu) | s[i + 1] << 24,
                                       (s[i + 1] >> 8 & 0xFFFFu) | s[i + 2] << 16,
                                       (s[i + 2] >> 16 & 0xFFu) | s[i + 3] << 8};
                std::memcpy(d + 3 * i, w, sizeof w);
            }
        }
        for (; i < n; ++i) {
            const uint32_t v = s[i];
            d[3 * i] = static_cast<uint8_t>(v);
            d[3 * i + 1] = static_cast<uint8_t>(v >> 8);
            d[3 * i + 2] = static_cast<uint8_t>(v >> 16);
        }
    } else if (to.words) {
        const uint8_t* s = from.bytes + 3 * sx;
        uint32_t* d = to.words + dx;
        int64_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four pixels from three whole words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
            for (; i + 4 <= n; i += 4) {
                uint32_t w[3];
                std::memcpy(w, s + 3 * i, sizeof w);
                d[i] = 0xFF000000u | w[0];
                d[i + 1] = 0xFF000000u | w[0] >> 24 | w[1] << 8;
                d[i + 2] = 0xFF000000u | w[1] >> 16 | w[2] << 16;
                d[i + 3] = 0xFF000000u | w[2] >> 8;
            }
        }
        for (; i < n; ++i)
            d[i] =
                0xFF000000u | uint32_t{s[3 * i + 2]} << 16 | uint32_t{s[3 * i + 1]} << 8 | s[3 * i];
    } else {
        std::memcpy(to.bytes + 3 * dx, from.bytes + 3 * sx, static_cast<std::size_t>(3 * n));
    }
}

// A raster operation of source and destination, the brush taken as black: bit (2s + d) of the
// operation's index byte is the result for source bit s and destination bit d.
uint8_t ApplyRop(uint8_t index, uint8_t s, uint8_t d) {
    auto mask = [&](int bit) -> uint8_t { return (index >> bit) & 1 ? 0xFF : 0x00; };
    return static_cast<uint8_t>((~s & ~d & mask(0)) | (~s & d & mask(1)) | (s & ~d & mask(2)) |
                                (s & d & mask(3)));
}

} // namespace

DeviceContext::DeviceContext(QImage& image) {
    if (image.isNull()) return;
    if (!IsRgb32(image.format()) && image.format() != QImage::Format_BGR888)
        image.convertTo(QImage::Format_RGB32);
    image_ = &image;
}

int32_t DeviceContext::Width() const {
    return image_ ? image_->width() : width_;
}
int32_t DeviceContext::Height() const {
    return image_ ? image_->height() : height_;
}

DeviceContext DeviceContext::Dib(uint8_t* bits, int32_t width, int32_t height) {
    DeviceContext dc;
    if (!bits || width <= 0 || height <= 0) return dc;
    dc.bits_ = bits;
    dc.width_ = width;
    dc.height_ = height;
    return dc;
}

void BitBlt(DeviceContext dst, int32_t dx, int32_t dy, int32_t w, int32_t h, DeviceContext src,
            int32_t sx, int32_t sy, int32_t rop) {
    if (dst.IsNull() || src.IsNull() || w <= 0 || h <= 0) return;
    for (QImage* image : {dst.Image(), src.Image()})
        if (image && !IsRgb32(image->format()) && image->format() != QImage::Format_BGR888)
            image->convertTo(QImage::Format_RGB32);
    // Clip to both surfaces in 64 bits, so no position can overflow.
    int64_t x0 = 0, y0 = 0, x1 = w, y1 = h;
    x0 = std::max({x0, -int64_t{dx}, -int64_t{sx}});
    y0 = std::max({y0, -int64_t{dy}, -int64_t{sy}});
    x1 = std::min({x1, int64_t{dst.Width()} - dx, int64_t{src.Width()} - sx});
    y1 = std::min({y1, int64_t{dst.Height()} - dy, int64_t{src.Height()} - sy});
    if (x0 >= x1 || y0 >= y1) return;

    if (QImage* image = dst.Image()) image->bits(); // detach a shared image before writing
    const bool copy = rop == SrcCopy;
    const uint8_t index = static_cast<uint8_t>(rop >> 16);
    const bool sameSurface = dst.Image() == src.Image() && dst.DibBits() == src.DibBits();
    // Walk rows so that an overlapping transfer within one surface reads before it writes.
    const bool upward = sameSurface && dy > sy;
    if (copy && !sameSurface) {
        for (int64_t y = y0; y < y1; ++y)
            CopySpan(RowOf(dst, static_cast<int32_t>(dy + y)), dx + x0,
                     RowOf(src, static_cast<int32_t>(sy + y)), sx + x0, x1 - x0);
        return;
    }
    for (int64_t i = 0; i < y1 - y0; ++i) {
        const int64_t y = upward ? y1 - 1 - i : y0 + i;
        const Row from = RowOf(src, static_cast<int32_t>(sy + y));
        const Row to = RowOf(dst, static_cast<int32_t>(dy + y));
        const bool leftward = sameSurface && dy == sy && dx > sx;
        for (int64_t j = 0; j < x1 - x0; ++j) {
            const int64_t x = leftward ? x1 - 1 - j : x0 + j;
            uint8_t s[3];
            Read(from, static_cast<int32_t>(sx + x), s);
            if (!copy) {
                uint8_t d[3];
                Read(to, static_cast<int32_t>(dx + x), d);
                for (int c = 0; c < 3; ++c)
                    s[c] = ApplyRop(index, s[c], d[c]);
            }
            Write(to, static_cast<int32_t>(dx + x), s);
        }
    }
}

} // namespace vellora::platform
