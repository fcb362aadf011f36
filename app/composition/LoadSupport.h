// Helpers shared by the three picture loaders.
#pragma once

#include "app/document/OleDate.h"
#include "image/cDIBSection.h"

#include <QString>

#include <cstdint>
#include <exception>

namespace vellora::composition::detail {

// The line break of the program's messages.
inline const QString CrLf = QStringLiteral("\r\n");

// The file's modification time; a missing file is a load error (platform::PictureError).
document::OleDate FileStamp(const QString& path);

// The current date and time.
document::OleDate Now();

// Creates the image at the size, filled with the colour.
void MakePlaceholder(image::cDIBSection& image, int32_t width, int32_t height, int32_t colour);

// Creates preview at a quarter of source's size (rounded half to even, at least one pixel)
// and fills it with source resampled.
void MakeQuarterCopy(const image::cDIBSection& source, image::cDIBSection& preview);

// A picture of more than 256 MB (about 90 megapixels): too large to keep a second copy of, or
// to keep beside the next printed page's work.
bool IsLargePicture(const image::cDIBSection& picture);

// The description of a failure, as the error list shows it.
QString DescriptionOf(const std::exception& error);

} // namespace vellora::composition::detail
