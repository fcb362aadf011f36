/*
 * Converts between OLE dates and calendar dates through a count of days since 1 January 1970. An
 * OLE day number is shifted by the epoch difference, and the proleptic Gregorian day-count
 * algorithms then give the year, month and day. Every reading function first clamps the date to
 * the OLE range, with NaN becoming 0, and truncates it towards zero. The QDateTime conversions go
 * through Julian day numbers and keep the OLE rule that the fraction runs forwards even before day
 * 0.
 */
#include "app/document/OleDate.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vellora::document {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;
// Day 0 of the OLE calendar counted from 1 January 1970.
constexpr std::int64_t OleEpochFromUnix = -25569;

// Days from 1 January 1970 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the shifted year.
    y -= m <= 2;
    // Subtracting 399 makes the division floor for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The day of a year that starts on 1 March: March 1 gives (153 x 0 + 2) / 5 + 0 = 0.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates towards zero, so one is taken off when the signs differ and there is
    // a remainder: FloorDiv(-1, 12) is 0 - 1 = -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

OleDate Clamped(OleDate date) {
    // std::clamp would hand NaN back unchanged, because every comparison with it is false.
    if (std::isnan(date)) return 0.0;
    return std::clamp(date, OleDateMin, OleDateMax);
}

// The whole-day part: towards zero, as the OLE encoding has it.
std::int64_t DayNumber(OleDate date) {
    // Truncation matches the encoding: -1.25 gives day -1, which is 29 December 1899.
    return static_cast<std::int64_t>(std::trunc(Clamped(date)));
}

Civil CivilOf(OleDate date) {
    return CivilFromDays(DayNumber(date) + OleEpochFromUnix);
}

} // namespace

OleDate DateSerial(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Keep the arithmetic far from overflow; anything this far out is clamped anyway.
    constexpr std::int64_t Limit = 1'000'000'000;
    year = std::clamp<std::int64_t>(year, -Limit, Limit);
    month = std::clamp<std::int64_t>(month, -Limit, Limit);
    day = std::clamp<std::int64_t>(day, -Limit, Limit);

    const std::int64_t monthIndex = month - 1;
    // Roll-over example: month 13 gives monthIndex 12, so the year goes up by 1 and m becomes 1.
    // Month 0 gives FloorDiv(-1, 12) = -1, so the year goes down by 1 and m becomes 12.
    year += FloorDiv(monthIndex, 12);
    const std::int64_t m = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    year = std::clamp<std::int64_t>(year, -Limit, Limit);
    // Day 0 adds -1 to the first of the month, which gives the last day of the month before.
    // Subtracting the negative epoch moves the count from 1970 to the OLE day 0.
    const std::int64_t days = DaysFromCivil(year, m, 1) + (day - 1) - OleEpochFromUnix;
    return Clamped(static_cast<OleDate>(days));
}

int YearOf(OleDate date) {
    return static_cast<int>(CivilOf(date).year);
}

int MonthOf(OleDate date) {
    return CivilOf(date).month;
}

int DayOf(OleDate date) {
    return CivilOf(date).day;
}

int WeekdayOf(OleDate date) {
    // Day 0 (30 December 1899) was a Saturday.
    const std::int64_t w = (DayNumber(date) + 6) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

OleDate FromDateTime(const QDateTime& local) {
    const QDateTime t = local.toLocalTime();
    const std::int64_t day = t.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    // Integer division drops the milliseconds, which leaves whole seconds.
    const double fraction = static_cast<double>(t.time().msecsSinceStartOfDay() / 1000) /
                            static_cast<double>(SecondsPerDay);
    // Before day 0 the fraction is subtracted: 06:00 on day -1 becomes -1.25.
    return Clamped(day >= 0 ? static_cast<double>(day) + fraction
                            : static_cast<double>(day) - fraction);
}

QDateTime ToDateTime(OleDate date) {
    date = Clamped(date);
    const std::int64_t day = DayNumber(date);
    // fabs reads the forward-running fraction on both sides of day 0: -1.25 minus -1 gives 0.25,
    // which is 21600 seconds.
    std::int64_t seconds = std::llround(std::fabs(date - static_cast<double>(day)) *
                                        static_cast<double>(SecondsPerDay));
    // A fraction that rounds up to 86400 seconds would roll into the next day, so it is capped at
    // 23:59:59.
    seconds = std::min(seconds, SecondsPerDay - 1);
    const QDate d = QDate(1899, 12, 30).addDays(day);
    return QDateTime(d, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

std::optional<OleDate> FileModificationDate(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return std::nullopt;
    return FromDateTime(info.lastModified());
}

} // namespace vellora::document
