/*
 * Moves pixels between a cDIBSection and a PictureData. Storing copies the image's scan-line bytes
 * into an array of 32-bit elements. Restoring checks the record's size against that array before
 * the image is created.
 */
#include "app/document/PictureStore.h"

#include "app/document/ProjectFormat.h"
#include "image/cDIBSection.h"

#include <span>

namespace vellora::document {

void PictureFromDib(PictureData& record, const image::cDIBSection& image) {
    // The product is formed in size_t, so a large image's row bytes times height is not limited to
    // int.
    const auto bytes = static_cast<std::size_t>(image.BytesPerScanLine()) *
                       static_cast<std::size_t>(image.Height());
    record.Width = image.Width();
    record.Height = image.Height();
    // S + 1 elements of four bytes: the stored layout keeps this size, four times what the
    // pixels need.
    record.Pixels.assign(bytes + 1, 0);
    image.CopyDataFromDib(std::span<std::int32_t>(record.Pixels));
    record.Valid = true;
}

bool PictureToDib(const PictureData& record, image::cDIBSection& image) {
    // Returning before Create leaves the image as it was.
    if (!record.Valid || record.Width <= 0 || record.Height <= 0) return false;
    const qint64 needed = BytesPerRow(record.Width) * record.Height;
    // Each element holds four bytes. Width 10 gives BytesPerRow (30 + 3) / 4 x 4 = 32, so height 5
    // needs 160 bytes, that is at least 40 elements.
    if (needed > static_cast<qint64>(record.Pixels.size()) * 4) return false;
    if (!image.Create(record.Width, record.Height)) return false;
    image.CopyDataToDib(std::span<const std::int32_t>(record.Pixels));
    return true;
}

} // namespace vellora::document
