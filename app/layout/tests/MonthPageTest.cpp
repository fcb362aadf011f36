/*
 * Tests the month page's drawing against a recording device, a page-sized image and a preview box.
 * The fixture writes a 96 × 48 single-colour bitmap to a temporary folder and makes it January
 * 2005's source with a full view window. It shows that month with the print area over the whole
 * page. Each test calls DiplayCalendar, then checks what was recorded, drawn or stored in the
 * calendar. The dialog recorder counts the messages shown, so tests can check that a failure is
 * reported once or not at all.
 */
#include "RecordingDevice.h"

#include "app/composition/MakeViews.h"
#include "app/document/CalendarRecord.h"
#include "app/layout/MonthPage.h"
#include "app/layout/PaginatedDevice.h"
#include "platform/testing/RecordingDialogs.h"

#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace vellora::layout {
namespace {

using testing::RecordingDevice;

// The single colour of the test photo; pixel checks compare against it with a tolerance rather
// than exactly.
const QColor Photo(200, 60, 20);

class MonthPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Twice as wide as high: the picture spans the page's width.
        QImage photo(96, 48, QImage::Format_RGB32);
        photo.fill(Photo);
        const QString path = dir.filePath("photo.bmp");
        ASSERT_TRUE(photo.save(path, "BMP"));

        document::NewDocument(calendar, 2005);
        calendar.SourceFile[0] = path;
        calendar.ViewWindow[0] = {0, 0, 1, 1};
        calendar.Settings[0].OutlineBrushSize = 10;
        // The edited month index and the displayed month are both set to January, so every page
        // here composes month 0.
        calendar.PreViewDateIndex = 0;
        model.ShowMonth(2005, 0);
        model.PrintAreaX1 = 0;
        model.PrintAreaY1 = 0;
        model.PrintAreaX2 = 100;
        model.PrintAreaY2 = 100;
    }

    QTemporaryDir dir;
    // Members are built in declaration order and destroyed in reverse, so the recorder is in place
    // before the calendar, views and page exist and outlives them.
    platform::testing::ScopedRecorder dialogs;
    document::CalendarRecord calendar;
    // views takes calendar, and page takes views, calendar and model, so each must be declared
    // after what it is given.
    composition::MakeViews views{calendar};
    LayoutModel model;
    MonthPage page{views, calendar, model};
};

TEST_F(MonthPageTest, PrintedPageHasTitleEnglishWeekdaysAndDaysWithinThePrintArea) {
    // The default locale is saved and restored around the call, so the German setting reaches only
    // this page: the title follows it while the weekday names stay English.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    model.PrintAreaX1 = 10;
    model.PrintAreaY1 = 5;
    model.PrintAreaX2 = 90;
    model.PrintAreaY2 = 95;
    RecordingDevice printer;

    const bool printed = page.DiplayCalendar(true, &printer);
    QLocale::setDefault(previous);

    ASSERT_TRUE(printed);
    EXPECT_EQ(printer.portraitCalls, 1);
    EXPECT_EQ(printer.pagesEnded, 1);
    ASSERT_EQ(printer.pictures.size(), 1u);
    // With the area running from 10 % to 90 % of a page 11904 twips wide, the picture starts at
    // 1190.4 twips and spans 80 %, 9523.2 twips.
    EXPECT_NEAR(printer.pictures[0].x(), 1190.4, 1e-2);
    EXPECT_NEAR(printer.pictures[0].width(), 9523.2, 1e-2);

    QStringList texts;
    for (const auto& text : printer.texts)
        texts << text.text;
    ASSERT_GE(texts.size(), 8);
    EXPECT_EQ(texts[0], "Januar 2005");
    // 27, 9 and 6.3 are 30, 10 and 7 points times the 0.9 font scale that this print area gives.
    EXPECT_NEAR(printer.texts[0].size, 27, 1e-4);
    EXPECT_EQ(texts.mid(1, 7).join(','),
              "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday");
    EXPECT_NEAR(printer.texts[1].size, 9, 1e-4);
    // January 2005: the 1st on Saturday, the 30th and 31st in the fifth row.
    EXPECT_EQ(texts.mid(8).join(','),
              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23/30,24/31,25,26,27,28,"
              "29");
    EXPECT_NEAR(printer.texts[8].size, 6.3, 1e-4);
    // Every grid line of the printed page is drawn in black (colour 0).
    for (const auto& line : printer.lines)
        EXPECT_EQ(line.colour, 0);
    EXPECT_TRUE(dialogs->messages.empty());
    // Printing stores no previews.
    EXPECT_FALSE(calendar.PagePreview.Valid);
    EXPECT_FALSE(page.DiplayCalendar(true, nullptr));
}

