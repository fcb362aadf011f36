/*
 * Derives month names, weekday names and month boundaries from OLE dates through DateSerial,
 * letting out-of-range months roll into neighbouring years.
 */
#include "app/document/TimeModule.h"

#include "platform/Dialogs.h"

#include <QLocale>

#include <array>

namespace vellora::document {

QString NameOfMonth(int monthIndex) {
    // Built from a date so that any index names a real month, as the rest of the date code does.
    const OleDate date = DateSerial(2000, std::int64_t{1} + monthIndex, 1);
    return QLocale().standaloneMonthName(MonthOf(date), QLocale::LongFormat);
}

QString NameOfDay(int weekday) {
    static constexpr std::array<const char*, 7> Names = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // An out-of-range number interrupts with a message box before returning the empty text.
    if (weekday < 0 || weekday >= static_cast<int>(Names.size())) {
        ShowInfo(QStringLiteral("NameOfDay"), QStringLiteral("Unknown day"));
        return {};
    }
    return QString::fromLatin1(Names[static_cast<std::size_t>(weekday)]);
}

OleDate FirstDayOfMonth(OleDate date, int monthOffset) {
    return DateSerial(YearOf(date), std::int64_t{MonthOf(date)} + monthOffset, 1);
}

OleDate LastDayOfMonth(OleDate date, int monthOffset) {
    // Asking for day 0 of the following month yields the target month's last day; for example,
    // offset 0 in February asks for March 0.
    return DateSerial(YearOf(date), std::int64_t{MonthOf(date)} + monthOffset + 1, 0);
}

int DaysInMonth(OleDate date) {
    // Both ends are counted, so a 31-day month gives 30 days of difference plus one.
    return static_cast<int>(LastDayOfMonth(date, 0) - FirstDayOfMonth(date, 0)) + 1;
}

void ShowInfo(const QString& title, const QString& text) {
    platform::ui().MsgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Information, title);
}

} // namespace vellora::document
