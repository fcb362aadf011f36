// The layers of a page that often stay the same from one composition to the next: the mask at
// the view's size with its stamped outline, the frame, and the faded background art.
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

    // A printed page's full-size layers are freed after it (ReleasePrintImages).
    if (highQuality_ || !maskImage_.DIBSectionBitsPtr() || !outlineImage_.DIBSectionBitsPtr() ||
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
