// Scaled pasting of one rectangle into another, and the edge-stretching border built from it.
#include "image/cDIBSection.h"

#include "image/Kernels.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"

#include <cstddef>
#include <cstring>

namespace vellora::image {
namespace {

// A border of 0 is one paste of the whole picture at its own size: rows map one to one, and
// columns step 65535/65536 of a pixel (the paste keeps its steps a multiple of 3 units), so
// column k reads column k - 1 and column 0 reads column 0. Below 32768 pixels each way no
// position of that paste leaves the picture or wraps its 32-bit arithmetic, so no pixel is
// painted black and the paste writes every pixel.
bool WarpIsShiftedCopy(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width < 32768 && height < 32768;
}

} // namespace

void cDIBSection::ShiftedCopy(cDIBSection& Dest) const {
    const int32_t w = Width();
    const int32_t h = Height();
    if (!Dest.CreateForOverwrite(w, h)) return;
    const std::ptrdiff_t stride = BytesPerScanLine();
    const std::size_t rest = 3 * static_cast<std::size_t>(w - 1);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* in = pixels_.data() + stride * y;
        uint8_t* out = Dest.pixels_.data() + stride * y;
        std::memcpy(out, in, 3);
        std::memcpy(out + 3, in, rest);
    }
}

void cDIBSection::DIBScalePastePic(const cDIBSection& SourceClass, double sx, double sy, double sxs,
                                   double sys, double dx, double dy, double dxs, double dys) {
    if (!ScalePasteInside(SourceClass, sx, sy, sxs, sys, dx, dy, dxs, dys))
        platform::ui().MsgBox(QStringLiteral("DIBScalePastePic Failed"));
}

bool cDIBSection::ScalePasteInside(const cDIBSection& SourceClass, double sx, double sy, double sxs,
                                   double sys, double dx, double dy, double dxs, double dys) {
    if (sxs == -1) sxs = SourceClass.Width();
    if (sys == -1) sys = SourceClass.Height();
    if (dxs == -1) dxs = Width();
    if (dys == -1) dys = Height();

    // Positions of the lower-left corners in kernel columns and memory rows.
    const DibPointF sp{static_cast<float>(sx), static_cast<float>(SourceClass.Height() - sy - sys)};
    const DibPointF ss{static_cast<float>(sxs), static_cast<float>(sys)};
    const DibPointF dp{static_cast<float>(dx), static_cast<float>(Height() - dy - dys)};
    const DibPointF ds{static_cast<float>(dxs), static_cast<float>(dys)};

    const float w = static_cast<float>(Width());
    const float h = static_cast<float>(Height());
    // A NaN fails every comparison, so it counts as outside.
    const bool inside =
        dp.X >= 0 && dp.X <= w && dp.Y >= 0 && dp.Y <= h && dp.X + ds.X <= w && dp.Y + ds.Y <= h;
    if (!inside) return false;
    if (IsEmpty() || SourceClass.IsEmpty()) return true;
    const DibInfo source = SourceClass.GetDibInfo();
    const DibInfo dest = GetDibInfo();
    kernels::ScalePastePic(&source, &sp, &ss, &dest, &dp, &ds);
    return true;
}

void cDIBSection::DIBWarp(int32_t Pixels, cDIBSection& Dest) const {
    if (&Dest == this) {
        // Creating Dest would free the picture: warp a duplicate.
        cDIBSection original;
        Copy(original);
        original.DIBWarp(Pixels, Dest);
        return;
    }
    if (Pixels == 0 && !IsEmpty() && WarpIsShiftedCopy(Width(), Height())) {
        ShiftedCopy(Dest);
        return;
    }
    const double W = Width();
    const double H = Height();
    const double P = Pixels;
    if (W > H)
        Dest.Create(platform::RoundToInt32(W + 2 * P), platform::RoundToInt32(H + 2 * P * H / W));
    else
        Dest.Create(platform::RoundToInt32(W + 2 * P * W / H), platform::RoundToInt32(H + 2 * P));
    const double dW = Dest.Width();
    const double dH = Dest.Height();

    // Steps per round: one pixel along the shorter side of Dest's border, proportionally
    // more along the longer.
    double xr = 1;
    double yr = 1;
    if (dW / dH < dH / dW)
        xr = dW / dH;
    else
        yr = dH / dW;

    // Dest starts black (a new image is zero-filled): clearing it again is not needed.
    // On a picture a pixel or two thick the inner rounds run off Dest; those pastes are skipped
    // without a message each, which would be hundreds of them.
    double a = 0, b = 0, c = 0, d = 0;
    for (int32_t i = 0; i <= Pixels; ++i) {
        a = i * xr;
        b = dW - 2 * a;
        c = i * yr;
        d = dH - 2 * c;
        Dest.ScalePasteInside(*this, 0, 0, W, 1, a, c, b, 1);              // top row
        Dest.ScalePasteInside(*this, 0, H - 1, W, 1, a, dH - 1 - c, b, 1); // bottom row
        Dest.ScalePasteInside(*this, 0, 0, 1, H, a, c, 1, d);              // left column
        Dest.ScalePasteInside(*this, W - 1, 0, 1, H, dW - 1 - a, c, 1, d); // right column
    }
    Dest.DIBScalePastePic(*this, 0, 0, W, H, a, c, b, d);
}

} // namespace vellora::image
