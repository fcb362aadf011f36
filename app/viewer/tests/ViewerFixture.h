// Pictures and checks shared by the viewer's tests.
#pragma once

#include "image/cDIBSection.h"

#include <QImage>
#include <QRgb>

#include <vector>

class QWidget;

namespace vellora::viewer {
class PicControl;
}

namespace vellora::viewer::testing {

// A picture whose every pixel tells where it is: red = x mod 256, green = y mod 256, blue the
// high bits of both (pictures up to 4096 pixels a side).
QImage CoordinatePicture(int width, int height);
QRgb CoordinateColour(int x, int y);

// The pixel (x, y), counted from the top-left, of an image as a Qt colour.
QRgb PixelOf(const image::cDIBSection& image, int x, int y);
// The image's pixel bytes, for comparing before and after.
std::vector<uint8_t> BytesOf(const image::cDIBSection& image);

// A control of 8 x 8 cells of cellWidth x cellHeight pixels, shown and exposed.
void ShowWithCells(PicControl& control, int cellWidth, int cellHeight);
// Lets queued repaints and paint events run.
void Settle();
// Every cell's paint count back to 0, and each cell's count.
void ResetPaintCounts(PicControl& control);
std::vector<int> PaintCounts(PicControl& control);

} // namespace vellora::viewer::testing
