/*
 * Keeps a PictureBox's drawing in a 32-bit QImage whose size is the twip size at the screen's
 * twips per pixel, less the border on each side. Every size or border change goes through Rebuild,
 * which copies the old drawing into the new image. Line, Box, Circle, Print and PaintPicture open
 * a QPainter on that image through Begin and convert twip positions by floor division. PSet and
 * Point read or write single pixels directly, and most drawing calls move the current position.
 */
#include "platform/PictureBox.h"

#include "platform/PixelBuffer.h"

#include "platform/Colour.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellora::platform {
namespace {

// Far-off positions are pinned so that no conversion overflows.
int Pinned(double pixels) {
    // Written as a negated comparison so that NaN also lands on the low bound.
    if (!(pixels > -1e8)) return -100'000'000;
    return pixels < 1e8 ? static_cast<int>(pixels) : 100'000'000;
}

// Pixel index of a position.
int ToPixel(double twips, double twipsPerPixel) {
    // Floor rather than truncation: -1 twip at 15 twips per pixel is -0.07, which gives pixel -1,
    // off the surface, rather than pixel 0.
    return Pinned(std::floor(twips / twipsPerPixel));
}

int PixelCount(double twips, double twipsPerPixel, int border) {
    // Example: 1500 twips at 15 twips per pixel is 100 pixels; a border of 1 takes one from each
    // side, leaving 98.
    const double p = RoundHalfEven(twips / twipsPerPixel) - 2.0 * border;
    // Zero, negative and NaN sizes give no pixels, and so an empty image.
    if (!(p > 0)) return 0;
    return p < 1e6 ? static_cast<int>(p) : 1'000'000;
}

} // namespace

PictureBox::PictureBox(double widthTwips, double heightTwips, int borderPixels)
    : width_(widthTwips), height_(heightTwips), border_(std::max(0, borderPixels)) {
    // image_ starts null with width 0, so Rebuild builds the first image unless the computed size
    // is empty.
    Rebuild();
}

void PictureBox::SetSize(double widthTwips, double heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
    Rebuild();
}

void PictureBox::SetBorderPixels(int pixels) {
    border_ = std::max(0, pixels);
    Rebuild();
}

double PictureBox::ScaleWidth() const {
    return PixelWidth() * TwipsPerPixelX();
}
double PictureBox::ScaleHeight() const {
    return PixelHeight() * TwipsPerPixelY();
}

void PictureBox::Rebuild() {
    const int w = PixelCount(width_, TwipsPerPixelX(), border_);
    const int h = PixelCount(height_, TwipsPerPixelY(), border_);
    // An unchanged size keeps the drawing as it is, with no copy.
    if (image_.width() == w && image_.height() == h) return;
    QImage next;
    if (w > 0 && h > 0) {
        next = QImage(w, h, QImage::Format_RGB32);
        // A null result means the allocation failed; the old drawing is dropped rather than kept
        // at the wrong size.
        if (next.isNull()) {
            // Left empty; whoever draws the page learns of it through the failure count.
            PixelBuffer::NoteAllocationFailure();
            image_ = QImage();
            return;
        }
        next.fill(ToQColor(backColour_));
        // Text in points comes out at the screen's size.
        next.setDotsPerMeterX(static_cast<int>(std::lround(1440.0 / TwipsPerPixelX() / 0.0254)));
        next.setDotsPerMeterY(static_cast<int>(std::lround(1440.0 / TwipsPerPixelY() / 0.0254)));
        // The old drawing goes to the top-left; whatever falls beyond the new size is clipped, and
        // the newly exposed area keeps the fill.
        if (!image_.isNull()) {
            QPainter painter(&next);
            painter.drawImage(0, 0, image_);
        }
    }
    image_ = std::move(next);
}

int PictureBox::ToPixelX(double twips) const {
    return ToPixel(twips, TwipsPerPixelX());
}
int PictureBox::ToPixelY(double twips) const {
    return ToPixel(twips, TwipsPerPixelY());
}

QColor PictureBox::Colour(std::optional<int32_t> colour) const {
    return ToQColor(colour.value_or(foreColour_));
}

bool PictureBox::Begin(QPainter& painter) {
    // A null image cannot be painted on; Line, Box and Circle then return before moving the
    // current position.
    if (image_.isNull() || !painter.begin(&image_)) return false;
    // Without antialiasing, lines and edges land on whole pixels and Point reads back the exact
    // colour drawn.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    return true;
}

void PictureBox::SetBackColor(int32_t colour) {
    backColour_ = colour;
    // Cls also moves the current position back to (0, 0).
    Cls();
}

