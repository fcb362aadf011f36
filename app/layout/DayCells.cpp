/*
 * Lays out one month as a grid of five rows of seven cells, each 1/7 of the width and 20 percent
 * of the height. Numbering starts before day 1 so that the first of the month lands in its weekday
 * column. Cells before day 1 or after the last day are blank and marked as outside the month. Days
 * that do not fit into the 35 cells are added to fifth-row cells.
 */
#include "app/layout/DayCells.h"

#include "app/document/TimeModule.h"

namespace vellora::layout {

DayCellTable BuildDayCells(document::OleDate displayDate) {
    // 100 / 7 is about 14.29 percent a column, and five rows of 20 percent fill the height.
    constexpr float ColumnWidth = 100.0f / 7;
    constexpr float RowHeight = 20;

    const document::OleDate first = document::FirstDayOfMonth(displayDate, 0);
    const int lastDay = document::DaysInMonth(first);
    const int w = document::WeekdayOf(first) + 1; // Sunday = 1 .. Saturday = 7
    // With the 1st on a Wednesday (w = 4) counting starts at -2, so the Sunday to Tuesday cells
    // get -2, -1 and 0 and stay blank.
    int day = 1 - (w - 1);

    DayCellTable cells;
    int n = 0;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 7; ++column) {
            DayCell& cell = cells[static_cast<std::size_t>(n)];
            cell.Column = column;
            cell.Row = row;
            cell.X = static_cast<float>(column) * ColumnWidth;
            cell.Y = static_cast<float>(row) * RowHeight;
            cell.Width = ColumnWidth;
            cell.Height = RowHeight;
            cell.InMonth = day >= 1 && day <= lastDay;
            cell.Text = cell.InMonth ? QString::number(day) : QString();
            ++n;
            ++day;
        }
    }
    // A sixth week shares the last row.
    n -= 7;
    while (day <= lastDay) {
        DayCell& cell = cells[static_cast<std::size_t>(n)];
        cell.Text += QLatin1Char('/') + QString::number(day);
        ++n;
        ++day;
    }
    return cells;
}

} // namespace vellora::layout
