// A drawing surface that keeps its drawing: a picture box without a window. Sizes and drawing
// positions are twips from the top-left of the drawable area (converted at the screen's twips
// per pixel); colours are colour values (red in the low byte). The drawing lives in a 32-bit
// QImage, so everything works with no window and no display; a window shows the surface by
// painting Image() whenever the refresh handler is called.
//
// Text needs a QGuiApplication (fonts); without one, text output and measuring do nothing.
#pragma once

#include "platform/DeviceContext.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

namespace vellora::platform {

class PictureBox {
public:
    // Outer size in twips, border included.
    explicit PictureBox(double widthTwips = 1500, double heightTwips = 1500, int borderPixels = 0);
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // ---- Geometry (twips) ----
    double Width() const { return width_; }
    double Height() const { return height_; }
    // Resizing keeps the drawing where the old and new areas overlap; new area is BackColor.
    void SetSize(double widthTwips, double heightTwips);
    void SetWidth(double widthTwips) { SetSize(widthTwips, height_); }
    void SetHeight(double heightTwips) { SetSize(width_, heightTwips); }
    // Pixels of border on each side (0 none, 1 a single line); the drawing lies inside it.
    int BorderPixels() const { return border_; }
    void SetBorderPixels(int pixels);
    // The drawable area, in twips and in pixels.
    double ScaleWidth() const;
    double ScaleHeight() const;
    int PixelWidth() const { return image_.width(); }
    int PixelHeight() const { return image_.height(); }

    // ---- Drawing state ----
    int32_t BackColor() const { return backColour_; }
    // Setting the background colour erases the drawing to it.
    void SetBackColor(int32_t colour);
    int32_t ForeColor() const { return foreColour_; }
    void SetForeColor(int32_t colour) { foreColour_ = colour; }
    int32_t FillColor() const { return fillColour_; }
    void SetFillColor(int32_t colour) { fillColour_ = colour; }
    // Solid fill for circles (and Box with fill requested); otherwise outlines only.
    bool FillSolid() const { return fillSolid_; }
    void SetFillSolid(bool solid) { fillSolid_ = solid; }
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name) { fontName_ = name; }
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points) { fontSize_ = points; }
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool bold) { fontBold_ = bold; }
    // True: text leaves the background behind it alone.
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool transparent) { fontTransparent_ = transparent; }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }

    // ---- Drawing (twips; colour defaults to ForeColor) ----
    // Erases to BackColor and moves the current position to (0, 0).
    void Cls();
    void Line(double x1, double y1, double x2, double y2,
              std::optional<int32_t> colour = std::nullopt);
    // A rectangle with corners (x1, y1), (x2, y2), both included; filled with the colour or
    // outlined.
    void Box(double x1, double y1, double x2, double y2, std::optional<int32_t> colour,
             bool filled);
    // Outlined in the colour; filled with FillColor when the fill is solid.
    void Circle(double x, double y, double radius, std::optional<int32_t> colour = std::nullopt);
    void PSet(double x, double y, std::optional<int32_t> colour = std::nullopt);
    // The colour of the pixel under (x, y), or -1 outside the drawable area.
    int32_t Point(double x, double y) const;
    // Text with its top at CurrentY, in FontName / FontSize / ForeColor; then the current
    // position moves to the start of the next line.
    void Print(const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Draws a picture stretched into the rectangle (x, y, w, h); the source rectangle is in the
    // picture's pixels. Missing sizes mean the whole picture at its own size.
    void PaintPicture(const QImage& picture, double x, double y,
                      std::optional<double> w = std::nullopt,
                      std::optional<double> h = std::nullopt, double srcX = 0, double srcY = 0,
                      std::optional<double> srcW = std::nullopt,
                      std::optional<double> srcH = std::nullopt);
    void PaintPicture(const PictureBox& picture, double x, double y,
                      std::optional<double> w = std::nullopt,
                      std::optional<double> h = std::nullopt);

    // ---- Showing and pixel access ----
    // Asks whoever shows the surface to repaint it.
    void Refresh();
    void SetRefreshHandler(std::function<void()> handler) { onRefresh_ = std::move(handler); }
    // The drawing, one pixel per screen pixel.
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    // The drawing as a target or source of block transfers (pixels from the top-left).
    DeviceContext hDC() { return DeviceContext(image_); }

private:
    void Rebuild();
    int ToPixelX(double twips) const;
    int ToPixelY(double twips) const;
    QColor Colour(std::optional<int32_t> colour) const;
    bool Begin(QPainter& painter);

    double width_;
    double height_;
    int border_;
    int32_t backColour_ = 0xFFFFFF;
    int32_t foreColour_ = 0;
    int32_t fillColour_ = 0;
    bool fillSolid_ = false;
    int drawWidth_ = 1;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 8.25;
    bool fontBold_ = false;
    bool fontTransparent_ = true;
    double currentX_ = 0;
    double currentY_ = 0;
    QImage image_;
    std::function<void()> onRefresh_;
};

} // namespace vellora::platform
