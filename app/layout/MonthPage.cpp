/*
 * Draws one month's calendar page through output_ onto either the preview device or a printer.
 * DiplayCalendar sizes the off-screen surface for the quality in use, sets the print area and the
 * device, and composes the month's picture. It then blends the grid shading into that picture,
 * puts the picture on the device, and draws the title and the day grid. Last, it ends the printer
 * page or stores the preview. Every drawing group first sets output_'s window, because positions
 * are read as percentages of the current window.
 */
#include "app/layout/MonthPage.h"

#include "app/composition/ComposeMonth.h"
#include "app/composition/MakeViews.h"
#include "app/document/CalendarRecord.h"
#include "app/document/PictureStore.h"
#include "app/document/TimeModule.h"
#include "app/layout/DayCells.h"
#include "app/layout/DrawingDevice.h"
#include "app/layout/PaginatedDevice.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

namespace vellora::layout {
namespace {

// Width of one weekday column in window percent, about 14.29, so column i starts at i * Column and
// i = 7 lands on 100.
constexpr double Column = 100.0 / 7;
constexpr int32_t Black = 0;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t BandColour = 16765136;    // 208, 208, 255
constexpr int32_t WeekendColour = 16767192; // 216, 216, 255

// Point sizes before OutputDevice multiplies them by its FontScale.
constexpr double TitleSize = 30;
constexpr double WeekdaySize = 10;
constexpr double DaySize = 7;

// True when the page picture is exactly what a target surface of pageTwips would show.
bool HoldsPage(const image::cDIBSection& page, composition::FloatPair pageTwips) {
    // No pixels means no page. The pixel size is the twips size divided by twips per pixel,
    // rounded half to even: 1000 twips at 15 twips per pixel gives 66.67, which rounds to 67.
    return page.DIBSectionBitsPtr() &&
           page.Width() == platform::RoundHalfEven(pageTwips.X / platform::TwipsPerPixelX()) &&
           page.Height() == platform::RoundHalfEven(pageTwips.Y / platform::TwipsPerPixelY());
}

} // namespace

// previewDevice_ is built on pictureFullSize_, so pictureFullSize_ must be declared first; it
// starts at half size until DiplayCalendar picks the size for the quality.
MonthPage::MonthPage(composition::MakeViews& views, document::CalendarRecord& calendar,
                     LayoutModel& model)
    : views_(views), calendar_(calendar), model_(model),
      pictureFullSize_(PageWidthTwips / 2, PageHeightTwips / 2), previewDevice_(pictureFullSize_) {}

QString MonthPage::Title(document::OleDate displayDate) {
    const int year = document::YearOf(displayDate);
    // MonthOf counts from 1 and NameOfMonth from 0. The year is zero-padded to four digits, so 987
    // gives "0987".
    return document::NameOfMonth(document::MonthOf(displayDate) - 1) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

bool MonthPage::DiplayCalendar(bool PrintEm, PrinterDevice* printer) {
    // Printing without a printer fails before any state is touched.
    if (PrintEm && !printer) return false;
    platform::WaitCursor wait;

    const bool highQuality = views_.GetHighQuality();
    // Chosen on every call, because FullSizePage and Print switch high quality on only for their
    // own page.
    if (highQuality)
        pictureFullSize_.SetSize(PageWidthTwips, PageHeightTwips);
    else
        pictureFullSize_.SetSize(PageWidthTwips / 2, PageHeightTwips / 2);

    if (PrintEm) {
        // The print area must be set before SetOutputDevice, which derives AreaWidth and
        // AreaHeight from it.
        output_.PrintAreaX1 = model_.PrintAreaX1;
        output_.PrintAreaY1 = model_.PrintAreaY1;
        output_.PrintAreaX2 = model_.PrintAreaX2;
        output_.PrintAreaY2 = model_.PrintAreaY2;
        printer->SetPortraitA4();
        output_.SetOutputDevice(*printer);
    } else {
        // A preview covers the whole device.
        output_.PrintAreaX1 = 0;
        output_.PrintAreaY1 = 0;
        output_.PrintAreaX2 = 100;
        output_.PrintAreaY2 = 100;
        // The preview image is recreated at the model's current preview size, and the surface is
        // cleared to white.
        previewImage_.Create(model_.PreviewSize.width(), model_.PreviewSize.height());
        output_.SetOutputDevice(previewDevice_);
        pictureFullSize_.SetBackColor(White);
        pictureFullSize_.Cls();
    }

    const int month = model_.DisplayMonthIndex();
    composition::ComposeOptions compose;
    compose.paint = false;
    compose.maxPagePixels = maxPagePixels_;
    // A printed page needs no copy of itself on the target surface.
    compose.sizeTarget = !PrintEm;
    const composition::FloatPair pageSize = composition::ComposeMonth(views_, month, compose);

    platform::PictureBox& target = views_.Form().ZozTempPreview;
    // Set before ShadeGrid so that its filled boxes blend into the page picture.
    output_.SetPageImage(&views_.PageImage());
    ShadeGrid();
    image::cDIBSection& page = views_.PageImage();
    if (PrintEm && HoldsPage(page, pageSize)) {
        // The printer takes the pixels over: it may draw them while the next page is composed.
        // The day grid's second shading, which no page shows, then has no page image to shade.
        const double tx = platform::TwipsPerPixelX();
        const double ty = platform::TwipsPerPixelY();
        DibPicture picture{page.Width(), page.Height(), page.ReleaseBuffer(), tx, ty};
        // The buffer was released to the printer, so filled boxes must no longer reach the page
        // image.
        output_.SetPageImage(nullptr);
        output_.PlotPic(0, 0, 100, 100, std::move(picture));
    } else {
        // The target box gets the page's size for the printer copy.
        if (PrintEm) composition::MakeViews::SetBoxSize(target, pageSize);
        // The page reaches the target once, shaded: painting it before the shading as well
        // would copy the largest picture of the page twice.
        // Erasing first matters only where the page picture does not cover the target.
        if (!page.DIBSectionBitsPtr() || page.Width() < target.PixelWidth() ||
            page.Height() < target.PixelHeight()) {
            target.Cls();
        } else {
            target.SetCurrentX(0);
            target.SetCurrentY(0);
        }
        page.PaintPictureRefreshEm(target);
        // The target, now holding the shaded page, is stretched over the whole print area.
        output_.PlotPic(0, 0, 100, 100, target);
    }

    // Resets the offset and window left by ShadeGrid; the title is centred at 41 percent of the
    // area's height.
    output_.SetTextOffset(0, 0);
    output_.SetWindow(0, 0, 100, 100);
    output_.PlotText(0, 41, Title(model_.DisplayDate), TitleSize, true);

    DrawDayGrid();

    // The page's success is whatever the printer reports on ending it.
    if (PrintEm) return printer->EndPage();
    StorePreview(month);
    return true;
}

// The weekday band (47 to 50 percent) is filled whole, then its first and last columns get the
// weekend colour. The day area (50 to 100) gets only the weekend columns. The last column is given
// from its right edge.
void MonthPage::ShadeGrid() {
    output_.SetWindow(0, 47, 100, 50);
    output_.PlotBox(0, 0, 100, 100, BandColour, true);
    output_.PlotBox(0, 0, Column, 100, WeekendColour, true);
    output_.PlotBox(100, 0, 100 - Column, 100, WeekendColour, true);

    output_.SetWindow(0, 50, 100, 100);
    output_.PlotBox(0, 0, Column, 100, WeekendColour, true);
    output_.PlotBox(100, 0, 100 - Column, 100, WeekendColour, true);
}

void MonthPage::DrawDayGrid() {
    // Shades the page image once more; the page is already drawn, so nothing shows of it.
    ShadeGrid();

    output_.SetWindow(0, 47, 100, 50);
    output_.SetTextOffset(0.5, 1);
    // Eight vertical lines bound seven columns, and only the seven columns get a day name.
    for (int i = 0; i <= 7; ++i) {
        output_.SetLine(i * Column, 0, i * Column, 100);
        if (i < 7) output_.PlotText(i * Column, 0, document::NameOfDay(i), WeekdaySize, false);
    }
    output_.PlotBox(0, 0, 100, 100, Black, false);

    output_.SetWindow(0, 50, 100, 100);
    const DayCellTable cells = BuildDayCells(model_.DisplayDate);
    output_.SetTextOffset(0.5, 1);
    // Cells in the month get their number and a diagonal from bottom left to top right; every used
    // cell is outlined.
    for (int n = 0; n < DayCellsUsed; ++n) {
        const DayCell& cell = cells[static_cast<std::size_t>(n)];
        if (cell.InMonth) {
            output_.PlotText(cell.X, cell.Y, cell.Text, DaySize, false);
            output_.SetLine(cell.X, cell.Y + cell.Height, cell.X + cell.Width, cell.Y);
        }
        output_.PlotBox(cell.X, cell.Y, cell.X + cell.Width, cell.Y + cell.Height, Black, false);
    }
    output_.PlotBox(0, 0, 100, 100, Black, false);
}

void MonthPage::StorePreview(int month) {
    image::cDIBSection captured;
    // The surface is captured, then resampled to the preview size.
    captured.CreateFromPicture(pictureFullSize_);
    previewImage_.DIBReSamplePicStretch(captured);
    // With high quality on, only PictureFullSize keeps the page, and nothing is shown or stored.
    if (views_.GetHighQuality()) return;
    if (previewImage_.Width() <= 0 || previewImage_.Height() <= 0) return;
    if (previewBox_) previewImage_.PaintPictureRefreshEm(*previewBox_);
    document::PictureFromDib(calendar_.PagePreview, previewImage_);
    // The same preview goes to both the record's page preview and the month's own slot.
    document::PictureFromDib(calendar_.MonthPreview[month], previewImage_);
}

} // namespace vellora::layout
