// The edge kernels: StampBrushMax (internal) and HighLightEdges.
#include "clip.h"
#include "colour.h"
#include "draw.h"
#include "pixel.h"
#include "rastrel.h"
#include "undo.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace rastrel {
namespace {

// StampBrushMax, one pixel: brush weight g = 255 writes the colour; else a non-zero g greater
// than the pixel's byte 1 makes each byte g x (colour byte) / 255, truncated; else it is kept.
inline bool StampWrites(uint8_t d1, uint8_t g) {
    return g == 255 || (g != 0 && d1 < g);
}

// The bytes a stamp of weight g writes.
inline Triple StampColour(Triple k, uint8_t g) {
    if (g == 255) return k;
    return {static_cast<uint8_t>(Div255(g * k.b0)), static_cast<uint8_t>(Div255(g * k.b1)),
            static_cast<uint8_t>(Div255(g * k.b2))};
}

// A source pixel is on an edge when its byte 0 is non-zero and one of its four neighbours has
// byte 0 equal to 0. (k, i) is never on the image's outermost rows or columns.
inline bool IsEdge(const uint8_t* bits, std::ptrdiff_t stride, int32_t k, int32_t i) {
    const uint8_t* p = bits + stride * i + 3 * static_cast<std::ptrdiff_t>(k);
    if (p[0] == 0) return false;
    return p[3] == 0 || p[-3] == 0 || p[stride] == 0 || p[-stride] == 0;
}

// One brush and colour, worked out once for many stamps: the weights (byte 0 of each brush
// pixel), each brush row's span of non-zero weights, and the bytes each weight writes. A zero
// weight never writes, so only the spans are visited.
class BrushStamp {
public:
    BrushStamp(const DibInfo& brush, int32_t colour)
        : width_(brush.Width), height_(brush.Height),
          weights_(static_cast<std::size_t>(brush.Width) * static_cast<std::size_t>(brush.Height)),
          first_(static_cast<std::size_t>(brush.Height)),
          end_(static_cast<std::size_t>(brush.Height)) {
        const Triple k = SplitColour(colour);
        for (int32_t g = 0; g < 256; ++g)
            written_[g] = StampColour(k, static_cast<uint8_t>(g));
        const std::ptrdiff_t stride = Stride(brush.Width);
        for (int32_t i = 0; i < height_; ++i) {
            const uint8_t* g = Row(brush.Bits, stride, i);
            uint8_t* w = &weights_[static_cast<std::size_t>(i) * static_cast<std::size_t>(width_)];
            int32_t first = width_, end = 0;
            for (int32_t j = 0; j < width_; ++j) {
                w[j] = g[3 * static_cast<std::ptrdiff_t>(j)];
                if (w[j] != 0) {
                    first = std::min(first, j);
                    end = j + 1;
                }
            }
            first_[static_cast<std::size_t>(i)] = first;
            end_[static_cast<std::size_t>(i)] = end;
        }
    }

    // The clipping of PastePicAlpha.
    void Stamp(const DibInfo& image, const DibPoint& position) const {
        const std::ptrdiff_t imageStride = Stride(image.Width);
        const ClipRange rows = Clip(position.Y, height_, image.Height);
        const ClipRange cols = Clip(position.X, width_, image.Width);
        for (int32_t i = rows.begin; i < rows.end; ++i) {
            const auto row = static_cast<std::size_t>(i);
            const int32_t begin = std::max(cols.begin, first_[row]);
            const int32_t end = std::min(cols.end, end_[row]);
            if (begin >= end) continue;
            uint8_t* d = Row(image.Bits, imageStride, position.Y + i) +
                         3 * (static_cast<std::ptrdiff_t>(position.X) + begin);
            const uint8_t* w = &weights_[row * static_cast<std::size_t>(width_)];
            for (int32_t j = begin; j < end; ++j, d += 3)
                if (StampWrites(d[1], w[j])) PutTriple(d, written_[w[j]]);
        }
    }

    // True when each weight writes a grey of itself (a white colour): on pixels that start
    // black a stamp then keeps per pixel the larger grey, and one byte per pixel tells it.
    bool WritesOwnGrey() const {
        for (int32_t g = 0; g < 256; ++g)
            if (written_[g].b0 != g || written_[g].b1 != g || written_[g].b2 != g) return false;
        return true;
    }

