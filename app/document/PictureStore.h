// The only way pictures enter or leave a PictureData, for the document and the art libraries.
#pragma once

#include "app/document/CalendarRecord.h"

namespace vellora::image {
class cDIBSection;
}

namespace vellora::document {

// Stores the image: its size, and its S = BytesPerScanLine x Height pixel bytes at the start of
// S + 1 elements (the rest zero); the record becomes valid.
void PictureFromDib(PictureData& record, const image::cDIBSection& image);

// Rebuilds the image from a valid record. False, with the image untouched, when the record holds
// no picture (or too few bytes for its size).
bool PictureToDib(const PictureData& record, image::cDIBSection& image);

} // namespace vellora::document
