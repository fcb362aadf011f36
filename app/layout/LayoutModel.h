// The page state the main window and the command-line tool share: which month is displayed,
// the print area, and the size of the main preview. Plain values, no window.
#pragma once

#include "app/document/OleDate.h"

#include <QSize>

namespace vellora::layout {

class LayoutModel {
public:
    // The first day of the month being displayed.
    document::OleDate DisplayDate = 0;

    // The print area in percent of the paper (left, top, right, bottom), as the main window's
    // four print-area fields hold it.
    float PrintAreaX1 = 0;
    float PrintAreaY1 = 0;
    float PrintAreaX2 = 97;
    float PrintAreaY2 = 94;

    // The main preview's size in pixels.
    QSize PreviewSize{300, 424};

    // DisplayDate becomes the first day of the month (0 = January) of the year.
    void ShowMonth(int year, int monthIndex);
    // 0 = January.
    int DisplayMonthIndex() const;
    // Each value within 0..100, left < right and top < bottom.
    bool PrintAreaValid() const;
    static bool PrintAreaValid(float x1, float y1, float x2, float y2);
};

} // namespace vellora::layout
