#include "app/viewer/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace vellora::viewer {
namespace {

// Cells from the first to the last covering screen pixels lo .. hi (exclusive), in a grid of
// count cells of size cell.
void CoveredCells(double lo, double hi, int cell, int count, int& first, int& last) {
    first = 0;
    last = -1;
    if (cell <= 0 || count <= 0 || !(hi > 0) || !(lo < double(cell) * count)) return;
    first = std::clamp(static_cast<int>(std::floor(lo / cell)), 0, count - 1);
    last = std::clamp(static_cast<int>(std::ceil(hi / cell)) - 1, 0, count - 1);
}

} // namespace

ImageRect ViewGeometry::CellSource(int row, int column) const {
    const double s = Step();
    // Horizontally the sample point of a screen pixel is half a pixel (of the finer of screen
    // and image) from the rectangle's left edge.
    const double nudgeX = std::min(s, 1.0) / 2;
    // Vertically the scaler samples from the rectangle's bottom edge upward: moving the
    // rectangle up by a step less the same half puts each screen row's sample at the same
    // distance below that row's top edge.
    const double nudgeY = std::min(s, 1.0) / 2 - s;
    ImageRect r;
    r.X = column * CellWidth * s + ScrollX + nudgeX;
    r.Y = row * CellHeight * s + ScrollY + nudgeY;
    r.Width = CellWidth * s;
    r.Height = CellHeight * s;
    return r;
}

QPointF ViewGeometry::ControlToImage(QPointF p) const {
    return {p.x() * TwipsPerPixelX * Step() + ScrollX * TwipsPerPixelX,
            p.y() * TwipsPerPixelY * Step() + ScrollY * TwipsPerPixelY};
}

QPointF ViewGeometry::ImageToControl(QPointF t) const {
    return {(t.x() / TwipsPerPixelX - ScrollX) / Step(),
            (t.y() / TwipsPerPixelY - ScrollY) / Step()};
}

CellRange ViewGeometry::CellsTouched(double x, double y, double halfWidth,
                                     double halfHeight) const {
    CellRange range;
    const QPointF a = ImageToControl({x - std::abs(halfWidth), y - std::abs(halfHeight)});
    const QPointF b = ImageToControl({x + std::abs(halfWidth), y + std::abs(halfHeight)});
    CoveredCells(a.x() - 1, b.x() + 1, CellWidth, Columns, range.FirstColumn, range.LastColumn);
    CoveredCells(a.y() - 1, b.y() + 1, CellHeight, Rows, range.FirstRow, range.LastRow);
    if (range.Empty()) return CellRange{};
    return range;
}

QRect ViewGeometry::ImageArea(int imageWidth, int imageHeight) const {
    const double s = Step();
    const double nudge = std::min(s, 1.0) / 2;
    // The first screen pixel whose sample lies at or past an image position.
    auto first = [&](double position, double scroll, int grid) {
        const double pixel = std::ceil((position - scroll - nudge) / s - 1e-9);
        return static_cast<int>(std::clamp(pixel, 0.0, double(grid)));
    };
    const int left = first(0, ScrollX, GridWidth());
    const int top = first(0, ScrollY, GridHeight());
    const int right = first(imageWidth, ScrollX, GridWidth());
    const int bottom = first(imageHeight, ScrollY, GridHeight());
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

namespace {

double Centred(int imageSize, int grid, double step) {
    const double margin = std::floor((grid - imageSize / step) / 2);
    if (!(margin > 0)) return 0;
    return step >= 1 ? -std::round(margin * step) : -margin * step;
}

} // namespace

double ViewGeometry::CentredScrollX(int imageWidth) const {
    return Centred(imageWidth, GridWidth(), Step());
}

double ViewGeometry::CentredScrollY(int imageHeight) const {
    return Centred(imageHeight, GridHeight(), Step());
}

double ViewGeometry::ScrollExtentX(int imageWidth) const {
    return std::max(0.0, imageWidth - GridWidth() * Step());
}

double ViewGeometry::ScrollExtentY(int imageHeight) const {
    return std::max(0.0, imageHeight - GridHeight() * Step());
}

int ScrollMaximum(double extent, double zoom) {
    if (!(extent > 0) || !(zoom > 0)) return 0;
    const double pixels = std::ceil(extent * zoom / 100 - 1e-9);
    return static_cast<int>(std::min(pixels, 1e9));
}

double ScrollFromValue(int value, int maximum, double extent) {
    if (maximum <= 0) return 0;
    return std::clamp(value, 0, maximum) * extent / maximum;
}

int ValueFromScroll(double scroll, int maximum, double extent) {
    if (maximum <= 0 || !(extent > 0) || !(scroll > 0)) return 0;
    return static_cast<int>(std::lround(std::min(scroll, extent) * maximum / extent));
}

} // namespace vellora::viewer
