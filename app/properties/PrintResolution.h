// How finely a month's photo will print: the pixels of its view window (after rotation) over the
// printed size of the page picture on A4 within the print area.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QString>

namespace vellora::properties {

// Below this the photo prints visibly soft.
inline constexpr double LowPrintDpi = 150;

struct PrintResolution {
    bool known = false; // false: no usable picture size or print area
    double dpi = 0;     // the lower of the two directions
    bool Low() const { return known && dpi < LowPrintDpi; }
    // "Print resolution: 243 dpi", with " - low for print" when it is low.
    QString Text() const;
};

// sourceWidth x sourceHeight: the full-size picture as composed (over-zoom border included),
// before rotation. Print area in percent of the paper (left, top, right, bottom).
PrintResolution ComputePrintResolution(int sourceWidth, int sourceHeight, int rotation,
                                       const document::ViewRect& view, float areaX1, float areaY1,
                                       float areaX2, float areaY2);

} // namespace vellora::properties
