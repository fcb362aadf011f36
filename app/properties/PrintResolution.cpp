/*
 * Works out how finely a month's photo prints from two sizes: the view window's pixel size after
 * rotation, and the inches the page picture takes up within the print area. It also formats the
 * result as text for the window.
 */
#include "app/properties/PrintResolution.h"

#include "app/composition/ComposeMonth.h"

#include <algorithm>
#include <cmath>

namespace vellora::properties {

QString PrintResolution::Text() const {
    if (!known) return QStringLiteral("Print resolution: unknown");
    // The dpi is rounded to the nearest whole number.
    QString text = QStringLiteral("Print resolution: %1 dpi").arg(std::lround(dpi));
    if (Low()) text += QStringLiteral(" - low for print");
    return text;
}

PrintResolution ComputePrintResolution(int sourceWidth, int sourceHeight, int rotation,
                                       const document::ViewRect& view, float areaX1, float areaY1,
                                       float areaX2, float areaY2) {
    PrintResolution result;
    // Codes 1 and 3 are quarter turns, which swap width and height.
    const bool turned = rotation == 1 || rotation == 3;
    const double turnedW = turned ? sourceHeight : sourceWidth;
    const double turnedH = turned ? sourceWidth : sourceHeight;
    const double viewW = turnedW * std::fabs(double(view.X2) - view.X1);
    const double viewH = turnedH * std::fabs(double(view.Y2) - view.Y1);
    // The print area stretches the A4 page picture into it.
    const double printW = (double(areaX2) - areaX1) / 100 * composition::A4WidthTwips / 1440;
    const double printH = (double(areaY2) - areaY1) / 100 * composition::A4HeightTwips / 1440;
    // A view under one pixel, or an empty print area, leaves known false.
    if (!(viewW >= 1 && viewH >= 1 && printW > 0 && printH > 0)) return result;

    // The view fills the page's width or the upper half of its height, whichever it meets
    // first (the page keeps the A4 proportions).
    const double a4W = composition::A4WidthTwips, a4H = composition::A4HeightTwips;
    double shareW, shareH;
    // A view proportionally wider than the A4 width against half the A4 height fills the width;
    // the other share follows from keeping the view's aspect.
    if (viewW / viewH >= a4W / (a4H / 2)) {
        shareW = 1;
        shareH = a4W * viewH / viewW / a4H;
    } else {
        shareH = 0.5;
        shareW = a4H / 2 * viewW / viewH / a4W;
    }
    // Pixels over printed inches in each direction; the lower value is kept as the result.
    const double dpiX = viewW / (shareW * printW);
    const double dpiY = viewH / (shareH * printH);
    result.known = std::isfinite(dpiX) && std::isfinite(dpiY);
    result.dpi = std::min(dpiX, dpiY);
    return result;
}

} // namespace vellora::properties
