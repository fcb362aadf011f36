// Dates as OLE Automation dates: days since 30 December 1899 as a double, the fraction being the
// time of day. Before that day the whole part counts backwards while the fraction still runs
// forwards (-1.25 is 29 December 1899, 06:00).
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace vellora::document {

using OleDate = double;

// The range an OLE date can express: 1 January 100 to 31 December 9999. Values outside it, and
// values that are not numbers, are treated as the nearest end (NaN as day 0).
inline constexpr OleDate OleDateMin = -657434.0;
inline constexpr OleDate OleDateMax = 2958465.99999;

// A date from year, month and day with roll-over: month 0 is December of the year before,
// month 13 January of the year after; day 0 is the last day of the month before.
OleDate DateSerial(std::int64_t year, std::int64_t month, std::int64_t day);

int YearOf(OleDate date);
int MonthOf(OleDate date);   // 1..12
int DayOf(OleDate date);     // 1..31
int WeekdayOf(OleDate date); // 0 = Sunday .. 6 = Saturday

// Local time, whole seconds (the resolution a file time is compared at).
OleDate FromDateTime(const QDateTime& local);
QDateTime ToDateTime(OleDate date);

// The file's modification time, or nothing when there is no such file.
std::optional<OleDate> FileModificationDate(const QString& path);

} // namespace vellora::document
