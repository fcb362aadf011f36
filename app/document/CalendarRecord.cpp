/*
 * Holds the process-wide record and two helpers for one record: resetting it to an empty document,
 * and clamping one month's view window to 0..1.
 */
#include "app/document/CalendarRecord.h"

#include <cmath>
#include <string>

namespace vellora::document {

CalendarRecord Calendar;

MonthIndexError::MonthIndexError(int month)
    : std::out_of_range("Month index " + std::to_string(month) + " is out of range (0 to 11)"),
      month_(month) {}

void NewDocument(CalendarRecord& calendar, std::int32_t year) {
    // Assigning a default record first clears every picture, text and date before the version and
    // year are set.
    calendar = CalendarRecord{};
    calendar.Version = CurrentVersion;
    calendar.Year = year;
}

namespace {
float ClampFraction(float value) {
    // NaN fails both comparisons, so it is tested for directly and becomes 0 instead of passing
    // through unchanged.
    if (std::isnan(value) || value < 0.0f) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}
} // namespace

void ClampViewWindow(CalendarRecord& calendar, int month) {
    // MonthArray checks the month, so a bad index throws MonthIndexError before any fraction
    // changes.
    ViewRect& v = calendar.ViewWindow[month];
    v.X1 = ClampFraction(v.X1);
    v.Y1 = ClampFraction(v.Y1);
    v.X2 = ClampFraction(v.X2);
    v.Y2 = ClampFraction(v.Y2);
}

} // namespace vellora::document