// Colour of the page pixel at (x, y) percent of the page.
QColor At(const QImage& image, double xPercent, double yPercent) {
    // Percent is turned into a pixel by truncation: 50 % of the 827-pixel width is column 413.
    return image.pixelColor(static_cast<int>(image.width() * xPercent / 100),
                            static_cast<int>(image.height() * yPercent / 100));
}

// Compares each channel separately; the default tolerance of 4 allows small blending differences.
bool Near(const QColor& a, const QColor& b, int tolerance = 4) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The darkest grey level among the pixels from `from` to `to` (inclusive) of row y / column x.
int DarkestInRow(const QImage& image, int y, int from, int to) {
    // Starts from white, so a range with no dark pixel returns 255.
    int darkest = 255;
    for (int x = from; x <= to; ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}
int DarkestInColumn(const QImage& image, int x, int from, int to) {
    int darkest = 255;
    for (int y = from; y <= to; ++y)
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST_F(MonthPageTest, RenderedPageHasPictureOnTopShadingAndGridLines) {
    views.SetHighQuality(true);
    // The asserted 827 × 1169 pixels is an A4 page at 100 pixels per inch.
    QImage image = PaginatedDevice::NewPageImage(100);
    ASSERT_EQ(image.size(), QSize(827, 1169));
    PaginatedDevice device(image);
    ASSERT_TRUE(page.DiplayCalendar(true, &device));
    EXPECT_EQ(device.PagesEnded(), 1);

    // The picture fills the width at the top; no background art leaves the rest white.
    EXPECT_TRUE(Near(At(image, 50, 17), Photo)) << At(image, 50, 17).name().toStdString();
    EXPECT_TRUE(Near(At(image, 3, 3), Photo));
    EXPECT_TRUE(Near(At(image, 5, 44), Qt::white));

    // The weekday band, its weekend columns shaded a little more, and the grid's weekends.
    const QColor band(231, 231, 255);
    const QColor bandWeekend(223, 223, 255);
    const QColor gridWeekend(235, 235, 255);
    EXPECT_TRUE(Near(At(image, 27, 47.5), band)) << At(image, 27, 47.5).name().toStdString();
    EXPECT_TRUE(Near(At(image, 7, 47.5), bandWeekend));
    EXPECT_TRUE(Near(At(image, 93, 47.5), bandWeekend));
    EXPECT_TRUE(Near(At(image, 11.4, 78), gridWeekend));
    EXPECT_TRUE(Near(At(image, 97, 78), gridWeekend));
    EXPECT_TRUE(Near(At(image, 54.3, 78), Qt::white));

    // Grid lines: Sunday | Monday at 1699 twips (118 px), rows 1 | 2 at 11782 twips (818 px).
    EXPECT_LT(DarkestInRow(image, 877, 116, 120), 100);
    EXPECT_GT(DarkestInRow(image, 877, 124, 135), 240);
    EXPECT_LT(DarkestInColumn(image, 400, 816, 820), 100);
    EXPECT_GT(DarkestInColumn(image, 400, 826, 850), 240);

    // The title is drawn in the white space above the band, centred.
    int titlePixels = 0;
    // Rows from 41 % to 46 % of the height are scanned for dark pixels, which are taken as the
    // title's letters.
    for (int y = image.height() * 41 / 100; y < image.height() * 46 / 100; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++titlePixels;
    EXPECT_GT(titlePixels, 200);
    // The left fifth of a title row stays light, which shows the title is centred and not drawn
    // from the left edge.
    EXPECT_GT(DarkestInRow(image, image.height() * 43 / 100, 0, image.width() / 5), 240);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(MonthPageTest, PreviewIsShownAndStoredUnlessHighQuality) {
    // A box 300 by 424 pixels, given at 15 twips per pixel.
    platform::PictureBox mainPreview(300 * 15, 424 * 15);
    page.SetPreviewBox(&mainPreview);
    int refreshed = 0;
    mainPreview.SetRefreshHandler([&] { ++refreshed; });

    ASSERT_TRUE(page.DiplayCalendar(false));
    EXPECT_EQ(page.PictureFullSize().Image().size(), QSize(397, 561)); // half an A4 page
    ASSERT_TRUE(calendar.PagePreview.Valid);
    EXPECT_EQ(calendar.PagePreview.Width, 300);
    EXPECT_EQ(calendar.PagePreview.Height, 424);
    EXPECT_EQ(calendar.MonthPreview[0], calendar.PagePreview);
    EXPECT_FALSE(calendar.MonthPreview[1].Valid);
    EXPECT_EQ(refreshed, 1);
    // Pixel (150, 70) lies in the top part of the preview, where the photo is drawn.
    EXPECT_TRUE(Near(mainPreview.Image().pixelColor(150, 70), Photo, 8));

    // High quality: a full-size page, neither shown nor stored.
    calendar.PagePreview = {};
    calendar.MonthPreview[0] = {};
    views.SetHighQuality(true);
    ASSERT_TRUE(page.DiplayCalendar(false));
    // At high quality the page is 794 × 1122 pixels, twice the preview-quality size in each
    // direction. The refresh count stays at 1 and the preview image keeps the 300-pixel width from
    // the first call, so nothing was shown.
    EXPECT_EQ(page.PictureFullSize().Image().size(), QSize(794, 1122));
    EXPECT_FALSE(calendar.PagePreview.Valid);
    EXPECT_FALSE(calendar.MonthPreview[0].Valid);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(page.PreviewImage().Width(), 300);
}

TEST_F(MonthPageTest, AWindowWithoutWidthOrHeightShowsTheWholePicture) {
    // Only a damaged or hand-made project holds such windows; the page still shows the photo.
    views.SetHighQuality(true);
    // A window with no width, one with no height and one with a NaN left edge all fall back to the
    // full 96 × 48 picture.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const document::ViewRect window :
         {document::ViewRect{0.5f, 0, 0.5f, 1}, document::ViewRect{0, 0.3f, 1, 0.3f},
          document::ViewRect{nan, 0, 1, 1}}) {
        calendar.ViewWindow[0] = window;
        ASSERT_TRUE(page.DiplayCalendar(false));
        EXPECT_EQ(views.ViewImage().Width(), 96);
        EXPECT_EQ(views.ViewImage().Height(), 48);
    }
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(MonthPageTest, APictureTooFineForThePageIsShrunkToTheLimit) {
    views.SetHighQuality(true);
    ASSERT_TRUE(page.DiplayCalendar(false));
    const QSize full = views.Form().ZozTempPreview.Image().size(); // 96 x 136

    // A quarter of the full page's pixels halves each side: the page goes from 96 × 136 to about
    // 48 × 68, and the 96 × 48 view to 48 × 24.
    page.SetMaxPagePixels(full.width() * full.height() / 4.0);
    ASSERT_TRUE(page.DiplayCalendar(false));
    const QSize limited = views.Form().ZozTempPreview.Image().size();
    EXPECT_NEAR(limited.width(), full.width() / 2, 1);
    EXPECT_NEAR(limited.height(), full.height() / 2, 1);
    EXPECT_EQ(views.ViewImage().Width(), 48);
    EXPECT_EQ(views.ViewImage().Height(), 24);
    // The photo must still be at the top after shrinking; row 4 at half the width is inside it.
    EXPECT_TRUE(
        Near(views.Form().ZozTempPreview.Image().pixelColor(limited.width() / 2, 4), Photo, 8));
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(MonthPageTest, AViewThatCannotBeMadeShowsTheRedPlaceholderAndSaysSoOnce) {
    // A window far beyond its picture (not clamped, as the windows do before they draw)
    // overflows the image arithmetic.
    calendar.ViewWindow[0] = {0, 0, 1e30f, 1};
    views.SetHighQuality(true);
    // Two draws of the same broken view record one picture error and show one message, so a
    // repeated failure is reported only once.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(page.DiplayCalendar(false));
    // The placeholder is 300 × 200 and red, and replaces the view that could not be made.
    EXPECT_EQ(views.ViewImage().Width(), 300);
    EXPECT_EQ(views.ViewImage().Height(), 200);
    ASSERT_EQ(views.PictureErrors().size(), 1u);
    EXPECT_EQ(views.PictureErrors()[0].Title, composition::PictureErrorTitle);
    EXPECT_TRUE(views.PictureErrors()[0].Text.startsWith(calendar.SourceFile[0]));
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(Near(views.Form().ZozTempPreview.Image().pixelColor(150, 5), Qt::red, 8));
}

} // namespace
} // namespace vellora::layout
