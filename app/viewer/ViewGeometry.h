// The arithmetic of the picture view, without a window: which part of the image each grid cell
// shows, where a point of the control lies in the image, which cells a rectangle of the image
// touches, and how a scroll bar's value maps onto the image.
//
// Image positions are top-down; the view's position (ScrollX, ScrollY) is in image pixels and
// Zoom in percent (100 shows one image pixel a screen pixel). Pointer and brush positions are
// twips of the image, as the brush and drawing members of the image take them.
#pragma once

#include <QPointF>
#include <QRect>

namespace vellora::viewer {

// A rectangle of the image in top-down pixels; fractions allowed.
struct ImageRect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};

// Columns and rows of the grid, inclusive; empty when the rectangle misses the grid.
struct CellRange {
    int FirstColumn = 0;
    int LastColumn = -1;
    int FirstRow = 0;
    int LastRow = -1;

    bool Empty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
    bool Contains(int row, int column) const {
        return row >= FirstRow && row <= LastRow && column >= FirstColumn && column <= LastColumn;
    }
};

struct ViewGeometry {
    int Columns = 8;
    int Rows = 8;
    int CellWidth = 0; // screen pixels
    int CellHeight = 0;
    double Zoom = 100;
    double ScrollX = 0;
    double ScrollY = 0;
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;

    int GridWidth() const { return Columns * CellWidth; }
    int GridHeight() const { return Rows * CellHeight; }
    // Image pixels per screen pixel.
    double Step() const { return 100.0 / Zoom; }

    // The source rectangle that the scaled paste of cell (row, column) takes. The scaler picks
    // for each screen pixel the image pixel under a sample point; the rectangle is shifted a
    // fraction of a pixel so that the sample points lie inside pixels, never on their edges:
    // at zoom 100 each screen pixel then shows exactly one image pixel, at 200 each image pixel
    // fills 2 x 2 screen pixels, at 50 every second pixel shows. (The scaler's horizontal step
    // is a little short of the exact ratio, so a sample on a pixel edge would fall back one
    // pixel.)
    ImageRect CellSource(int row, int column) const;

    // A point of the control (pixels from the grid's top-left) in image twips.
    QPointF ControlToImage(QPointF controlPixels) const;
    // Image twips to control pixels.
    QPointF ImageToControl(QPointF imageTwips) const;

    // The cells that the image rectangle centred on (x, y) with the half sizes (all twips)
    // touches on the screen, clamped to the grid. One screen pixel of margin covers the
    // scaler's rounding.
    CellRange CellsTouched(double x, double y, double halfWidth, double halfHeight) const;

    // The pixels of the grid that show pixels of an image of that size (the scaler paints
    // black around the image).
    QRect ImageArea(int imageWidth, int imageHeight) const;

    // Where the view starts on an axis where the whole image fits: a negative position that
    // centres the image, on a whole screen pixel (and a whole image pixel when zoomed out).
    double CentredScrollX(int imageWidth) const;
    double CentredScrollY(int imageHeight) const;

    // How far the view can move over an image of that size, in image pixels (0 when the image
    // fits).
    double ScrollExtentX(int imageWidth) const;
    double ScrollExtentY(int imageHeight) const;
};

// A scroll bar spans the scrollable extent in screen pixels at the zoom.
int ScrollMaximum(double extentImagePixels, double zoom);
// Linear: 0 is the start, maximum the end of the extent.
double ScrollFromValue(int value, int maximum, double extentImagePixels);
int ValueFromScroll(double scroll, int maximum, double extentImagePixels);

} // namespace vellora::viewer
