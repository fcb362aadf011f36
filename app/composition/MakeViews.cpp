// Construction, the quality switch, the picture error list and the inspection surfaces.
#include "app/composition/MakeViews.h"

#include "app/composition/LoadSupport.h"
#include "app/document/TimeModule.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <algorithm>

namespace vellora::composition {

// SourceImage starts on the decoded-picture slot and the working source on the preview, which
// matches highQuality_ starting false.
MakeViews::MakeViews(document::CalendarRecord& calendar)
    : calendar_(calendar), sourceImage_(&masterFrontImage_),
      currentSourceImage_(&previewSourceImage_) {}

MakeViews::~MakeViews() = default;

void MakeViews::SetHighQuality(bool on) {
    // The working source is re-pointed at once, so the next CurrentSourceImage call already
    // follows the new quality.
    highQuality_ = on;
    SelectWorkingSource();
}

void MakeViews::SelectWorkingSource() {
    currentSourceImage_ = highQuality_ ? sourceImage_ : &previewSourceImage_;
}

image::cDIBSection& MakeViews::PreviewSourceImage() {
    EnsurePreview();
    return previewSourceImage_;
}

image::cDIBSection& MakeViews::CurrentSourceImage() {
    // Only the preview is built on demand; the full-size source needs no check.
    if (currentSourceImage_ == &previewSourceImage_) EnsurePreview();
    return *currentSourceImage_;
}

void MakeViews::EnsurePreview() {
    if (!previewStale_) return;
    // The flag is cleared before the copy, so the quarter copy is made once per load, from
    // whichever image SourceImage points at: the bordered picture or the placeholder.
    previewStale_ = false;
    detail::MakeQuarterCopy(*sourceImage_, previewSourceImage_);
}

void MakeViews::ReleasePrintImages() {
    // The mask layers (with the outline they stamped) serve the next page when its mask, view
    // size and brush are the same; beside a large picture there is no room for them.
    const bool large = detail::IsLargePicture(*sourceImage_);
    if (large || !maskLayersValid_) {
        ForgetMaskLayers();
        outlineImage_.ClearUp();
    }
    backgroundValid_ = false;
    pageBackground_.ClearUp();
    maskImage_.ClearUp();
    shadowImage_.ClearUp();
    pageImage_.ClearUp();
    viewImage_.ClearUp();
    // A large page picture is made anew for the next page, not kept beside its decoding.
    platform::PictureBox& target = form_.ZozTempPreview;
    // This is 64 MiB at 4 bytes per pixel. A 4096 x 4096 target is exactly 64 MiB and is kept,
    // while one more row drops it to 0 x 0.
    if (int64_t{target.PixelWidth()} * target.PixelHeight() * 4 > (int64_t{64} << 20))
        target.SetSize(0, 0);
    if (!large) return;
    masterFrontImage_.ClearUp();
    borderedImage_.ClearUp();
    previewSourceImage_.ClearUp();
    // The bordered image was just freed, so SourceImage returns to the emptied decoded slot.
    // Clearing the name and setting appliedOverZoom_ to -1 makes the next load decode the file
    // again.
    sourceImage_ = &masterFrontImage_;
    pictureName_.clear();
    appliedOverZoom_ = -1;
    masterReleased_ = false;
    previewStale_ = false;
    // This runs last so that CurrentSourceImage never points at the freed bordered image.
    SelectWorkingSource();
}

void MakeViews::ClearPictureErrors() {
    errors_.clear();
}

void MakeViews::AddPictureError(const QString& text, const QString& title) {
    PictureErrorEntry error{text, title};
    // Equality compares both text and title, so the same text under another title is listed again.
    if (std::find(errors_.begin(), errors_.end(), error) != errors_.end()) return;
    errors_.push_back(std::move(error));
    ShowPictureError(errors_.back());
}

void MakeViews::ShowPictureError(const PictureErrorEntry& error) {
    // The month named is always PreViewDateIndex, whatever month failed.
    const QString month = document::NameOfMonth(calendar_.PreViewDateIndex);
    platform::ui().MsgBox(QStringLiteral("Initialise of month ") + month +
                              QStringLiteral(" encountered error:") + detail::CrLf + error.Text,
                          platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                          error.Title + QStringLiteral(" in ") + month);
}

namespace {

void ShowOn(const image::cDIBSection& image, platform::PictureBox& box) {
    // The box border lies on both sides, and its size is set in twips from pixels.
    const int border = 2 * box.BorderPixels();
    box.SetSize((image.Width() + border) * platform::TwipsPerPixelX(),
                (image.Height() + border) * platform::TwipsPerPixelY());
    box.Cls();
    image.PaintPicture(box.hDC());
    box.Refresh();
}

} // namespace

void MakeViews::FillTempForm() {
    ShowOn(masterFrontImage_, form_.MasterFrontPic);
    ShowOn(maskSourceImage_, form_.MaskPic);
    ShowOn(backArtImage_, form_.MasterBackgroundPic);
}

} // namespace vellora::composition