    // Stamp for a width x height plane of greys, one byte per pixel.
    void StampGrey(uint8_t* plane, int32_t width, int32_t height, const DibPoint& position) const {
        const ClipRange rows = Clip(position.Y, height_, height);
        const ClipRange cols = Clip(position.X, width_, width);
        for (int32_t i = rows.begin; i < rows.end; ++i) {
            const auto row = static_cast<std::size_t>(i);
            const int32_t begin = std::max(cols.begin, first_[row]);
            const int32_t end = std::min(cols.end, end_[row]);
            if (begin >= end) continue;
            uint8_t* p = plane + static_cast<std::ptrdiff_t>(position.Y + i) * width + position.X;
            const uint8_t* w = &weights_[row * static_cast<std::size_t>(width_)];
            for (int32_t j = begin; j < end; ++j)
                p[j] = std::max(p[j], w[j]);
        }
    }

private:
    int32_t width_, height_;
    std::vector<uint8_t> weights_;
    std::vector<int32_t> first_, end_; // per brush row; first >= end: all zero
    Triple written_[256];
};

// Calls stamp(position) for each edge pixel in row order; 1 right after the stamp that passes
// the limit, else 999.
template <class StampAt>
int32_t StampEdges(const DibInfo& source, const DibInfo& dest, const DibInfo& brush,
                   StampAt stamp) {
    constexpr int kStampLimit = 20000;
    const std::ptrdiff_t stride = Stride(dest.Width); // the source has the destination's size
    const int32_t halfW = brush.Width / 2;
    const int32_t halfH = brush.Height / 2;
    int stamps = 0;
    for (int32_t i = 1; i < dest.Height - 1; ++i) {
        for (int32_t k = 1; k < dest.Width - 1; ++k) {
            if (!IsEdge(source.Bits, stride, k, i)) continue;
            stamp(DibPoint{k - halfW, i - halfH});
            if (++stamps > kStampLimit) return 1;
        }
    }
    return 999;
}

// One stamp reading the brush as it writes: right also when the brush shares bytes with the
// image, where weights worked out beforehand could be stale.
void StampLive(const DibInfo& image, int32_t colour, const DibInfo& brush,
               const DibPoint& position) {
    const Triple k = SplitColour(colour);
    const std::ptrdiff_t imageStride = Stride(image.Width);
    const std::ptrdiff_t brushStride = Stride(brush.Width);
    const ClipRange rows = Clip(position.Y, brush.Height, image.Height);
    const ClipRange cols = Clip(position.X, brush.Width, image.Width);
    for (int32_t i = rows.begin; i < rows.end; ++i) {
        uint8_t* d = Row(image.Bits, imageStride, position.Y + i) +
                     3 * (static_cast<std::ptrdiff_t>(position.X) + cols.begin);
        const uint8_t* g =
            Row(brush.Bits, brushStride, i) + 3 * static_cast<std::ptrdiff_t>(cols.begin);
        for (int32_t j = cols.begin; j < cols.end; ++j, d += 3, g += 3) {
            const uint8_t w = g[0]; // read once: it may be a byte of the image
            if (StampWrites(d[1], w)) PutTriple(d, StampColour(k, w));
        }
    }
}

std::size_t ImageBytes(const DibInfo& image) {
    return static_cast<std::size_t>(Stride(image.Width)) * static_cast<std::size_t>(image.Height);
}

bool SharesBytes(const DibInfo& a, const DibInfo& b) {
    return Overlap(a.Bits, ImageBytes(a), b.Bits, ImageBytes(b));
}

} // namespace

// Stamps the brush into the image at the position, keeping per pixel the lighter of the two
// (with a white colour); the clipping of PastePicAlpha. Status 999.
int32_t StampBrushMax(const DibInfo& image, int32_t colour, const DibInfo& brush,
                      const DibPoint& position, int32_t saveUndo) {
    if (saveUndo != 0) SaveUndo(image, brush, position);
    if (IsEmptyImage(image) || IsEmptyImage(brush)) return 999;
    if (SharesBytes(image, brush))
        StampLive(image, colour, brush, position);
    else
        BrushStamp(brush, colour).Stamp(image, position);
    return 999;
}

} // namespace rastrel

using namespace rastrel;

extern "C" int32_t HighLightEdges(const DibInfo* source, const DibInfo* dest,
                                  const DibInfo* brush) {
    // The destination turns black and the edges are counted even when the brush paints nothing.
    if (IsEmptyImage(*dest)) return 999;
    // StampBrushMax's own test: an empty brush paints nothing.
    if (IsEmptyImage(*brush)) {
        FillColour(*dest, 0);
        return StampEdges(*source, *dest, *brush, [](const DibPoint&) {});
    }
    // A source or brush sharing the destination's bytes turns black with it before any reading.
    // The source is read at the destination's size.
    const std::size_t destBytes = ImageBytes(*dest);
    if (Overlap(source->Bits, destBytes, dest->Bits, destBytes) || SharesBytes(*dest, *brush)) {
        FillColour(*dest, 0);
        return StampEdges(*source, *dest, *brush,
                          [&](const DibPoint& at) { StampLive(*dest, 0xFFFFFF, *brush, at); });
    }
    const BrushStamp stamp(*brush, 0xFFFFFF);
    const int32_t w = dest->Width, h = dest->Height;
    std::unique_ptr<uint8_t[]> plane;
    if (stamp.WritesOwnGrey())
        plane.reset(new (std::nothrow)
                        uint8_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]());
    if (!plane) {
        FillColour(*dest, 0);
        return StampEdges(*source, *dest, *brush,
                          [&](const DibPoint& at) { stamp.Stamp(*dest, at); });
    }
    const int32_t status = StampEdges(*source, *dest, *brush, [&](const DibPoint& at) {
        stamp.StampGrey(plane.get(), w, h, at);
    });
    // Every pixel from its grey (black where nothing stamped); the padding stays.
    const std::ptrdiff_t stride = Stride(w);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = Row(dest->Bits, stride, y);
        const uint8_t* p = plane.get() + static_cast<std::ptrdiff_t>(y) * w;
        for (int32_t x = 0; x < w; ++x, d += 3)
            d[0] = d[1] = d[2] = p[x];
    }
    return status;
}
