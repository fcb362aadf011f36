// The layers of a page that often stay the same from one composition to the next: the mask at
// the view's size with its stamped outline, the frame, the faded background art and the page's
// background made from it.
#include "app/composition/MakeViews.h"

#include "platform/Rounding.h"

#include <cstring>

namespace vellora::composition {
namespace {

bool SamePixels(const image::cDIBSection& a, const image::cDIBSection& b) {
    if (!a.DIBSectionBitsPtr() || !b.DIBSectionBitsPtr() || a.Width() != b.Width() ||
        a.Height() != b.Height())
        return false;
    const auto bytes =
        static_cast<std::size_t>(a.BytesPerScanLine()) * static_cast<std::size_t>(a.Height());
    return std::memcmp(a.DIBSectionBitsPtr(), b.DIBSectionBitsPtr(), bytes) == 0;
}

} // namespace

void MakeViews::BuildMaskLayers() {
    const int32_t w = viewImage_.Width();
    const int32_t h = viewImage_.Height();
    if (maskLayersValid_ && layersMaskGeneration_ == maskGeneration_ &&
        stretchedMask_.Width() == w && stretchedMask_.Height() == h &&
        SamePixels(brushImage_, layersBrush_)) {
        // The same stretch and the same stamping would give these bytes again.
        stretchedMask_.Copy(maskImage_);
        return;
    }
    ForgetMaskLayers();
    maskImage_.CreateStretched(w, h, maskSourceImage_);
    // The edge stamping clears the whole outline first when it has a mask and a brush.
    if (maskImage_.DIBSectionBitsPtr() && brushImage_.DIBSectionBitsPtr())
        outlineImage_.CreateForOverwrite(w, h);
    else
        maskImage_.CopyNoData(outlineImage_);
    // The mask's edge stamped with the brush.
    maskImage_.DIBHighLightEdges(outlineImage_, brushImage_);

    // Printed pages keep them too: months of one camera's photos, uncropped, share a mask and a
    // view size (ReleasePrintImages lets them go beside a large picture).
    if (!maskImage_.DIBSectionBitsPtr() || !outlineImage_.DIBSectionBitsPtr() ||
        !brushImage_.DIBSectionBitsPtr())
        return;
    maskImage_.Copy(stretchedMask_);
    brushImage_.Copy(layersBrush_);
    if (!stretchedMask_.DIBSectionBitsPtr() || !layersBrush_.DIBSectionBitsPtr()) {
        ForgetMaskLayers();
        return;
    }
    layersMaskGeneration_ = maskGeneration_;
    maskLayersValid_ = true;
}

const image::cDIBSection& MakeViews::FrameImage(bool reuse) {
    const int32_t w = platform::RoundToInt32(1.1 * maskImage_.Width());
    const int32_t h = platform::RoundToInt32(1.1 * maskImage_.Height());
    if (!reuse || !maskLayersValid_) {
        shadowImage_.CreateStretched(w, h, maskImage_);
        return shadowImage_;
    }
    // The joined mask is the same as when the frame was made.
    if (!frameValid_) {
        frameImage_.CreateStretched(w, h, maskImage_);
        frameValid_ = frameImage_.DIBSectionBitsPtr() != nullptr;
    }
    return frameImage_;
}

void MakeViews::ForgetMaskLayers() {
    maskLayersValid_ = false;
    frameValid_ = false;
    stretchedMask_.ClearUp();
    layersBrush_.ClearUp();
    frameImage_.ClearUp();
}

void MakeViews::ForgetKeptLayers() {
    ForgetMaskLayers();
    backgroundValid_ = false;
    pageBackground_.ClearUp();
}

void MakeViews::FadePage(int32_t b) {
    // Each channel c becomes c x (255 - b) / 255 + b: 0 changes no byte, 255 turns it white.
    if (b == 0) return;
    pageImage_.DIBAdjustBrightness(255 - b);
    pageImage_.DIBAddRGB(b, b, b);
}

void MakeViews::MakePageBackground(int32_t width, int32_t height, int32_t b) {
    if (backgroundValid_ && backgroundArtGeneration_ == backArtGeneration_ &&
        backgroundBrightness_ == b && pageBackground_.Width() == width &&
        pageBackground_.Height() == height) {
        pageBackground_.Copy(pageImage_);
        return;
    }
    backgroundValid_ = false;
    pageBackground_.ClearUp();
    // Fading is a rule of each byte: where every page pixel is a copy of an art pixel, the art
    // is faded (once for pages alike) instead of the page.
    const image::cDIBSection* faded = nullptr;
    if (image::cDIBSection::StretchCopiesPixels(backArtImage_.Width(), backArtImage_.Height(),
                                                width, height))
        faded = FadedArt(b);
    pageImage_.CreateStretched(width, height, faded ? *faded : backArtImage_);
    if (!faded) FadePage(b);

    // A printed page's background is as large as the page: it is not kept.
    if (highQuality_ || !pageImage_.DIBSectionBitsPtr()) return;
    pageImage_.Copy(pageBackground_);
    if (!pageBackground_.DIBSectionBitsPtr()) return;
    backgroundArtGeneration_ = backArtGeneration_;
    backgroundBrightness_ = b;
    backgroundValid_ = true;
}

const image::cDIBSection* MakeViews::FadedArt(int32_t b) {
    // c x 255 / 255 + 0 is c.
    if (b == 0) return &backArtImage_;
    if (!fadedArtValid_ || fadedArtGeneration_ != backArtGeneration_ || fadedBrightness_ != b) {
        fadedArtValid_ = false;
        backArtImage_.Copy(fadedArt_);
        if (!fadedArt_.DIBSectionBitsPtr()) return nullptr;
        fadedArt_.DIBAdjustBrightness(255 - b);
        fadedArt_.DIBAddRGB(b, b, b);
        fadedArtGeneration_ = backArtGeneration_;
        fadedBrightness_ = b;
        fadedArtValid_ = true;
    }
    return &fadedArt_;
}

} // namespace vellora::composition
