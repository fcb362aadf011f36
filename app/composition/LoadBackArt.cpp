// The month's background art and its quarter-size copy.
#include "app/composition/MakeViews.h"

#include "app/composition/LoadSupport.h"
#include "platform/Dialogs.h"
#include "platform/PictureLoader.h"
#include "platform/Screen.h"

namespace vellora::composition {

void MakeViews::LoadMonthBackArt(int PicIndex) {
    const QString file = calendar_.BackArtFile[PicIndex];
    // Only a warning: the art is still loaded for PicIndex.
    if (PicIndex != calendar_.PreViewDateIndex)
        platform::ui().MsgBox(QStringLiteral("not PicIndex = Calendar.PreViewDateIndex"));
    platform::WaitCursor wait;
    try {
        if (file.isEmpty()) {
            // Each empty-file call counts as new art, so the kept faded art and page background
            // are remade.
            ++backArtGeneration_;
            detail::MakePlaceholder(backArtImage_, 300, 200, NoArtColour);
            detail::MakePlaceholder(backArtPreviewImage_, 150, 100, NoArtColour);
        } else {
            const document::OleDate stamp = detail::FileStamp(file);
            // Decoding is skipped when both the file's time stamp and the loaded name still match.
            if (stamp != calendar_.BackArtFileDate[PicIndex] || file != backArtName_) {
                calendar_.BackArtFileDate[PicIndex] = stamp;
                // Cleared before decoding, so a throw part-way leaves no name that would match the
                // old art.
                backArtName_.clear();
                ++backArtGeneration_;
                backArtImage_.CreateFromPicture(platform::LoadPicture(file));
                detail::MakeQuarterCopy(backArtImage_, backArtPreviewImage_);
            }
        }
        SelectWorkingSource();
        // Set only once loading has finished without throwing.
        backArtName_ = file;
    } catch (const std::exception& error) {
        BackArtLoadFailed(PicIndex, detail::DescriptionOf(error));
    }
}

void MakeViews::BackArtLoadFailed(int month, const QString& description) {
    ++backArtGeneration_;
    detail::MakePlaceholder(backArtImage_, 300, 200, BadPictureColour);
    detail::MakePlaceholder(backArtPreviewImage_, 150, 100, BadPictureColour);
    // The stored stamp and the cleared name no longer match the file, so the next call tries to
    // load it again.
    calendar_.BackArtFileDate[month] = detail::Now();
    // Forget the loaded name too: the placeholder must not pass for that file later.
    backArtName_.clear();
    SelectWorkingSource();
    const QString& file = calendar_.BackArtFile[month];
    // The no-picture marker is not reported as an error.
    if (file != NoPictureSelected)
        AddPictureError(file + detail::CrLf + description, BackArtErrorTitle);
}

} // namespace vellora::composition
