// Resampling with cropping, fitting, quarter turns and centring.
#include "image/cDIBSection.h"

#include "image/Kernels.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace vellora::image {
namespace {

using platform::RoundToInt32;

void Tell(const char* message) {
    platform::ui().MsgBox(QString::fromLatin1(message));
}

int32_t CheckedInt32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<int32_t>(v);
}

// Copies a block that the caller has kept inside both images.
void CopyBlock(const DibInfo& from, const DibInfo& to, DibPoint sp, DibPoint size, DibPoint dp) {
    if (!from.Bits || !to.Bits || size.X <= 0 || size.Y <= 0) return;
    kernels::CopyArea(&from, &to, &sp, &size, &dp);
}

// The crop's size in whole pixels. Rounding the start and the size each can pass the picture's
// edge by a pixel although the window ends inside it (a window ending at the right edge of an
// odd-sized picture), and turned by a half that pixel would put the crop before the picture's
// start: it is trimmed. A window narrower than half a pixel keeps one pixel, so there is always a
// picture to fit.
int64_t KeptCropSize(int64_t start, int64_t size, double exactEnd, int64_t limit) {
    if (start + size > limit && exactEnd <= limit && start < limit) size = limit - start;
    return size < 1 && limit > 0 ? 1 : size;
}

} // namespace

void cDIBSection::DIBReSamplePicStretch(const cDIBSection& SourceClass) {
    if (&SourceClass == this || IsEmpty() || SourceClass.IsEmpty()) return;
    const DibInfo source = SourceClass.GetDibInfo();
    const DibInfo dest = GetDibInfo();
    kernels::ReSamplePic(&source, &dest);
}

void cDIBSection::CreateStretched(int32_t lWidth, int32_t lHeight, const cDIBSection& SourceClass) {
    const int32_t ws = SourceClass.Width();
    const int32_t hs = SourceClass.Height();
    // A shrink in both directions averages boxes and may leave the last rows or columns as they
    // were; a copy or any enlargement writes every pixel.
    const bool shrinks = ws >= lWidth && hs >= lHeight && !(ws == lWidth && hs == lHeight);
    if (&SourceClass == this || SourceClass.IsEmpty() || shrinks)
        Create(lWidth, lHeight);
    else
        CreateForOverwrite(lWidth, lHeight);
    DIBReSamplePicStretch(SourceClass);
}

bool cDIBSection::StretchCopiesPixels(int32_t ws, int32_t hs, int32_t wd, int32_t hd) {
    if (ws <= 0 || hs <= 0 || wd <= 0 || hd <= 0) return false;
    if (ws == wd && hs == hd) return true;
    if (ws >= wd && hs >= hd) return false;
    // The paste steps at most (ws x 65536 / wd) units a column, rounded once in single precision
    // and then truncated, so its last column reads below ws x 65536 units while (wd - 1) / wd
    // stays below 1 - 2^-24; below 32768 pixels no position wraps 32 bits. Likewise the rows.
    constexpr int32_t Limit = 32768;
    return ws < Limit && hs < Limit && wd < Limit && hd < Limit;
}

void cDIBSection::DIBReSamplePicPercentPos(const cDIBSection& SourceClass, double rot, double sx,
                                           double sy, double sx2, double sy2, bool CreateDestSize) {
    if (sx > sx2) std::swap(sx, sx2);
    if (sy > sy2) std::swap(sy, sy2);
    const double w = SourceClass.Width();
    const double h = SourceClass.Height();
    DIBReSamplePic(SourceClass, rot, w * sx, h * sy, w * (sx2 - sx), h * (sy2 - sy),
                   CreateDestSize);
}

