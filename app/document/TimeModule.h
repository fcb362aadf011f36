// Month and weekday names and month boundaries, on OLE dates. Month indexes are 0..11,
// weekday numbers 0 = Sunday .. 6 = Saturday.
#pragma once

#include "app/document/OleDate.h"

#include <QString>

namespace vellora::document {

// The month's full name in the user's locale; indexes past 11 (or below 0) roll over the year.
QString NameOfMonth(int monthIndex);

// The fixed English weekday name. Any other number shows "Unknown day" and gives an empty text.
QString NameOfDay(int weekday);

OleDate FirstDayOfMonth(OleDate date, int monthOffset);
OleDate LastDayOfMonth(OleDate date, int monthOffset);
int DaysInMonth(OleDate date);

// A message box with the information icon and an OK button.
void ShowInfo(const QString& title, const QString& text);

} // namespace vellora::document
