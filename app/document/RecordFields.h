// The members that the project file and the art-library files store alike: texts (16-bit length,
// then the bytes in the local 8-bit encoding) and stored pictures (width, height, the pixel
// array as a dynamic array, the valid flag).
#pragma once

#include "app/document/ByteReader.h"
#include "app/document/ByteWriter.h"
#include "app/document/CalendarRecord.h"

#include <QString>

namespace vellora::document {

// A member that the format cannot hold, such as a text longer than 65535 bytes.
struct EncodeError {
    QString description;
};

// Throw EncodeError.
void WriteText(ByteWriter& w, const QString& text, const Member& m);
void WritePicture(ByteWriter& w, const PictureData& p, const Member& m);

// Throw FormatError. Every length and count is checked against the bytes that remain before
// anything is allocated; a valid picture must hold every byte of its rows.
QString ReadText(ByteReader& r, const Member& m);
PictureData ReadPicture(ByteReader& r, const Member& m);

} // namespace vellora::document
