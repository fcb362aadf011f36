#include "app/layout/DayCells.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace vellora::layout {
namespace {

// The texts of the 35 grid cells, row by row, "." for a cell outside the month.
QStringList Texts(int year, int month) {
    const DayCellTable cells = BuildDayCells(document::DateSerial(year, month, 1));
    QStringList texts;
    for (int n = 0; n < DayCellsUsed; ++n) {
        const DayCell& cell = cells[static_cast<std::size_t>(n)];
        EXPECT_EQ(cell.InMonth, !cell.Text.isEmpty()) << n;
        texts << (cell.InMonth ? cell.Text : QStringLiteral("."));
    }
    return texts;
}

QString Row(const QStringList& texts, int row) {
    return texts.mid(row * 7, 7).join(' ');
}

struct MonthCase {
    int year;
    int month;
    const char* firstRow;
    const char* lastRow;
};

class DayCellsMonthTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(DayCellsMonthTest, RowsHoldTheRightDays) {
    const MonthCase& c = GetParam();
    const QStringList texts = Texts(c.year, c.month);
    EXPECT_EQ(Row(texts, 0), c.firstRow);
    EXPECT_EQ(Row(texts, 4), c.lastRow);
}

INSTANTIATE_TEST_SUITE_P(
    Months, DayCellsMonthTest,
    ::testing::Values(
        // Starts on Saturday with 31 days: the 30th and 31st share the fifth row.
        MonthCase{2005, 1, ". . . . . . 1", "23/30 24/31 25 26 27 28 29"},
        // Starts on Sunday with 28 days: four full rows, the fifth empty.
        MonthCase{2009, 2, "1 2 3 4 5 6 7", ". . . . . . ."},
        // Starts on Sunday.
        MonthCase{2006, 1, "1 2 3 4 5 6 7", "29 30 31 . . . ."},
        // Starts on Saturday with 30 days: only the 30th joins the fifth row.
        MonthCase{2006, 4, ". . . . . . 1", "23/30 24 25 26 27 28 29"},
        // Starts on Friday with 31 days.
        MonthCase{2004, 10, ". . . . . 1 2", "24/31 25 26 27 28 29 30"}),
    [](const ::testing::TestParamInfo<MonthCase>& info) {
        return QStringLiteral("Y%1M%2").arg(info.param.year).arg(info.param.month).toStdString();
    });

TEST(DayCellsTest, CellsKnowTheirPlaceInTheGrid) {
    const DayCellTable cells = BuildDayCells(document::DateSerial(2005, 1, 1));
    const DayCell& cell = cells[16]; // row 2, Tuesday
    EXPECT_EQ(cell.Row, 2);
    EXPECT_EQ(cell.Column, 2);
    EXPECT_FLOAT_EQ(cell.X, 200.0f / 7);
    EXPECT_FLOAT_EQ(cell.Y, 40);
    EXPECT_FLOAT_EQ(cell.Width, 100.0f / 7);
    EXPECT_FLOAT_EQ(cell.Height, 20);
    EXPECT_EQ(cell.Text, "11");
    EXPECT_TRUE(cells[35].Text.isEmpty()); // the spare cell stays unused
}

} // namespace
} // namespace vellora::layout