void PictureBox::Cls() {
    if (!image_.isNull()) image_.fill(ToQColor(backColour_));
    currentX_ = 0;
    currentY_ = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<int32_t> colour) {
    QPainter painter;
    if (!Begin(painter)) return;
    painter.setPen(QPen(Colour(colour), drawWidth_));
    painter.drawLine(QPoint(ToPixelX(x1), ToPixelY(y1)), QPoint(ToPixelX(x2), ToPixelY(y2)));
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::Box(double x1, double y1, double x2, double y2, std::optional<int32_t> colour,
                     bool filled) {
    QPainter painter;
    if (!Begin(painter)) return;
    // The corners are sorted so that QRect(a, b) includes both corner pixels, whichever way round
    // they were given.
    const QPoint a(std::min(ToPixelX(x1), ToPixelX(x2)), std::min(ToPixelY(y1), ToPixelY(y2)));
    const QPoint b(std::max(ToPixelX(x1), ToPixelX(x2)), std::max(ToPixelY(y1), ToPixelY(y2)));
    if (filled) {
        painter.fillRect(QRect(a, b), Colour(colour));
    } else {
        painter.setPen(QPen(Colour(colour), drawWidth_));
        const QLine edges[] = {{a.x(), a.y(), b.x(), a.y()},
                               {b.x(), a.y(), b.x(), b.y()},
                               {b.x(), b.y(), a.x(), b.y()},
                               {a.x(), b.y(), a.x(), a.y()}};
        painter.drawLines(edges, 4);
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::Circle(double x, double y, double radius, std::optional<int32_t> colour) {
    QPainter painter;
    if (!Begin(painter)) return;
    painter.setPen(QPen(Colour(colour), drawWidth_));
    painter.setBrush(fillSolid_ ? QBrush(ToQColor(fillColour_)) : QBrush(Qt::NoBrush));
    // Pixel k covers [k, k + 1) for the painter: a position on pixel k means its centre.
    const QPointF centre(x / TwipsPerPixelX() + 0.5, y / TwipsPerPixelY() + 0.5);
    // Each radius is scaled on its own axis, so unequal twips per pixel on the two axes give an
    // ellipse.
    painter.drawEllipse(centre, radius / TwipsPerPixelX(), radius / TwipsPerPixelY());
    currentX_ = x;
    currentY_ = y;
}

void PictureBox::PSet(double x, double y, std::optional<int32_t> colour) {
    const int px = ToPixelX(x);
    const int py = ToPixelY(y);
    // Positions off the image are ignored, but the current position still moves.
    if (image_.valid(px, py)) image_.setPixel(px, py, Colour(colour).rgb());
    currentX_ = x;
    currentY_ = y;
}

int32_t PictureBox::Point(double x, double y) const {
    const int px = ToPixelX(x);
    const int py = ToPixelY(y);
    // Positions off the image, and any position on an empty image, give -1.
    if (!image_.valid(px, py)) return -1;
    return FromQColor(QColor(image_.pixel(px, py)));
}

namespace {

QFont MakeFont(const QString& name, double points, bool bold) {
    QFont font(name);
    // A zero or negative size is drawn at 1 point.
    font.setPointSizeF(points > 0 ? points : 1);
    font.setBold(bold);
    return font;
}

} // namespace

void PictureBox::Print(const QString& text) {
    // Without a GUI application nothing happens, and the current position stays where it is.
    if (!HasGui()) return;
    // The line height is measured before painting, so the current position still advances when
    // Begin fails.
    const double lineHeight = TextHeight(text);
    QPainter painter;
    if (Begin(painter)) {
        const QFont font = MakeFont(fontName_, fontSize_, fontBold_);
        painter.setFont(font);
        // Measured against the image, so the sizes follow the dots per metre that Rebuild set.
        const QFontMetricsF metrics(font, &image_);
        const QPointF topLeft(currentX_ / TwipsPerPixelX(), currentY_ / TwipsPerPixelY());
        if (!fontTransparent_)
            painter.fillRect(
                QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())),
                ToQColor(backColour_));
        painter.setPen(ToQColor(foreColour_));
        // drawText takes a baseline; adding the ascent puts the top of the text at CurrentY.
        painter.drawText(topLeft + QPointF(0, metrics.ascent()), text);
    }
    currentX_ = 0;
    currentY_ += lineHeight;
}

double PictureBox::TextWidth(const QString& text) const {
    if (!HasGui()) return 0;
    const QFontMetricsF metrics(MakeFont(fontName_, fontSize_, fontBold_), &image_);
    return metrics.horizontalAdvance(text) * TwipsPerPixelX();
}

// The text is not used: the height depends only on the font.
double PictureBox::TextHeight(const QString&) const {
    if (!HasGui()) return 0;
    const QFontMetricsF metrics(MakeFont(fontName_, fontSize_, fontBold_), &image_);
    return metrics.height() * TwipsPerPixelY();
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, std::optional<double> w,
                              std::optional<double> h, double srcX, double srcY,
                              std::optional<double> srcW, std::optional<double> srcH) {
    if (picture.isNull()) return;
    const QImage source = picture; // shared copy: painting onto ourselves stays defined
    const double tx = TwipsPerPixelX();
    const double ty = TwipsPerPixelY();
    // A missing source width or height runs from srcX or srcY to the picture's right or bottom
    // edge.
    const QRectF from(srcX, srcY, srcW.value_or(source.width() - srcX),
                      srcH.value_or(source.height() - srcY));
    // A missing target size is the source size turned into twips and back. For example, a
    // 100-pixel-wide source at 15 twips per pixel gives 1500 twips, which converts back to 100
    // pixels.
    const QRect to(ToPixelX(x), ToPixelY(y),
                   Pinned(RoundHalfEven(w.value_or(from.width() * tx) / tx)),
                   Pinned(RoundHalfEven(h.value_or(from.height() * ty) / ty)));
    QPainter painter;
    if (!Begin(painter)) return;
    painter.drawImage(to, source, from);
}

void PictureBox::PaintPicture(const PictureBox& picture, double x, double y,
                              std::optional<double> w, std::optional<double> h) {
    PaintPicture(picture.Image(), x, y, w, h);
}

void PictureBox::Refresh() {
    // With no handler installed, Refresh does nothing.
    if (onRefresh_) onRefresh_();
}

} // namespace vellora::platform
