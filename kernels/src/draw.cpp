// The drawing kernels: SetPixel, DrawLine, DrawCircle.
#include "draw.h"

#include "colour.h"
#include "pixel.h"

#include <cmath>
#include <cstddef>

namespace rastrel {

int32_t SetPixel(const DibInfo& image, int32_t x, int32_t y, int32_t colour) {
    if (x < 0 || x >= image.Width || y < 0 || y >= image.Height) return -1;
    PutTriple(Row(image.Bits, Stride(image.Width), y) + 3 * static_cast<std::ptrdiff_t>(x),
              SplitColour(colour));
    return 999;
}

} // namespace rastrel

using namespace rastrel;

extern "C" {

// The position is carried in single-precision floats: x, y, dx, dy and both steps are float
// and every step is added in float; only snap's "+ 0.5" is done in double.
int32_t DrawLine(const DibInfo* image, const DibPoint* p1, const DibPoint* p2, int32_t colour) {
    if (IsEmptyImage(*image)) return 999;
    float x = static_cast<float>(p1->X);
    float y = static_cast<float>(p1->Y);
    const float dx = static_cast<float>(p2->X) - x;
    const float dy = static_cast<float>(p2->Y) - y;
    if (dx == 0.0f && dy == 0.0f) {
        SetPixel(*image, Snap(x), Snap(y), colour);
        return 999;
    }
    const float adx = std::fabs(dx);
    const float ady = std::fabs(dy);
    float xStep, yStep, count; // count + 1 pixels are plotted
    if (ady >= adx) {          // steep, ties included
        yStep = dy >= 0.0f ? 1.0f : -1.0f;
        xStep = dx / ady;
        count = ady;
    } else {
        xStep = dx >= 0.0f ? 1.0f : -1.0f;
        yStep = dy / adx;
        count = adx;
    }
    // count is a whole number below 2^33, so comparing m in double is exact.
    for (int64_t m = 0; static_cast<double>(m) <= static_cast<double>(count); ++m) {
        SetPixel(*image, Snap(x), Snap(y), colour);
        y += yStep;
        x += xStep;
    }
    return 999;
}

int32_t DrawCircle(const DibInfo* image, const DibPoint* centre, int32_t radius, int32_t colour) {
    if (IsEmptyImage(*image)) return 999;
    const double cx = centre->X;
    const double cy = centre->Y;
    const double r = radius;
    SetPixel(*image, Snap(cx), Snap(cy), colour);
    for (double angle = 0.0; angle < 6.283185307179586; angle += 0.001) {
        const double px = r * std::cos(angle) + cx;
        const double py = r * std::sin(angle) + cy;
        SetPixel(*image, Snap(px), Snap(py), colour);
    }
    return 999;
}

} // extern "C"
