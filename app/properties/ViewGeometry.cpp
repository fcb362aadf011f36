/*
 * Converts a month's view window between stored unit coordinates, whose y runs up from the bottom,
 * and a pixel rectangle over the shown image area. It also finds and drags the rectangle's corners
 * and turns a view window by quarter turns when the rotation changes.
 */
#include "app/properties/ViewGeometry.h"

#include "app/composition/MakeViews.h"

#include <cmath>

namespace vellora::properties {

double CornerDistance(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

QPointF CornerPoint(const QRectF& rect, int corner) {
    switch (corner) {
    case TopLeft:
        return rect.topLeft();
    case TopRight:
        return {rect.left() + rect.width(), rect.top()};
    case BottomRight:
        return {rect.left() + rect.width(), rect.top() + rect.height()};
    default:
        return {rect.left(), rect.top() + rect.height()};
    }
}

int NearestCorner(const QRectF& rect, QPointF p, double* distance) {
    int best = 0;
    double bestDistance = 0;
    for (int corner = TopLeft; corner <= BottomLeft; ++corner) {
        const QPointF c = CornerPoint(rect, corner);
        const double d = CornerDistance(p.x() - c.x(), p.y() - c.y());
        // TopLeft seeds the search; the strict comparison keeps the earlier corner on ties.
        if (corner == TopLeft || d < bestDistance) {
            best = corner;
            bestDistance = d;
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

int GrabbedCorner(const QRectF& rect, QPointF p) {
    double distance = 0;
    const int corner = NearestCorner(rect, p, &distance);
    // Returns -1 when no corner lies within CornerGrab.
    return distance < CornerGrab ? corner : -1;
}

QRectF DragCorner(const QRectF& rect, int corner, QPointF p, const ImageArea& area) {
    double L = rect.left(), T = rect.top(), W = rect.width(), H = rect.height();
    const double X = p.x(), Y = p.y();
    // A non-finite pointer position leaves the rectangle as it was.
    if (!std::isfinite(X) || !std::isfinite(Y)) return rect;
    // The dragged corner follows the pointer while the opposite corner stays put.
    if (corner == TopLeft || corner == BottomLeft) {
        W = L + W - X;
        L = X;
    } else {
        W = X - L;
    }
    if (corner == TopLeft || corner == TopRight) {
        H = T + H - Y;
        T = Y;
    } else {
        H = Y - T;
    }
    // A drag that would make a side shorter than MinRectSize, including one that crosses the
    // opposite corner, is refused whole.
    if (W < MinRectSize || H < MinRectSize) return rect;
    // After the size check, the rectangle is clipped to the image area.
    if (L < area.ImgLeft) {
        W -= area.ImgLeft - L;
        L = area.ImgLeft;
    }
    if (T < area.ImgTop) {
        H -= area.ImgTop - T;
        T = area.ImgTop;
    }
    if (L + W > area.ImgRight) W = area.ImgRight - L;
    if (T + H > area.ImgBottom) H = area.ImgBottom - T;
    return {L, T, W, H};
}

QRectF PlaceViewRectangle(const document::ViewRect& view, const ImageArea& area) {
    const double w = double(view.X2) - view.X1;
    const double h = double(view.Y2) - view.Y1;
    // Y1 counts from the bottom: for Y1 = 0.2 and Y2 = 0.5, h = 0.3 and top = 0.5, halfway down
    // the image.
    const double top = 1.0 - view.Y1 - h;
    return {area.ImgLeft + view.X1 * area.ImgWidth(), area.ImgTop + top * area.ImgHeight(),
            w * area.ImgWidth(), h * area.ImgHeight()};
}

document::ViewRect ReadViewRectangle(const QRectF& rect, const ImageArea& area) {
    // An unusable area yields the full window.
    if (!area.Usable()) return {0, 0, 1, 1};
    const double x = (rect.left() - area.ImgLeft) / area.ImgWidth();
    const double t = (rect.top() - area.ImgTop) / area.ImgHeight();
    const double w = rect.width() / area.ImgWidth();
    const double h = rect.height() / area.ImgHeight();
    const double y = 1 - t - h;
    document::ViewRect view{float(x), float(y), float(x + w), float(y + h)};
    composition::MakeViews::ClampUnit(view.X1);
    composition::MakeViews::ClampUnit(view.Y1);
    composition::MakeViews::ClampUnit(view.X2);
    composition::MakeViews::ClampUnit(view.Y2);
    return view;
}

void SwapBiggerSingle(float& a, float& b) {
    if (a > b) std::swap(a, b);
}

int QuarterTurns(int from, int to) {
    int d = to - from;
    // Folds the difference of rotation indices so 0 to 3 is one turn back (-1) and 3 to 0 is one
    // turn forward; differences of 2 and -2 stay as they are.
    if (d == 3) d = -1;
    if (d == -3) d = 1;
    return d;
}

document::ViewRect TurnViewWindow(const document::ViewRect& v, int d) {
    document::ViewRect t = v;
    switch (d) {
    case 1:
        // For {0.1, 0.2, 0.4, 0.6} this gives {0.2, 0.9, 0.6, 0.6}, which the swaps below turn
        // into {0.2, 0.6, 0.6, 0.9}.
        t = {v.Y1, 1 - v.X1, v.Y2, 1 - v.X2};
        break;
    case -1:
        t = {1 - v.Y1, v.X1, 1 - v.Y2, v.X2};
        break;
    case 2:
    case -2:
        t = {1 - v.X1, 1 - v.Y1, 1 - v.X2, 1 - v.Y2};
        break;
    // Any other count, such as 0, leaves the window unchanged.
    default:
        break;
    }
    // Mirroring reverses a pair's order, so the swaps restore X1 <= X2 and Y1 <= Y2.
    SwapBiggerSingle(t.X1, t.X2);
    SwapBiggerSingle(t.Y1, t.Y2);
    return t;
}

} // namespace vellora::properties
