// The edge kernels: StampBrushMax (internal) and HighLightEdges.
#include "clip.h"
#include "colour.h"
#include "draw.h"
#include "pixel.h"
#include "rastrel.h"
#include "undo.h"

#include <cstddef>

namespace rastrel {
namespace {

// StampBrushMax, one pixel: brush weight g = 255 writes the colour; else a non-zero g greater
// than the pixel's byte 1 makes each byte g x (colour byte) / 255, truncated; else it is kept.
inline void StampPixel(uint8_t* d, Triple k, uint8_t g) {
    if (g == 255) {
        PutTriple(d, k);
    } else if (g != 0 && d[1] < g) {
        d[0] = static_cast<uint8_t>(Div255(g * k.b0));
        d[1] = static_cast<uint8_t>(Div255(g * k.b1));
        d[2] = static_cast<uint8_t>(Div255(g * k.b2));
    }
}

// A source pixel is on an edge when its byte 0 is non-zero and one of its four neighbours has
// byte 0 equal to 0. (k, i) is never on the image's outermost rows or columns.
inline bool IsEdge(const uint8_t* bits, std::ptrdiff_t stride, int32_t k, int32_t i) {
    const uint8_t* p = bits + stride * i + 3 * static_cast<std::ptrdiff_t>(k);
    if (p[0] == 0) return false;
    return p[3] == 0 || p[-3] == 0 || p[stride] == 0 || p[-stride] == 0;
}

} // namespace

// Stamps the brush into the image at the position, keeping per pixel the lighter of the two
// (with a white colour); the clipping of PastePicAlpha. Status 999.
int32_t StampBrushMax(const DibInfo& image, int32_t colour, const DibInfo& brush,
                      const DibPoint& position, int32_t saveUndo) {
    if (saveUndo != 0) SaveUndo(image, brush, position);
    if (IsEmptyImage(image) || IsEmptyImage(brush)) return 999;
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
        for (int32_t j = cols.begin; j < cols.end; ++j, d += 3, g += 3)
            StampPixel(d, k, g[0]);
    }
    return 999;
}

} // namespace rastrel

using namespace rastrel;

extern "C" int32_t HighLightEdges(const DibInfo* source, const DibInfo* dest,
                                  const DibInfo* brush) {
    // The destination turns black and the edges are counted even when the brush paints nothing.
    if (IsEmptyImage(*dest)) return 999;
    constexpr int kStampLimit = 20000; // stop right after the stamp that passes it
    FillColour(*dest, 0);
    const std::ptrdiff_t stride = Stride(dest->Width); // the source has the destination's size
    const int32_t halfW = brush->Width / 2;
    const int32_t halfH = brush->Height / 2;
    int stamps = 0;
    for (int32_t i = 1; i < dest->Height - 1; ++i) {
        for (int32_t k = 1; k < dest->Width - 1; ++k) {
            if (!IsEdge(source->Bits, stride, k, i)) continue;
            StampBrushMax(*dest, 0xFFFFFF, *brush, DibPoint{k - halfW, i - halfH}, 0);
            if (++stamps > kStampLimit) return 1;
        }
    }
    return 999;
}
