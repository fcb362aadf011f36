/*
 * Maps percentage coordinates to device twips for the page drawing. Area percent is offset by the
 * print area's start and scaled by AreaWidth and AreaHeight. Window percent is scaled within the
 * window that SetWindow fixes. Page-image percent maps window percent back to area percent for
 * blending into the page picture. SetOutputDevice must come before SetWindow, and SetWindow before
 * any drawing. Lines run through a clamped pen position, while filled boxes go only into the page
 * image.
 */
#include "app/layout/OutputDevice.h"

#include "app/layout/DrawingDevice.h"
#include "image/cDIBSection.h"
#include "platform/PictureBox.h"

#include <algorithm>

namespace vellora::layout {
namespace {

// Height of an A4 page in twips: a full A4 area draws text at its nominal size.
constexpr float A4HeightTwips = 16836;
// Taken off the right and bottom of every window.
constexpr float WindowInset = 8;
constexpr int32_t Black = 0;
constexpr int32_t FillAlpha = 128;

} // namespace

// Clamps in place and returns the result, so -5 becomes 0 and 120 becomes 100; a NaN fails both
// tests and passes through.
float OutputDevice::Limit100(float& v) {
    if (v < 0) v = 0;
    if (v > 100) v = 100;
    return v;
}

// A size only, with no offset: 50 percent of an area 10000 twips wide is 5000.
double OutputDevice::DeviceXSize(double v) const {
    return v * AreaWidth / 100;
}
double OutputDevice::DeviceYSize(double v) const {
    return v * AreaHeight / 100;
}

// The offset is PrintAreaX1 percent of the full device width. For a device 12000 wide with a print
// area of 5..95, AreaWidth is 10800 and DeviceX(50) = 600 + 5400 = 6000.
double OutputDevice::DeviceX(double v) const {
    const double width = Device ? Device->Width() : 0;
    return PrintAreaX1 * width / 100 + DeviceXSize(v);
}

double OutputDevice::DeviceY(double v) const {
    const double height = Device ? Device->Height() : 0;
    return PrintAreaY1 * height / 100 + DeviceYSize(v);
}

double OutputDevice::DeviceXw(double v) const {
    return WinLeft + v * WinWidth / 100;
}
double OutputDevice::DeviceYw(double v) const {
    return WinTop + v * WinHeight / 100;
}
// Gives area percent, not twips. In window 0,47,100,50, DeviceYp(100) = 47 + 3 = 50.
double OutputDevice::DeviceXp(double v) const {
    return WinX1 + v * WinXSpan / 100;
}
double OutputDevice::DeviceYp(double v) const {
    return WinY1 + v * WinYSpan / 100;
}

void OutputDevice::SetOutputDevice(DrawingDevice& device) {
    Device = &device;
    AreaWidth = static_cast<float>((PrintAreaX2 - PrintAreaX1) / 100.0 * device.Width());
    AreaHeight = static_cast<float>((PrintAreaY2 - PrintAreaY1) / 100.0 * device.Height());
    // The larger side is used, so a full A4 portrait area whose height is 16836 twips gives
    // exactly 1, and a smaller print area shrinks the text with it.
    FontScale = std::max(AreaWidth, AreaHeight) / A4HeightTwips;
    device.SetFillColor(Black);
    device.SetFontName(QStringLiteral("Arial"));
}

void OutputDevice::SetWindow(double X1, double Y1, double X2, double Y2) {
    WinLeft = static_cast<float>(DeviceX(X1));
    WinTop = static_cast<float>(DeviceY(Y1));
    // Only the right and bottom edges lose the inset; the window's left and top keep the exact
    // area point.
    WinRight = static_cast<float>(DeviceX(X2)) - WindowInset;
    WinBottom = static_cast<float>(DeviceY(Y2)) - WindowInset;
    WinWidth = WinRight - WinLeft;
    WinHeight = WinBottom - WinTop;
    WinX1 = static_cast<float>(X1);
    WinY1 = static_cast<float>(Y1);
    WinX2 = static_cast<float>(X2);
    WinY2 = static_cast<float>(Y2);
    WinXSpan = WinX2 - WinX1;
    WinYSpan = WinY2 - WinY1;
}

void OutputDevice::SetTextOffset(double X, double Y) {
    TextOffsetX = static_cast<float>(X);
    TextOffsetY = static_cast<float>(Y);
}

void OutputDevice::SetTurtle(double X, double Y) {
    TurtleX = static_cast<float>(X);
    TurtleY = static_cast<float>(Y);
    Limit100(TurtleX);
    Limit100(TurtleY);
}

// The pen moves to the clamped end even without a device. The line takes the device's fill colour,
// which SetOutputDevice or an outline PlotBox last set.
void OutputDevice::MoveLine(double DX, double DY) {
    float x = static_cast<float>(TurtleX + DX);
    float y = static_cast<float>(TurtleY + DY);
    Limit100(x);
    Limit100(y);
    if (Device)
        Device->Line(DeviceXw(TurtleX), DeviceYw(TurtleY), DeviceXw(x), DeviceYw(y),
                     Device->FillColor());
    TurtleX = x;
    TurtleY = y;
}

void OutputDevice::SetLine(double X1, double Y1, double X2, double Y2) {
    SetTurtle(X1, Y1);
    // From the clamped start to the requested end, so both ends are the clamped points.
    MoveLine(X2 - TurtleX, Y2 - TurtleY);
}

void OutputDevice::PlotText(double X, double Y, const QString& Text, double Size, bool Centre) {
    if (!Device) return;
    const double size = Size * FontScale;
    Device->SetFontName(QStringLiteral("Arial"));
    Device->SetFontSize(size);
    if (Centre)
        Device->SetCurrentX(DeviceXw(50) - Device->TextWidth(Text) / 2);
    else
        Device->SetCurrentX(DeviceXw(X) + DeviceXSize(TextOffsetX));
    Device->SetCurrentY(DeviceYw(Y) + DeviceYSize(TextOffsetY));
    Device->SetTransparentText();
    Device->Print(Text);
}

void OutputDevice::PlotBox(double X1, double Y1, double X2, double Y2, int32_t Colour,
                           bool FillBox) {
    // A filled box never draws on the device; without a page image it has no effect at all.
    if (FillBox) {
        if (pageImage_)
            pageImage_->DIBRectangleFill(Colour, FillAlpha, DeviceXp(X1), DeviceYp(Y1),
                                         DeviceXp(X2), DeviceYp(Y2));
        return;
    }
    // The outline colour stays set on the device for later lines.
    if (Device) Device->SetFillColor(Colour);
    SetLine(X1, Y1, X2, Y1);
    SetLine(X1, Y2, X2, Y2);
    SetLine(X1, Y1, X1, Y2);
    SetLine(X2, Y1, X2, Y2);
}

void OutputDevice::PlotTestBox(double X1, double Y1, double X2, double Y2, int32_t Colour) {
    if (!Device) return;
    // The previous width is restored so that later lines keep their width.
    const int previous = Device->DrawWidth();
    Device->SetDrawWidth(4);
    PlotBox(X1, Y1, X2, Y2, Colour, false);
    Device->SetDrawWidth(previous);
}

void OutputDevice::PlotPic(double X1, double Y1, double X2, double Y2,
                           const platform::PictureBox& Picture) {
    if (!Device) return;
    const double left = DeviceX(X1);
    const double top = DeviceY(Y1);
    // Width and height are taken as differences of mapped corners, so the print area offset
    // cancels.
    Device->PaintPicture(Picture.Image(), left, top, DeviceX(X2) - left, DeviceY(Y2) - top);
}

void OutputDevice::PlotPic(double X1, double Y1, double X2, double Y2, DibPicture Picture) {
    if (!Device) return;
    const double left = DeviceX(X1);
    const double top = DeviceY(Y1);
    Device->PaintDib(std::move(Picture), left, top, DeviceX(X2) - left, DeviceY(Y2) - top);
}

} // namespace vellora::layout
