// What the page drawing operations draw on: a surface measured in twips from its top-left
// corner, with a current position, a line colour and width, a font, and picture painting.
// The preview draws on a picture box, printing on a page of a printer, a PDF or an image.
#pragma once

#include "platform/PixelBuffer.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace vellora::layout {

// A picture in the image layout (24 bits a pixel, rows bottom-up), handed over with its pixels.
struct DibPicture {
    int32_t width = 0;
    int32_t height = 0;
    platform::PixelBuffer pixels;
    // The screen's, read where the picture was made (the screen is not asked from other threads).
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// The picture as a 32-bit image of the screen's resolution, as a picture box would hold it; a
// null image when it is empty or the memory is not there.
QImage ToImage(const DibPicture& picture);

class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;

    // Size of the drawable area in twips.
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    // Colour values: red + 256 x green + 65536 x blue.
    virtual int32_t FillColor() const = 0;
    virtual void SetFillColor(int32_t colour) = 0;
    // Line width in the device's dots.
    virtual int DrawWidth() const = 0;
    virtual void SetDrawWidth(int dots) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFontName(const QString& name) = 0;
    // Points.
    virtual double FontSize() const = 0;
    virtual void SetFontSize(double points) = 0;
    // Text leaves what lies behind it alone.
    virtual void SetTransparentText() = 0;

    virtual void Line(double x1, double y1, double x2, double y2, int32_t colour) = 0;
    // Prints the text with its top at the current position.
    virtual void Print(const QString& text) = 0;
    // Width of the text in the current font, in twips.
    virtual double TextWidth(const QString& text) const = 0;
    // Paints the whole picture stretched into the rectangle (twips).
    virtual void PaintPicture(const QImage& picture, double x, double y, double width,
                              double height) = 0;
    // PaintPicture of ToImage(picture); a device may keep the pixels until its page is out.
    virtual void PaintDib(DibPicture picture, double x, double y, double width, double height);
};

// A device that prints: it is set to A4 portrait before a page is drawn, and each page is
// ended when it is complete.
class PrinterDevice : public DrawingDevice {
public:
    // Portrait orientation, A4 paper, no margins.
    virtual void SetPortraitA4() = 0;
    // Finishes the page drawn since the last call; false when it could not be output.
    virtual bool EndPage() = 0;
};

} // namespace vellora::layout
