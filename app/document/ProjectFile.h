// Reading and writing ".vel" project files on disk.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QString>

#include <optional>

namespace vellora::document {

// Reads the whole file in one go and decodes it; nothing (with the reason) when it cannot.
std::optional<CalendarRecord> ReadProjectFile(const QString& path, QString& error);

// Writes the file beside the old one and puts it in its place only once it is complete, so a
// failed save leaves the previous file as it was. False (with the reason) on failure.
bool WriteProjectFile(const QString& path, const CalendarRecord& calendar, QString& error);

} // namespace vellora::document
