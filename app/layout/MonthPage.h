// One calendar page: the composed picture on top, the month title, the weekday band and the
// day grid, drawn through the output device on the preview surface or on a printer page.
#pragma once

#include "app/layout/LayoutModel.h"
#include "app/layout/OutputDevice.h"
#include "app/layout/PreviewDevice.h"
#include "image/cDIBSection.h"
#include "platform/PictureBox.h"

namespace vellora::document {
struct CalendarRecord;
}
namespace vellora::composition {
class MakeViews;
struct FloatPair;
} // namespace vellora::composition

namespace vellora::layout {

class PrinterDevice;

class MonthPage {
public:
    // All three must outlive the page.
    MonthPage(composition::MakeViews& views, document::CalendarRecord& calendar,
              LayoutModel& model);
    MonthPage(const MonthPage&) = delete;
    MonthPage& operator=(const MonthPage&) = delete;

    // The page of the month of the model's DisplayDate. PrintEm false renders the preview on
    // PictureFullSize and, unless high-quality composition is on, shows it in the preview box
    // and stores it as the record's PagePreview and MonthPreview of the month. PrintEm true
    // draws the page on printer within the model's print area and ends the page. False when
    // printing had no printer or the page could not be output. Unreadable pictures never stop
    // a page (the composition draws placeholders), nor does a view that cannot be made (a
    // size beyond the image arithmetic): it shows the red placeholder and becomes a picture
    // error. A page picture has at most SetMaxPagePixels' pixels: a finer picture is shrunk.
    bool DiplayCalendar(bool PrintEm, PrinterDevice* printer = nullptr);

    OutputDevice& Output() { return output_; }
    // The off-screen page surface: a full A4 page in twips with high-quality composition,
    // half of that otherwise.
    platform::PictureBox& PictureFullSize() { return pictureFullSize_; }
    // The last preview, at the model's preview size.
    const image::cDIBSection& PreviewImage() const { return previewImage_; }
    // The main preview the finished preview is painted into (none: not shown).
    void SetPreviewBox(platform::PictureBox* box) { previewBox_ = box; }

    // Title text of the page: the locale's month name and the four-digit year.
    static QString Title(document::OleDate displayDate);

    // The largest page picture, in pixels; by default A4 at about 800 dpi.
    void SetMaxPagePixels(double pixels) { maxPagePixels_ = pixels; }

private:
    void ShadeGrid();
    void DrawDayGrid();
    void StorePreview(int month);

    composition::MakeViews& views_;
    document::CalendarRecord& calendar_;
    LayoutModel& model_;
    OutputDevice output_;
    platform::PictureBox pictureFullSize_;
    PreviewDevice previewDevice_;
    image::cDIBSection previewImage_;
    platform::PictureBox* previewBox_ = nullptr;
    double maxPagePixels_ = 64e6;
};

} // namespace vellora::layout
