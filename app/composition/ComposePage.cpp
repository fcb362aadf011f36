// The page picture: the view picture framed by its mask, outline, scale frame and drop shadow,
// centred at the top of the faded background art.
#include "app/composition/MakeViews.h"

#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace vellora::composition {
namespace {

using platform::RoundToInt32;

constexpr int32_t MidGrey = 0x888888;
constexpr int32_t Black = 0;

} // namespace

void MakeViews::ComposeMonthPage(bool Rebuild, platform::PictureBox& target, int month) {
    ComposePageImage(Rebuild, target, month);
    target.Cls();
    pageImage_.PaintPictureRefreshEm(target);
}

void MakeViews::ComposePageImage(bool Rebuild, const platform::PictureBox& target, int month) {
    ComposeAt(Rebuild, target.Width(), target.Height(), month);
}

void MakeViews::ComposePageImage(bool Rebuild, FloatPair target, int month) {
    ComposeAt(Rebuild, target.X, target.Y, month);
}

void MakeViews::ComposeAt(bool Rebuild, double targetWidth, double targetHeight, int month) {
    const document::PageSettings& settings = calendar_.Settings[month];
    const document::PageEffects& effects = calendar_.Effects[month];
    platform::WaitCursor wait;

    SelectWorkingSource();
    LoadMonthBackArt(month);

    const int32_t C = settings.OutlineColour;
    // The slider's range; a damaged project's value is pinned to it.
    const int32_t B = std::clamp(settings.BackArtBrightness, 0, 255);
    const double tx = platform::TwipsPerPixelX();
    const double ty = platform::TwipsPerPixelY();
    const double PW = targetWidth / tx;
    const double PH = targetHeight / ty;
    const double W = viewImage_.Width();
    const double H = viewImage_.Height();

    DrawOutlineBrush(month, std::sqrt(W * W + H * H) / 2000);

    if (Rebuild) {
        brushImage_.CreateFromPicture(form_.BrushPic);
        BuildMaskLayers();
        MakePageBackground(RoundToInt32(PW), RoundToInt32(PH), B);
    }

    if (settings.DoColourOutline) {
        viewImage_.DIBPasteAlphaMask(maskImage_, C);
        maskImage_.DIBOrAlphaMask(outlineImage_);
        // Centred on the view picture, whatever the screen's twips per pixel.
        viewImage_.DIBPasteBrush(C, outlineImage_, W / 2 * tx, H / 2 * ty, false);
    } else {
        maskImage_.DIBOrAlphaMask(outlineImage_);
        viewImage_.DIBPasteAlphaMask(maskImage_, MidGrey);
    }

    // The last page is faded once more.
    if (!Rebuild) FadePage(B);

    // Kernel pixels (rows from the bottom): centred at the top of the page.
    const double X = PW / 2 - W / 2;
    const double Y = PH - H;
    const double MW = maskImage_.Width();
    const double MH = maskImage_.Height();
    const double ox = 0.05 * W;
    const double oy = 0.05 * H;
    const bool shadow = effects.DropShadowLight || effects.DropShadowHard;

    const image::cDIBSection* frame = nullptr;
    if (effects.DoScaleFrame) {
        frame = &FrameImage(Rebuild);
        if (!shadow) pageImage_.DIBPasteBrushPixr(C, 0, *frame, X - ox, Y - oy, false);
    }
    if (shadow) {
        const double sd = std::sqrt(MW * MW + MH * MH);
        const double dx = 0.03 * sd;  // right
        const double dy = -0.03 * sd; // and down
        // The kernel weighs the brush by (255 - a) / 255: the light shadow is the paler one.
        const int32_t a = effects.DropShadowLight ? 200 : 100;
        if (effects.DoScaleFrame) {
            pageImage_.DIBPasteBrushPixr(Black, a, *frame, X - ox + dx, Y - oy + dy, false);
            pageImage_.DIBPasteBrushPixr(C, 0, *frame, X - ox, Y - oy, false);
        } else {
            pageImage_.DIBPasteBrushPixr(Black, a, maskImage_, X + dx, Y + dy, false);
        }
    }

    pageImage_.DIBPasteDIB_PixelPos(viewImage_, maskImage_, X, Y);
}

} // namespace vellora::composition
