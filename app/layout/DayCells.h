// The day grid of a month page as a table of cells: five rows of seven days, Sunday first.
// Positions and sizes are percent of the grid window.
#pragma once

#include "app/document/OleDate.h"

#include <QString>

#include <array>

namespace vellora::layout {

struct DayCell {
    QString Text; // the day number; "23/30" when a sixth week shares the cell
    bool InMonth = false;
    int Column = 0; // 0 = Sunday .. 6 = Saturday
    int Row = 0;    // 0..4
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

inline constexpr int DayCellsUsed = 35;

// Room for 36 cells; 0..34 are used.
using DayCellTable = std::array<DayCell, 36>;

// The cells of the month of displayDate. Days of a sixth week join the fifth-row cell of the
// same weekday, the two numbers separated by "/".
DayCellTable BuildDayCells(document::OleDate displayDate);

} // namespace vellora::layout
