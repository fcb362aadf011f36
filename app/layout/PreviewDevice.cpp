/*
 * Forwards each drawing call to the picture box it wraps, so the box's position, colours, line
 * width and font are the device's own state, and the box keeps everything drawn. Only pictures get
 * work of their own: a picture bigger than the screen pixels it will cover is smoothly shrunk to
 * that size before the box stretches it.
 */
#include "app/layout/PreviewDevice.h"

#include "platform/PictureBox.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QImage>

#include <cmath>

namespace vellora::layout {

double PreviewDevice::Width() const {
    return box_.Width();
}
double PreviewDevice::Height() const {
    return box_.Height();
}
double PreviewDevice::CurrentX() const {
    return box_.CurrentX();
}
double PreviewDevice::CurrentY() const {
    return box_.CurrentY();
}
void PreviewDevice::SetCurrentX(double x) {
    box_.SetCurrentX(x);
}
void PreviewDevice::SetCurrentY(double y) {
    box_.SetCurrentY(y);
}
int32_t PreviewDevice::FillColor() const {
    return box_.FillColor();
}
void PreviewDevice::SetFillColor(int32_t colour) {
    box_.SetFillColor(colour);
}
int PreviewDevice::DrawWidth() const {
    return box_.DrawWidth();
}
void PreviewDevice::SetDrawWidth(int dots) {
    box_.SetDrawWidth(dots);
}
QString PreviewDevice::FontName() const {
    return box_.FontName();
}
void PreviewDevice::SetFontName(const QString& name) {
    box_.SetFontName(name);
}
double PreviewDevice::FontSize() const {
    return box_.FontSize();
}
void PreviewDevice::SetFontSize(double points) {
    box_.SetFontSize(points);
}
void PreviewDevice::SetTransparentText() {
    box_.SetFontTransparent(true);
}

void PreviewDevice::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    box_.Line(x1, y1, x2, y2, colour);
}

void PreviewDevice::Print(const QString& text) {
    box_.Print(text);
}

double PreviewDevice::TextWidth(const QString& text) const {
    return box_.TextWidth(text);
}

void PreviewDevice::PaintPicture(const QImage& picture, double x, double y, double width,
                                 double height) {
    // A null picture is skipped, so the box is never handed one.
    if (picture.isNull()) return;
    // The box stretches by picking pixels; a big page picture shrunk that way shimmers, so it
    // is shrunk smoothly to the pixels it will cover first.
    const int w = static_cast<int>(platform::RoundHalfEven(width / platform::TwipsPerPixelX()));
    const int h = static_cast<int>(platform::RoundHalfEven(height / platform::TwipsPerPixelY()));
    // A picture is shrunk only when both sides get smaller. One that grows on either side, or
    // whose size rounds to 0 pixels, goes to the box as it is: 800x600 into 96x72 is smoothed
    // first, but 800x600 into 900x72 is not.
    if (w > 0 && h > 0 && w < picture.width() && h < picture.height()) {
        box_.PaintPicture(picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), x,
                          y, width, height);
        return;
    }
    box_.PaintPicture(picture, x, y, width, height);
}

} // namespace vellora::layout
