// The page drawing operations: positions are percentages of a print area on the device and of
// a window inside it, so one drawing routine serves the preview and the printer alike.
//
// Area percent runs 0..100 across the print area, window percent 0..100 across the current
// window. Device units are twips. The state is kept in 32-bit floats, as the page code has
// always computed it.
#pragma once

#include <QString>

#include <cstdint>

namespace vellora::image {
class cDIBSection;
}
namespace vellora::platform {
class PictureBox;
}

namespace vellora::layout {

class DrawingDevice;
struct DibPicture;

class OutputDevice {
public:
    // ---- State ----
    DrawingDevice* Device = nullptr;
    // The print area in percent of the device (left, top, right, bottom); set before
    // SetOutputDevice.
    float PrintAreaX1 = 0;
    float PrintAreaY1 = 0;
    float PrintAreaX2 = 100;
    float PrintAreaY2 = 100;
    float AreaWidth = 0;
    float AreaHeight = 0;
    float WinLeft = 0;
    float WinTop = 0;
    float WinRight = 0;
    float WinBottom = 0;
    float WinWidth = 0;
    float WinHeight = 0;
    float WinX1 = 0;
    float WinY1 = 0;
    float WinX2 = 0;
    float WinY2 = 0;
    float WinXSpan = 0;
    float WinYSpan = 0;
    float TurtleX = 0;
    float TurtleY = 0;
    float FontScale = 1;
    float TextOffsetX = 0;
    float TextOffsetY = 0;

    // The page image that filled boxes are blended into (the composed page picture); without
    // one, filled boxes do nothing.
    void SetPageImage(image::cDIBSection* pageImage) { pageImage_ = pageImage; }

    // ---- Coordinate helpers ----
    static float Limit100(float& v);
    double DeviceXSize(double v) const;
    double DeviceYSize(double v) const;
    double DeviceX(double v) const;
    double DeviceY(double v) const;
    double DeviceXw(double v) const;
    double DeviceYw(double v) const;
    double DeviceXp(double v) const;
    double DeviceYp(double v) const;

    // ---- Drawing ----
    // Makes the device current: area size, font scale (1 for a full A4 area), black, "Arial".
    void SetOutputDevice(DrawingDevice& device);
    // The window in area percent; 8 device units come off its right and bottom edges.
    void SetWindow(double X1, double Y1, double X2, double Y2);
    // Added to text positions, in area percent.
    void SetTextOffset(double X, double Y);
    void SetTurtle(double X, double Y);
    // A line from the pen by (DX, DY) window percent, ends kept within the window.
    void MoveLine(double DX, double DY);
    void SetLine(double X1, double Y1, double X2, double Y2);
    // Size in points before the font scale. Centre true centres the text on the window and
    // ignores X. Y is the top of the text.
    void PlotText(double X, double Y, const QString& Text, double Size, bool Centre);
    // Outlined on the device in Colour, or (FillBox) blended into the page image with alpha
    // 128, leaving the device alone.
    void PlotBox(double X1, double Y1, double X2, double Y2, int32_t Colour, bool FillBox);
    // An outline four dots wide.
    void PlotTestBox(double X1, double Y1, double X2, double Y2, int32_t Colour);
    // The picture box's drawing stretched over the rectangle, in area percent.
    void PlotPic(double X1, double Y1, double X2, double Y2, const platform::PictureBox& Picture);
    // PlotPic of a picture box that would hold exactly this picture; the device takes it.
    void PlotPic(double X1, double Y1, double X2, double Y2, DibPicture Picture);

private:
    image::cDIBSection* pageImage_ = nullptr;
};

} // namespace vellora::layout
