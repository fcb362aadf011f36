// The mask shape of the month being edited, thresholded to black and white.
#include "app/composition/MakeViews.h"

#include "app/composition/LoadSupport.h"
#include "platform/PictureLoader.h"
#include "platform/Screen.h"

namespace vellora::composition {

bool MakeViews::LoadMonthMask(int32_t /*MaskSlot: not used*/) {
    const int k = calendar_.PreViewDateIndex;
    const QString file = calendar_.MaskFile[k];
    platform::WaitCursor wait;
    try {
        if (file.isEmpty()) {
            detail::MakePlaceholder(maskSourceImage_, 16, 16, NoArtColour);
            maskName_ = file;
            return true;
        }
        const document::OleDate stamp = detail::FileStamp(file);
        if (stamp == calendar_.MaskFileDate[k] && file == maskName_) return false;
        calendar_.MaskFileDate[k] = stamp;
        maskName_ = file;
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
    calendar_.MaskFileDate[month] = detail::Now();
    // Forget the loaded name too: the placeholder must not pass for that file later.
    maskName_.clear();
    SelectWorkingSource();
    const QString& file = calendar_.MaskFile[month];
    if (file != NoPictureSelected)
        AddPictureError(file + detail::CrLf + description, MaskErrorTitle);
}

} // namespace vellora::composition
