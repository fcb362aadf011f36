// The outline brush: concentric grey discs in BrushPic, white in the centre and darkest at the
// rim, lifted towards white by the fluffiness.
#include "app/composition/MakeViews.h"

#include "platform/Colour.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace vellora::composition {
namespace {

using platform::RoundHalfEven;

// The brush size slider's largest setting; a damaged project's larger size is pinned to it.
constexpr double MaxBrushSize = 100;
// Larger than the slider gives for the largest picture; no scale can ask for a brush of
// gigabytes.
constexpr double MaxBrushPixels = 4096;

int32_t BrushPixels(double size) {
    if (!(size > 0)) return 0;
    return static_cast<int32_t>(RoundHalfEven(std::min(size, MaxBrushPixels)));
}

// Integer division of the two operands each rounded half to even first.
double RoundedIntDiv(double a, double b) {
    const double d = RoundHalfEven(b);
    return d == 0 ? 0 : std::trunc(RoundHalfEven(a) / d);
}

} // namespace

void MakeViews::DrawOutlineBrush(int month, double scale) {
    const document::PageSettings& settings = calendar_.Settings[month];
    const int32_t s =
        BrushPixels(std::min<double>(settings.OutlineBrushSize, MaxBrushSize) * scale);
    const double fluffiness = std::isfinite(settings.OutlineFluffiness)
                                  ? std::clamp<double>(settings.OutlineFluffiness, -1e6, 1e6)
                                  : 0.0;
    const double f = RoundHalfEven(fluffiness) * 255 / 100;
    if (brushDrawn_ && s == brushSize_ && f == brushFluffiness_) return;
    brushDrawn_ = true;
    brushSize_ = s;
    brushFluffiness_ = f;

    const double tx = platform::TwipsPerPixelX();
    const double ty = platform::TwipsPerPixelY();
    platform::PictureBox& pic = form_.BrushPic;
    pic.SetSize(s * tx, s * ty);
    pic.SetBackColor(0);
    pic.SetFillSolid(true);

    const double h = (s - 1) / 2.0;
    for (double r = h; r >= 0; r -= 1) {
        const double g = 255 - RoundedIntDiv(255 * r, h + 1) + f;
        const int level = static_cast<int>(std::clamp(RoundHalfEven(g), 0.0, 255.0));
        const int32_t colour = platform::RGB(level, level, level);
        pic.SetFillColor(colour);
        pic.Circle(h * tx, h * ty, r * tx, colour);
        if (r == 0) pic.PSet(h * tx, h * ty, colour);
    }
}

} // namespace vellora::composition
