/*
 * Converts between the displayed month and the serial date of its first day, and checks a print
 * area given in percent.
 */
#include "app/layout/LayoutModel.h"

namespace vellora::layout {

void LayoutModel::ShowMonth(int year, int monthIndex) {
    // DateSerial rolls months over, so (2005, 0) gives 1 January 2005 and month index 12 gives
    // January of the next year.
    DisplayDate = document::DateSerial(year, std::int64_t{monthIndex} + 1, 1);
}

int LayoutModel::DisplayMonthIndex() const {
    return document::MonthOf(DisplayDate) - 1;
}

bool LayoutModel::PrintAreaValid() const {
    return PrintAreaValid(PrintAreaX1, PrintAreaY1, PrintAreaX2, PrintAreaY2);
}

bool LayoutModel::PrintAreaValid(float x1, float y1, float x2, float y2) {
    const auto inRange = [](float v) { return v >= 0 && v <= 100; }; // false for NaN
    return inRange(x1) && inRange(y1) && inRange(x2) && inRange(y2) && x1 < x2 && y1 < y2;
}

} // namespace vellora::layout
