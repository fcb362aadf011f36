// The month's source picture: decoded once per file name and time stamp, given its over-zoom
// border, and copied at a quarter of its size for the screen.
#include "app/composition/MakeViews.h"

#include "app/composition/LoadSupport.h"
#include "platform/PictureLoader.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <cmath>
#include <system_error>
#include <utility>

namespace vellora::composition {
namespace {

// The slider's range; anything else (a damaged project) is pinned to it so that the border
// stays a sensible size.
float UsableOverZoom(float overZoom) {
    if (!(overZoom > 0)) return 0;
    return overZoom < 100 ? overZoom : 100;
}

} // namespace

void MakeViews::LoadMonthPicture(int month) {
    const QString file = calendar_.SourceFile[month];
    platform::WaitCursor wait;
    try {
        if (file.isEmpty()) {
            ShowPlaceholder(NoPictureColour);
            pictureName_ = file;
            SelectWorkingSource();
            calendar_.Rotation[month] = 0;
            calendar_.ViewWindow[month] = {0, 0, 1, 1};
            return;
        }

        const document::OleDate stamp = detail::FileStamp(file);
        const float overZoom = UsableOverZoom(calendar_.Settings[month].OverZoom);
        const bool reload = file != pictureName_ || stamp != calendar_.SourceFileDate[month] ||
                            (masterReleased_ && overZoom != appliedOverZoom_);
        calendar_.SourceFileDate[month] = stamp;
        bool changed = false;
        if (reload) {
            // Free the old picture first: it is not needed while the new one is decoded.
            pictureName_.clear();
            sourceImage_ = &masterFrontImage_;
            masterFrontImage_.ClearUp();
            borderedImage_.ClearUp();
            masterReleased_ = false;
            masterFrontImage_.CreateFromPicture(DecodePicture(file, stamp));
            pictureName_ = file;
            appliedOverZoom_ = -1;
            changed = true;
        }

        if (overZoom != appliedOverZoom_) {
            ApplyOverZoom(overZoom);
            changed = true;
            // Two copies of a large picture do not fit beside a page's work images.
            if (detail::IsLargePicture(masterFrontImage_)) {
                masterFrontImage_.ClearUp();
                masterReleased_ = true;
            }
        }
        if (changed) previewStale_ = true;
        SelectWorkingSource();
    } catch (const std::exception& error) {
        PictureLoadFailed(month, detail::DescriptionOf(error));
    }
    DecodeNextAhead();
}

void MakeViews::SetNextPicture(int month) {
    nextPictureMonth_ = month;
}

platform::Picture MakeViews::DecodePicture(const QString& file, document::OleDate stamp) {
    std::optional<DecodeAhead> ahead = std::move(ahead_);
    ahead_.reset();
    if (ahead && ahead->file == file && ahead->stamp == stamp) return ahead->picture.get();
    ahead.reset(); // an unwanted decode ends before its memory is needed again
    return platform::LoadPicture(file);
}

void MakeViews::DecodeNextAhead() {
    const int month = std::exchange(nextPictureMonth_, -1);
    if (month < 0 || month >= document::MonthCount) return;
    const QString file = calendar_.SourceFile[month];
    // The same file stays loaded; a missing one fails in its own load; a large picture is not
    // decoded beside another.
    if (file.isEmpty() || file == pictureName_ || detail::IsLargePicture(*sourceImage_)) return;
    const std::optional<document::OleDate> stamp = document::FileModificationDate(file);
    if (!stamp) return;
    ahead_.reset();
    try {
        ahead_ = DecodeAhead{file, *stamp, std::async(std::launch::async, [file] {
                                 return platform::LoadPicture(file);
                             })};
    } catch (const std::system_error&) {
        // No thread to spare: the picture is decoded when its month is drawn.
    }
}

void MakeViews::ApplyOverZoom(float overZoom) {
    // The border always grows from the picture as decoded, so an earlier border goes.
    const double w = masterFrontImage_.Width();
    const double h = masterFrontImage_.Height();
    const int32_t d = platform::RoundToInt32(std::sqrt(w * w + h * h));
    const int32_t n = platform::RoundToInt32(overZoom * double(d) / 400);
    // Even a border of 0 goes through the warp, whose result is then SourceImage.
    appliedOverZoom_ = -1;
    sourceImage_ = &masterFrontImage_;
    masterFrontImage_.DIBWarp(n, borderedImage_);
    sourceImage_ = &borderedImage_;
    appliedOverZoom_ = overZoom;
}

void MakeViews::ViewFailed(int month, const QString& description) {
    detail::MakePlaceholder(viewImage_, 300, 200, BadPictureColour);
    AddPictureError(calendar_.SourceFile[month] + detail::CrLf + description, PictureErrorTitle);
}

void MakeViews::ShowPlaceholder(int32_t colour) {
    borderedImage_.ClearUp();
    masterReleased_ = false;
    sourceImage_ = &masterFrontImage_;
    detail::MakePlaceholder(masterFrontImage_, 300, 200, colour);
    detail::MakePlaceholder(previewSourceImage_, 150, 100, colour);
    previewStale_ = false;
    appliedOverZoom_ = -1;
}

void MakeViews::PictureLoadFailed(int month, const QString& description) {
    ShowPlaceholder(BadPictureColour);
    pictureName_ = NoPictureSelected;
    calendar_.Rotation[month] = 0;
    calendar_.ViewWindow[month] = {0, 0, 1, 1};
    SelectWorkingSource();
    const QString& file = calendar_.SourceFile[month];
    if (file != NoPictureSelected)
        AddPictureError(file + detail::CrLf + description, PictureErrorTitle);
}

} // namespace vellora::composition