void cDIBSection::DIBReSamplePic(const cDIBSection& SourceClass, double rot, double sx, double sy,
                                 double sxs, double sys, bool CreateDestSize) {
    if (&SourceClass == this) {
        // Re-creating this image would free the source: work from a duplicate.
        cDIBSection original;
        Copy(original);
        DIBReSamplePic(original, rot, sx, sy, sxs, sys, CreateDestSize);
        return;
    }
    const int32_t W = SourceClass.Width();
    const int32_t H = SourceClass.Height();
    if (sxs == -1) sxs = W;
    if (sys == -1) sys = H;

    // Crop rectangle in kernel columns and memory rows.
    const bool sideways = rot == 1 || rot == 3;
    const double xStart = sideways ? sy * W / H : sx;
    const double xSize = sideways ? sys * W / H : sxs;
    const double yStart = sideways ? sx * H / W : sy;
    const double ySize = sideways ? sxs * H / W : sys;
    int64_t X = RoundToInt32(xStart);
    int64_t Y = RoundToInt32(yStart);
    int64_t XS = KeptCropSize(X, RoundToInt32(xSize), xStart + xSize, W);
    int64_t YS = KeptCropSize(Y, RoundToInt32(ySize), yStart + ySize, H);

    cDIBSection crop; // the crop, and later the fitted picture turned
    const cDIBSection* source = &SourceClass;
    if (sx != 0 || sy != 0 || sxs != W || sys != H) {
        if (rot == 1 || rot == 2) X = CheckedInt32(W - X - XS);
        if (rot == 2 || rot == 3) Y = CheckedInt32(H - Y - YS);
        crop.CreateForOverwrite(static_cast<int32_t>(XS), static_cast<int32_t>(YS));
        // The white shows only where the crop runs off the picture; else the copy below
        // writes every pixel.
        const bool copiedWhole = !SourceClass.IsEmpty() && X >= 0 && Y >= 0 && XS > 0 && YS > 0 &&
                                 X + XS <= W && Y + YS <= H;
        if (!copiedWhole) crop.DIBSetColour(platform::RGB(255, 255, 255));
        // What is cut off stays white: the work image keeps its size.
        if (X + XS > W) {
            Tell("Pos.X + Size.X >= Source.X");
            XS = W - X - 1;
        }
        if (Y + YS > H) {
            Tell("Pos.y + Size.y >= Source.y");
            YS = H - Y - 1;
        }
        if (X < 0 || Y < 0) {
            Tell("Pos.X < 0 Or Pos.Y < 0");
            // The image to be made must not go on showing what it held before (the last
            // month's picture, say): it becomes the white crop, turned.
            if (CreateDestSize) {
                CreateForOverwrite(static_cast<int32_t>(sideways ? YS : XS),
                                   static_cast<int32_t>(sideways ? XS : YS));
                DIBSetColour(platform::RGB(255, 255, 255));
            }
            return;
        }
        CopyBlock(SourceClass.GetDibInfo(), crop.GetDibInfo(),
                  {static_cast<int32_t>(X), static_cast<int32_t>(Y)},
                  {static_cast<int32_t>(XS), static_cast<int32_t>(YS)}, {0, 0});
        source = &crop;
    }

    // The box in the picture's orientation before turning, and the fitted size inside it. A
    // new image's box is the crop's size; the image itself is made at the end.
    const double boxW = CreateDestSize ? source->Width() : Width();
    const double boxH = CreateDestSize ? source->Height() : Height();
    const double tw = sideways ? boxH : boxW;
    const double th = sideways ? boxW : boxH;
    const double sw = source->Width();
    const double sh = source->Height();
    int32_t fitW, fitH;
    if (th / tw < sh / sw) {
        fitW = RoundToInt32(th * sw / sh);
        fitH = static_cast<int32_t>(th);
    } else {
        fitW = static_cast<int32_t>(tw);
        fitH = RoundToInt32(tw * sh / sw);
    }
    // Fitting to the picture's own size copies it, and turning by 0 copies again: the picture
    // itself is then placed.
    const cDIBSection* placed = source;
    const bool fitsAsItIs =
        fitW == source->Width() && fitH == source->Height() && !source->IsEmpty();
    if (rot != 0 && fitsAsItIs) {
        // Fitting would only copy the picture before it is turned: it is turned as it is.
        source->Copy(crop, rot);
        placed = &crop;
    } else if (!fitsAsItIs) {
        cDIBSection fit;
        fit.CreateStretched(fitW, fitH, *source);
        // Unturned, the fitted pixels themselves are placed: moved, not copied.
        if (rot == 0 && !fit.IsEmpty())
            crop.TakePixelsOf(fit);
        else
            fit.Copy(crop, rot);
        placed = &crop;
    }
    const int32_t cw = placed->Width();
    const int32_t ch = placed->Height();

    int64_t dx = 0, dy = 0;
    bool adopted = false;
    if (CreateDestSize) {
        // A work image that is the whole result becomes this image without a copy; else the
        // placed picture covers the whole new image.
        if (placed == &crop && !crop.IsEmpty()) {
            TakePixelsOf(crop);
            adopted = true;
        } else if (placed->IsEmpty())
            Create(cw, ch);
        else
            CreateForOverwrite(cw, ch);
    } else {
        DIBSetColour(platform::RGB(255, 255, 255));
        dx = (int64_t{Width()} - cw) / 2; // truncates toward zero
        dy = (int64_t{Height()} - ch) / 2;
    }
    if (dx < 0 || dy < 0 || dx + cw > Width() || dy + ch > Height()) {
        Tell("fail");
        return;
    }
    if (!adopted)
        CopyBlock(placed->GetDibInfo(), GetDibInfo(), {0, 0}, {cw, ch},
                  {static_cast<int32_t>(dx), static_cast<int32_t>(dy)});

    DIBClippedX = static_cast<int32_t>(dx);
    DIBClippedY = static_cast<int32_t>(dy);
    DIBClippedX2 = static_cast<int32_t>(dx + cw);
    DIBClippedY2 = static_cast<int32_t>(dy + ch);
    DIBClippedXSize = cw;
    DIBClippedYSize = ch;
}

} // namespace vellora::image
