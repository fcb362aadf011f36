// Images from pictures and picture boxes, block transfers, the clipboard.
#include "image/cDIBSection.h"

#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QImage>

#include <cstring>

namespace vellora::image {
namespace {

platform::DeviceContext ContextOf(const cDIBSection& image) {
    // Reading through a device context never writes to its source.
    return platform::DeviceContext::Dib(const_cast<uint8_t*>(image.DIBSectionBitsPtr()),
                                        image.Width(), image.Height());
}

} // namespace

// An empty picture gives a zero-filled image at its size through Create (or an empty image when
// that size is not positive), so its Bits are never read.
void cDIBSection::CreateFromPicture(const platform::Picture& picThis) {
    if (picThis.IsEmpty()) {
        Create(picThis.Width(), picThis.Height());
        return;
    }
    // CreateForOverwrite skips clearing because the memcpy fills all pixels_.size() bytes; the
    // picture's Bits must hold at least that many bytes in the same row layout.
    if (!CreateForOverwrite(picThis.Width(), picThis.Height())) return;
    std::memcpy(pixels_.data(), picThis.Bits(), pixels_.size());
}

void cDIBSection::CreateFromPicture(platform::Picture&& picThis) {
    if (picThis.IsEmpty()) {
        Create(picThis.Width(), picThis.Height());
        return;
    }
    // The size is read before TakePixels, which leaves the picture empty.
    const int32_t w = picThis.Width();
    const int32_t h = picThis.Height();
    AdoptPixels(w, h, picThis.TakePixels());
}

void cDIBSection::CreateFromPicture(const platform::PictureBox& picThis) {
    CreateFromPicture(picThis.Image());
}

void cDIBSection::CreateFromPicture(const QImage& picThis) {
    // Create zero-fills, so any area the transfer does not reach stays black; on failure nothing
    // is transferred.
    if (!Create(picThis.width(), picThis.height())) return;
    QImage source = picThis; // shares the pixels; a format change would detach
    platform::BitBlt(hdc(), 0, 0, Width(), Height(), platform::DeviceContext(source), 0, 0);
}

void cDIBSection::CreateFromPictureBoxCopySize(const platform::PictureBox& p) {
    // Twips divided by twips per pixel gives pixels, and 2 is taken off for a one-pixel border on
    // each side: a box 3000 twips wide at 15 twips per pixel gives 200 - 2 = 198.
    const int32_t w = platform::RoundToInt32(p.Width() / platform::TwipsPerPixelX() - 2);
    const int32_t h = platform::RoundToInt32(p.Height() / platform::TwipsPerPixelY() - 2);
    Create(w, h);
}

bool cDIBSection::CopyToClipboard(bool bAsDIB) const {
    // The GUI check comes first, so without a GUI neither the message nor the clipboard is
    // touched.
    if (!platform::HasGui()) return false;
    if (bAsDIB) {
        platform::ui().MsgBox(
            QStringLiteral(
                "I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!"),
            platform::MsgButtons::Ok);
        return false;
    }
    if (IsEmpty()) return false;
    // The bitmap is this image's size, and PaintPicture with its defaults copies the whole image
    // to its (0, 0).
    QImage bitmap(Width(), Height(), QImage::Format_RGB32);
    if (bitmap.isNull()) return false;
    PaintPicture(platform::DeviceContext(bitmap));
    return platform::SetClipboardImage(bitmap);
}

void cDIBSection::LoadPictureBlt(platform::DeviceContext lHDC, int32_t lSrcLeft, int32_t lSrcTop,
                                 int32_t lSrcWidth, int32_t lSrcHeight, int32_t eRop) {
    // With the defaults, LoadPictureBlt(dc, 10, 20) copies a Width x Height block that starts at
    // (10, 20) of dc.
    const int32_t w = lSrcWidth < 0 ? Width() : lSrcWidth;
    const int32_t h = lSrcHeight < 0 ? Height() : lSrcHeight;
    platform::BitBlt(hdc(), 0, 0, w, h, lHDC, lSrcLeft, lSrcTop, eRop);
}

void cDIBSection::PaintPicture(platform::DeviceContext lHDC, int32_t lDestLeft, int32_t lDestTop,
                               int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                               int32_t lSrcTop, int32_t /*eRop: always a plain copy*/) const {
    const int32_t w = lDestWidth < 0 ? Width() : lDestWidth;
    const int32_t h = lDestHeight < 0 ? Height() : lDestHeight;
    platform::BitBlt(lHDC, lDestLeft, lDestTop, w, h, ContextOf(*this), lSrcLeft, lSrcTop, SRCCOPY);
}

void cDIBSection::PaintPictureRefreshEm(platform::PictureBox& p) const {
    // Drawing goes into the box's own device context first; Refresh then makes the box show it.
    PaintPicture(p.hDC());
    p.Refresh();
}

void cDIBSection::PaintPictureSetDIBits(platform::DeviceContext lHDC, int32_t, int32_t, int32_t,
                                        int32_t, int32_t, int32_t, int32_t) const {
    // Only lHDC is passed on, so the whole image always lands at (0, 0).
    SetDIBitsToDeviceKitten(lHDC);
}

void cDIBSection::SetDIBitsToDeviceKitten(platform::DeviceContext lHDC) const {
    platform::BitBlt(lHDC, 0, 0, Width(), Height(), ContextOf(*this), 0, 0, SRCCOPY);
}

} // namespace vellora::image
