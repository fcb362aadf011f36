/*
 * Tests PageSession's month selection, previews and printing against the calendar record, its
 * listener reports, the dialog recorder and recording devices. SetUp writes one 64 × 48 bitmap and
 * uses it with a full view window for all twelve months of 2027. It then shows that year and sets
 * the print area to the whole page, so each month can be composed and printed.
 */
#include "RecordingDevice.h"

#include "app/document/CalendarRecord.h"
#include "app/document/TimeModule.h"
#include "app/layout/PageSession.h"
#include "platform/PixelBuffer.h"
#include "platform/testing/RecordingDialogs.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vellora::layout {
namespace {

using testing::RecordingDevice;

class PageSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        photoPath = dir.filePath("photo.bmp");
        ASSERT_TRUE(photo.save(photoPath, "BMP"));
        document::NewDocument(calendar, 2027);
        for (int m = 0; m < document::MonthCount; ++m) {
            calendar.SourceFile[m] = photoPath;
            calendar.ViewWindow[m] = {0, 0, 1, 1};
        }
        session.ShowYear(2027);
        session.Model().PrintAreaX1 = 0;
        session.Model().PrintAreaY1 = 0;
        session.Model().PrintAreaX2 = 100;
        session.Model().PrintAreaY2 = 100;
    }

    QTemporaryDir dir;
    QString photoPath;
    platform::testing::ScopedRecorder dialogs;
    document::CalendarRecord calendar;
    PageSession session{calendar};
};

TEST_F(PageSessionTest, SelectingAMonthMovesTheEditedAndTheDisplayedMonthTogether) {
    session.SelectMonth(8);
    EXPECT_EQ(calendar.PreViewDateIndex, 8);
    // Month index 8 is September: indexes start at 0, while DateSerial counts months from 1.
    EXPECT_EQ(session.Model().DisplayDate, document::DateSerial(2027, 9, 1));
    EXPECT_EQ(session.DisplayedYear(), 2027);
    // An index of 12 is out of range; it throws and leaves the edited month where it was.
    EXPECT_THROW(session.SelectMonth(12), document::MonthIndexError);
    EXPECT_EQ(calendar.PreViewDateIndex, 8);
}

TEST_F(PageSessionTest, PreviewReportsStoredPreviewsAndAResetViewOfABadFile) {
    std::vector<RecordChanges> told;
    // Collects every report the session sends, so the tests can compare them with the values
    // Preview returns.
    session.SetRecordListener([&](const RecordChanges& c) { told.push_back(c); });

    session.SelectMonth(2);
    RecordChanges first = session.Preview();
    EXPECT_EQ(first.month, 2);
    EXPECT_TRUE(first.previews);
    EXPECT_TRUE(first.fileDates);
    EXPECT_FALSE(first.view);
    EXPECT_TRUE(calendar.MonthPreview[2].Valid);

    // The same page again changes nothing the editor has to follow.
    told.clear();
    // Previewing the same page again reports no change and does not call the listener.
    EXPECT_FALSE(session.Preview().Any());
    EXPECT_TRUE(told.empty());

    // A missing file with a rotation and a cropped window: the preview resets the view, sets the
    // rotation back to 0, tells the listener once about month 3 and shows one message.
    calendar.SourceFile[3] = dir.filePath("missing.jpg");
    calendar.Rotation[3] = 1;
    calendar.ViewWindow[3] = {0.2f, 0.2f, 0.6f, 0.7f};
    session.SelectMonth(3);
    const RecordChanges bad = session.Preview();
    EXPECT_TRUE(bad.view);
    EXPECT_EQ(calendar.Rotation[3], 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].month, 3);
    EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(PageSessionTest, PrintsChosenMonthsInOrderAndStopsWhenProgressSaysSo) {
    std::array<bool, 12> months{};
    months[1] = months[4] = months[10] = true;
    std::vector<std::pair<int, bool>> calls;
    RecordingDevice printer;
    // A large freed block, as a print leaves them behind: given back after the print.
    platform::PixelBuffer::Allocate(std::size_t{8} << 20);
    ASSERT_GE(platform::HeldFreedPixelBytes(), std::size_t{8} << 20);

    // The progress callback sees each chosen month in order, once before its page (false) and once
    // after it (true).
    PrintOutcome all = session.Print(months, printer, [&](int m, bool sent) {
        calls.emplace_back(m, sent);
        return true;
    });
    EXPECT_EQ(all.printed, 3);
    EXPECT_FALSE(all.cancelled);
    EXPECT_EQ(printer.pagesEnded, 3);
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{
                         {1, false}, {1, true}, {4, false}, {4, true}, {10, false}, {10, true}}));
    // The edited month is left at the last month printed, and high quality is off again after the
    // run.
    EXPECT_EQ(calendar.PreViewDateIndex, 10);
    EXPECT_FALSE(session.Views().GetHighQuality());
    EXPECT_EQ(platform::HeldFreedPixelBytes(), 0u);

    RecordingDevice second;
    PrintOutcome stopped =
        session.Print(months, second, [&](int m, bool sent) { return !(m == 4 && !sent); });
    EXPECT_EQ(stopped.printed, 1);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(second.pagesEnded, 1);
    EXPECT_FALSE(session.Views().GetHighQuality());
}

} // namespace
} // namespace vellora::layout
