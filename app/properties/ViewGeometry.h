// The geometry of the view rectangle over the full-size source view: where the drawn picture
// lies, placing the rectangle from a view window and reading it back, dragging a corner, and
// turning a view window with the picture. Positions are pixels of the source view, from its
// top-left; view windows are fractions 0..1 of the turned picture with Y from the bottom.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QPointF>
#include <QRectF>

namespace vellora::properties {

// The drawn picture inside the source view.
struct ImageArea {
    double ImgLeft = 0;
    double ImgTop = 0;
    double ImgRight = 0;
    double ImgBottom = 0;

    double ImgWidth() const { return ImgRight - ImgLeft; }
    double ImgHeight() const { return ImgBottom - ImgTop; }
    bool Usable() const { return ImgWidth() > 0 && ImgHeight() > 0; }
};

// Corners in the order the nearest-corner search visits them.
enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

// A corner grabs the pointer closer than this; the rectangle stays at least MinRectSize wide
// and high (pixels).
inline constexpr double CornerGrab = 8;
inline constexpr double MinRectSize = 20;

double CornerDistance(double dx, double dy);
QPointF CornerPoint(const QRectF& rect, int corner);
// The corner of rect nearest to p (an earlier corner wins a tie), and its distance.
int NearestCorner(const QRectF& rect, QPointF p, double* distance = nullptr);
// The corner that a press at p grabs, or -1 when every corner is CornerGrab or more away.
int GrabbedCorner(const QRectF& rect, QPointF p);

// The rectangle after dragging `corner` to p: the opposite edges stay, a result narrower or
// lower than MinRectSize leaves rect as it was, and the rectangle is cut back to the drawn
// picture. The aspect ratio is free.
QRectF DragCorner(const QRectF& rect, int corner, QPointF p, const ImageArea& area);

// The rectangle that shows the view window over the drawn picture.
QRectF PlaceViewRectangle(const document::ViewRect& view, const ImageArea& area);
// The view window the rectangle shows, each value clamped to 0..1.
document::ViewRect ReadViewRectangle(const QRectF& rect, const ImageArea& area);

// Swaps a and b when a > b.
void SwapBiggerSingle(float& a, float& b);

// Quarter turns clockwise from rotation code `from` to `to`, as -1, 0, 1 or 2 (or -2): three
// turns one way count as one the other way.
int QuarterTurns(int from, int to);
// The view window turned with the picture by d quarter turns clockwise, then ordered so that
// X1 <= X2 and Y1 <= Y2.
document::ViewRect TurnViewWindow(const document::ViewRect& view, int d);

} // namespace vellora::properties
