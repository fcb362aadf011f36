/*
 * Tests the serial-date helpers, which count days from 30 December 1899 with the time of day as
 * the fraction. The cases cover month and day roll-over, month boundaries and lengths, NaN and
 * huge inputs, day and month names, and conversion between file times and serial dates. A
 * ScopedRecorder collects message boxes, so the day-name test checks the dialog that a bad index
 * raises. Tests that change the default QLocale set it back to C at the end, so later tests start
 * from the same locale.
 */
#include "app/document/TimeModule.h"

#include "platform/testing/RecordingDialogs.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace vellora::document;

TEST(OleDate, DaysCountFrom30December1899) {
    EXPECT_EQ(DateSerial(1899, 12, 30), 0.0);
    EXPECT_EQ(DateSerial(1899, 12, 29), -1.0);
    EXPECT_EQ(DateSerial(1900, 1, 1), 2.0);
    EXPECT_EQ(DateSerial(2000, 1, 1), 36526.0);
    EXPECT_EQ(WeekdayOf(DateSerial(2000, 1, 1)), 6); // a Saturday
    EXPECT_EQ(WeekdayOf(DateSerial(2005, 5, 1)), 0); // a Sunday
    // Day 0 is a Saturday (6) and 1 January 2000 is 36526 = 7 x 5218 days later, also a Saturday.
    // So a weekday is (serial + 6) mod 7, and a negative serial must wrap to 0..6: day -1 gives 5,
    // a Friday.
    EXPECT_EQ(WeekdayOf(-1.0), 5);
}

TEST(OleDate, MonthsAndDaysRollOverInBothDirections) {
    struct Case {
        int y, m, d;
        int year, month, day;
    };
    // Each case gives the year, month and day passed to DateSerial and the date it should
    // normalise to. Month 0 of 2005 is December 2004, month -11 is January 2004, and day 0 of
    // March is the last day of February: 28 in 2005, 29 in 2024.
    const Case cases[] = {
        {2005, 0, 1, 2004, 12, 1},   {2005, 13, 1, 2006, 1, 1}, {2005, -11, 1, 2004, 1, 1},
        {2005, 25, 1, 2007, 1, 1},   {2005, 3, 0, 2005, 2, 28}, {2024, 3, 0, 2024, 2, 29},
        {2005, 1, 0, 2004, 12, 31},  {2005, 1, 32, 2005, 2, 1}, {2005, 12, 32, 2006, 1, 1},
        {2005, 1, -30, 2004, 12, 1},
    };
    for (const Case& c : cases) {
        const OleDate d = DateSerial(c.y, c.m, c.d);
        EXPECT_EQ(YearOf(d), c.year) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(MonthOf(d), c.month) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(DayOf(d), c.day) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(TimeModule, MonthBoundaries) {
    // The 0.75 of a day checks that the time of day is ignored. Offset 1 gives the next month and
    // -12 the same month a year earlier.
    const OleDate dec15 = DateSerial(2005, 12, 15) + 0.75;
    EXPECT_EQ(LastDayOfMonth(dec15, 0), DateSerial(2005, 12, 31));
    EXPECT_EQ(FirstDayOfMonth(dec15, 1), DateSerial(2006, 1, 1));
    EXPECT_EQ(FirstDayOfMonth(dec15, -12), DateSerial(2004, 12, 1));
    EXPECT_EQ(LastDayOfMonth(DateSerial(2005, 1, 10), -1), DateSerial(2004, 12, 31));

    // 2100 is not a leap year and 2000 is. Each month is probed on day 1, day 15 and its last day,
    // so the length must not depend on the day passed in.
    const std::tuple<int, int, int> lengths[] = {{2024, 2, 29}, {2100, 2, 28}, {2000, 2, 29},
                                                 {2005, 2, 28}, {2005, 4, 30}, {2005, 12, 31}};
    for (const auto& [year, month, days] : lengths) {
        for (int day : {1, 15, days}) {
            EXPECT_EQ(DaysInMonth(DateSerial(year, month, day)), days) << year << "-" << month;
        }
    }
}

TEST(TimeModule, DatesOutsideTheRangeDoNotBreakTheHelpers) {
    // NaN, plus or minus 1e300 and OleDateMax must still give a real month length. Years beyond
    // the range are clamped to 9999 and 100.
    for (OleDate d : {std::nan(""), 1e300, -1e300, OleDateMax}) {
        const int days = DaysInMonth(d);
        EXPECT_GE(days, 28);
        EXPECT_LE(days, 31);
    }
    EXPECT_EQ(YearOf(1e300), 9999);
    EXPECT_EQ(YearOf(-1e300), 100);
}

TEST(TimeModule, NameOfDayIsFixedEnglish) {
    // Message boxes raised while the recorder exists go into its messages list instead of onto the
    // screen.
    vellora::platform::testing::ScopedRecorder dialogs;
    // Under a German default locale the day names stay English, unlike the month names tested
    // below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                           "Thursday", "Friday", "Saturday"};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(NameOfDay(n), QString::fromLatin1(names[n]));
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(dialogs->messages.empty());

    // Each out-of-range index gives an empty name and one "Unknown day" information box, so two
    // messages are expected.
    for (int bad : {7, -1})
        EXPECT_TRUE(NameOfDay(bad).isEmpty());
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Unknown day"));
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("NameOfDay"));
    EXPECT_EQ(dialogs->messages[0].icon, vellora::platform::MsgIcon::Information);
}

TEST(TimeModule, NameOfMonthFollowsTheLocaleAndRollsOver) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(NameOfMonth(0), QStringLiteral("January"));
    EXPECT_EQ(NameOfMonth(11), QStringLiteral("December"));
    // Index 12 wraps to January and -1 to December, so negative indices are folded into 0..11 as
    // well.
    EXPECT_EQ(NameOfMonth(12), QStringLiteral("January"));
    EXPECT_EQ(NameOfMonth(-1), QStringLiteral("December"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NameOfMonth(2), QStringLiteral("M\u00e4rz"));
    QLocale::setDefault(QLocale::c());
}

TEST(OleDate, FileModificationTimeRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QDateTime stamp(QDate(2005, 12, 15), QTime(17, 45, 31));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    const std::optional<OleDate> date = FileModificationDate(path);
    ASSERT_TRUE(date);
    // 17:45:31 is 61200 + 2700 + 31 = 63931 seconds, added to the day's serial as 63931 / 86400 of
    // a day.
    EXPECT_EQ(*date, DateSerial(2005, 12, 15) + (17 * 3600 + 45 * 60 + 31) / 86400.0);
    EXPECT_EQ(ToDateTime(*date), stamp);
    // Reading the same file twice must give the identical double.
    EXPECT_EQ(FileModificationDate(path), date); // compared for exact equality later
    EXPECT_FALSE(FileModificationDate(dir.filePath(QStringLiteral("none.jpg"))));

    // Before day 0 the fraction still counts forwards.
    const QDateTime early(QDate(1899, 12, 29), QTime(6, 0));
    // Under that rule 06:00 on day -1 is -1.25, not -0.75. The integer part names the day and the
    // fraction's size is the time since midnight.
    EXPECT_EQ(FromDateTime(early), -1.25);
    EXPECT_EQ(ToDateTime(-1.25), early);
}
