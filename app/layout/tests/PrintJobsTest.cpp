// The print paths with the printer dialog and the month choice answered by script, printing to
// a PDF file as the printer dialog offers when there is no printer.
#include "app/layout/PrintJobs.h"
#include "app/document/CalendarRecord.h"
#include "app/layout/PageSession.h"
#include "platform/testing/RecordingDialogs.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vellora::layout {
namespace {

class PrintJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        ASSERT_TRUE(photo.save(dir.filePath("photo.bmp"), "BMP"));
        document::NewDocument(calendar, 2027);
        for (int m = 0; m < document::MonthCount; ++m) {
            calendar.SourceFile[m] = dir.filePath("photo.bmp");
            calendar.ViewWindow[m] = {0, 0, 1, 1};
        }
        session.ShowYear(2027);
        session.SelectMonth(3);
        pdf = dir.filePath("out.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        jobs.SetProgressLine([this](const QString& line) { progress << line; });
    }

    static MonthChooser Choose(std::optional<std::array<bool, 12>> months) {
        return [months] { return months; };
    }

    int PdfPages() const {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(30000);
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
        return at < 0 ? -1 : text.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    }

    QTemporaryDir dir;
    QString pdf;
    platform::testing::ScopedRecorder dialogs;
    document::CalendarRecord calendar;
    PageSession session{calendar};
    QPrinter printer{QPrinter::HighResolution};
    PrintJobs jobs{session, printer};
    QStringList progress;
};

TEST_F(PrintJobsTest, PrintAllWithEveryMonthUntickedPrintsNothingAndSaysAllGood) {
    dialogs->printerAnswers = {true};
    EXPECT_TRUE(jobs.PrintAll(Choose(std::array<bool, 12>{})));
    EXPECT_EQ(dialogs->printerRequests, 1);
    EXPECT_EQ(progress, QStringList{"All Good"});
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintJobsTest, CancelledChoicesPrintNothing) {
    // Cancelled in the month dialog: the printer dialog does not even show.
    EXPECT_FALSE(jobs.PrintAll(Choose(std::nullopt)));
    EXPECT_EQ(dialogs->printerRequests, 0);

    std::array<bool, 12> all;
    all.fill(true);
    dialogs->printerAnswers = {false, false};
    EXPECT_FALSE(jobs.PrintAll(Choose(all)));
    EXPECT_FALSE(jobs.PrintSelected());
    EXPECT_EQ(dialogs->printerRequests, 2);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(session.SelectedMonth(), 3);
}

TEST_F(PrintJobsTest, APdfFileTakesEveryChosenMonthAsAPage) {
    std::array<bool, 12> months{};
    months[0] = months[6] = months[11] = true;
    dialogs->printerAnswers = {true};
    ASSERT_TRUE(jobs.PrintAll(Choose(months)));
    const QString january = PrintJobs::JobDateText(document::DateSerial(2027, 1, 1));
    const QString december = PrintJobs::JobDateText(document::DateSerial(2027, 12, 1));
    ASSERT_EQ(progress.size(), 7);
    EXPECT_EQ(progress.front(), "Sending Job " + january);
    EXPECT_EQ(progress[1], "Sent Job " + january);
    EXPECT_EQ(progress[5], "Sent Job " + december);
    EXPECT_EQ(progress.back(), "All Good");
    EXPECT_EQ(PdfPages(), 3);
    // The user's month is still the selected one.
    EXPECT_EQ(session.SelectedMonth(), 3);
    EXPECT_EQ(session.Model().DisplayMonthIndex(), 3);

    // Print Selected: the selected month only, without progress lines.
    progress.clear();
    dialogs->printerAnswers = {true};
    ASSERT_TRUE(jobs.PrintSelected());
    EXPECT_EQ(PdfPages(), 1);
    EXPECT_TRUE(progress.isEmpty());
    // A4 portrait over the whole sheet.
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.pageRect(QPrinter::Point), printer.paperRect(QPrinter::Point));
}

TEST_F(PrintJobsTest, AnAreaThatCannotBeDrawnOrAFailedPrinterIsReported) {
    session.Model().PrintAreaX1 = 50;
    session.Model().PrintAreaX2 = 50;
    dialogs->printerAnswers = {true};
    EXPECT_FALSE(jobs.PrintSelected());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, "Margin values not valid");
    EXPECT_EQ(dialogs->messages[0].title, "Error Setting Margins");
    EXPECT_FALSE(QFile::exists(pdf));

    session.Model().PrintAreaX2 = 97;
    session.Model().PrintAreaX1 = 0;
    printer.setOutputFileName(dir.filePath("no/such/folder/out.pdf"));
    std::array<bool, 12> months{};
    months[1] = months[2] = true;
    dialogs->printerAnswers = {true};
    EXPECT_FALSE(jobs.PrintAll(Choose(months)));
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(dialogs->messages[1].text.contains("February 2027"));
    EXPECT_EQ(dialogs->messages[1].icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(progress.contains("All Good"));
    EXPECT_TRUE(progress.back().startsWith("Failed Job "));
}

TEST_F(PrintJobsTest, TheTestPageIsOnePage) {
    ASSERT_TRUE(PrintTestPageOn(printer, {3, 3, 97, 94}));
    EXPECT_EQ(PdfPages(), 1);
}

} // namespace
} // namespace vellora::layout
