// The ".vel" project file's bytes: the calendar record member after member, little-endian, no
// padding, 16-bit string lengths and the dynamic-array encoding for pixels.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vellora::document {

// The file's bytes, or nothing (with the reason in `error`) when a member cannot be stored,
// such as a string longer than 65535 bytes.
std::optional<QByteArray> EncodeProject(const CalendarRecord& calendar, QString& error);

// The record, or nothing (with the reason in `error`) when the bytes are not a complete,
// consistent version-1 project. Every length and count is checked against the bytes that remain
// before anything is allocated.
std::optional<CalendarRecord> DecodeProject(QByteArrayView bytes, QString& error);

// Bytes per stored row of a picture `width` pixels wide: three per pixel, rounded up to four.
constexpr qint64 BytesPerRow(qint64 width) {
    return (width * 3 + 3) / 4 * 4;
}

} // namespace vellora::document
