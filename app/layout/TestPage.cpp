#include "app/layout/TestPage.h"

#include "app/layout/DrawingDevice.h"
#include "app/layout/OutputDevice.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"

namespace vellora::layout {
namespace {

constexpr int32_t Red = 0x0000FF;
constexpr int32_t Green = 0x00FF00;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0;
constexpr int32_t Grey = 160 + 256 * 160 + 65536 * 160;

// The work pictures are drawn at this many times the screen's detail: they are stretched over
// a good part of the paper, and the bands and digits stay sharp on it.
constexpr double Detail = 8;
constexpr double LabelDetail = 4;

constexpr double FrameTwips = 1500;
constexpr double LabelWidthTwips = 1050;
constexpr double LabelHeightTwips = 195;
constexpr double NumberWidthTwips = 300;
constexpr double DefaultFontPoints = 8.25;

// Where the scale numbers sit along each edge, clear of the labels, in percent of the device.
constexpr double TopNumbersX = 60;
constexpr double BottomNumbersX = 38;
constexpr double NumberRowWidth = 2.4;
constexpr double LeftNumbersY = 60;
constexpr double RightNumbersY = 38;
constexpr double NumberColumnHeight = 0.6;

// A position of the frame picture at screen detail, in the detailed picture.
double Detailed(double twips) {
    return twips * Detail;
}
// The last detailed pixel of the screen pixel at twips: a square's far corner is included.
double DetailedEnd(double twips) {
    return (twips + platform::TwipsPerPixelX()) * Detail - platform::TwipsPerPixelX();
}

void PrintInto(platform::PictureBox& picture, const QString& text, double detail, bool centre) {
    picture.SetBackColor(White);
    picture.Cls();
    picture.SetForeColor(Black);
    picture.SetFontName(QStringLiteral("Arial"));
    picture.SetFontSize(DefaultFontPoints * detail);
    if (centre) picture.SetCurrentX((picture.ScaleWidth() - picture.TextWidth(text)) / 2);
    picture.Print(text);
}

} // namespace

QString TestPageBandLabel(int percent) {
    return QStringLiteral("%1% to %2%").arg(percent).arg(percent + 5);
}

void DrawTestPage(OutputDevice& output, DrawingDevice& device, const Margins& area) {
    output.PrintAreaX1 = 0;
    output.PrintAreaY1 = 0;
    output.PrintAreaX2 = 100;
    output.PrintAreaY2 = 100;
    output.SetOutputDevice(device);
    output.SetPageImage(nullptr);

    // The frame of the print area: red, then a green square inside, then white inside that,
    // each drawn over the print area.
    platform::PictureBox temp(FrameTwips * Detail, FrameTwips * Detail);
    temp.SetBackColor(Red);
    output.PlotPic(area.Left, area.Top, area.Right, area.Bottom, temp);
    temp.Box(Detailed(15), Detailed(15), DetailedEnd(1470), DetailedEnd(1470), Green, true);
    output.PlotPic(area.Left, area.Top, area.Right, area.Bottom, temp);
    temp.Box(Detailed(30), Detailed(30), DetailedEnd(1455), DetailedEnd(1455), White, true);
    output.PlotPic(area.Left, area.Top, area.Right, area.Bottom, temp);

    output.SetTextOffset(0, 0);
    output.SetWindow(0, 0, 100, 100);
    for (int i = 0; i <= 20; ++i)
        output.PlotBox(i, i, 100 - i, 100 - i, i % 5 == 0 ? Black : Grey, false);

    // The bands between two black boxes, named near the top left and again near the bottom
    // right.
    temp.SetSize(LabelWidthTwips * LabelDetail, LabelHeightTwips * LabelDetail);
    for (int i = 0; i <= 15; i += 5) {
        PrintInto(temp, TestPageBandLabel(i), LabelDetail, false);
        output.PlotPic(i + 22, i, i + 42, i + 4, temp);
        output.PlotPic(58 - i, 95 - i, 78 - i, 99 - i, temp);
    }

    // A scale: each box's inset beside its edge, i from the top and left edges, 100 - i from
    // the bottom and right ones.
    temp.SetSize(NumberWidthTwips * LabelDetail, LabelHeightTwips * LabelDetail);
    for (int i = 0; i <= 20; ++i) {
        PrintInto(temp, QString::number(i), LabelDetail, true);
        output.PlotPic(TopNumbersX, i + 0.1, TopNumbersX + NumberRowWidth, i + 0.9, temp);
        output.PlotPic(i + 0.05, LeftNumbersY, i + 0.95, LeftNumbersY + NumberColumnHeight, temp);
        PrintInto(temp, QString::number(100 - i), LabelDetail, true);
        output.PlotPic(BottomNumbersX, 99.1 - i, BottomNumbersX + NumberRowWidth, 99.9 - i, temp);
        output.PlotPic(99.05 - i, RightNumbersY, 99.95 - i, RightNumbersY + NumberColumnHeight,
                       temp);
    }

    output.PlotText(22, 21, QStringLiteral("Top Left"), 20, false);
    output.PlotText(58, 76, QStringLiteral("Bottom Right"), 20, false);
}

} // namespace vellora::layout
