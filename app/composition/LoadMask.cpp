// The mask shape of the month being edited, thresholded to black and white.
#include "app/composition/MakeViews.h"

#include "app/composition/LoadSupport.h"
#include "platform/PictureLoader.h"
#include "platform/Screen.h"

#include <algorithm>

namespace vellora::composition {
namespace {

// The white 16 x 16 mask of a month without one.
bool IsNoMaskSquare(const image::cDIBSection& mask) {
    const uint8_t* bits = mask.DIBSectionBitsPtr();
    if (!bits || mask.Width() != 16 || mask.Height() != 16) return false;
    const std::size_t bytes = static_cast<std::size_t>(mask.BytesPerScanLine()) * 16;
    return std::all_of(bits, bits + bytes, [](uint8_t b) { return b == 255; });
}

} // namespace

bool MakeViews::LoadMonthMask(int32_t /*MaskSlot: not used*/) {
    const int k = calendar_.PreViewDateIndex;
    const QString file = calendar_.MaskFile[k];
    platform::WaitCursor wait;
    try {
        if (file.isEmpty()) {
            // Making the same white square again would change nothing but the layers kept.
            if (!IsNoMaskSquare(maskSourceImage_)) {
                detail::MakePlaceholder(maskSourceImage_, 16, 16, NoArtColour);
                ++maskGeneration_;
            }
            maskName_ = file;
            return true;
        }
        const document::OleDate stamp = detail::FileStamp(file);
        if (stamp == calendar_.MaskFileDate[k] && file == maskName_) return false;
        calendar_.MaskFileDate[k] = stamp;
        maskName_ = file;
        ++maskGeneration_;
        maskSourceImage_.CreateFromPicture(platform::LoadPicture(file));
        // Scaling by 10/255 and then by 65536/255, saturated: a channel of 26 or more becomes
        // 255, a smaller one 0. White marks where the picture shows.
        maskSourceImage_.DIBAdjustBrightness(10);
        maskSourceImage_.DIBAdjustBrightness(65536);
        return true;
    } catch (const std::exception& error) {
        MaskLoadFailed(k, detail::DescriptionOf(error));
        return true;
    }
}

void MakeViews::MaskLoadFailed(int month, const QString& description) {
    detail::MakePlaceholder(maskSourceImage_, 150, 100, BadPictureColour);
    ++maskGeneration_;
    calendar_.MaskFileDate[month] = detail::Now();
    // Forget the loaded name too: the placeholder must not pass for that file later.
    maskName_.clear();
    SelectWorkingSource();
    const QString& file = calendar_.MaskFile[month];
    if (file != NoPictureSelected)
        AddPictureError(file + detail::CrLf + description, MaskErrorTitle);
}

} // namespace vellora::composition
