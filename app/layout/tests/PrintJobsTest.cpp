// The print paths with the printer dialog and the month choice answered by script, printing to
// a PDF file as the printer dialog offers when there is no printer.
#include "app/layout/PrintJobs.h"
#include "app/document/CalendarRecord.h"
#include "app/layout/PageSession.h"
#include "platform/testing/PdfPages.h"
#include "platform/testing/RecordingDialogs.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace vellora::layout {
namespace {

// The fixture builds a 2027 calendar whose months all show the same small solid photo. It adds a
// session that shows 2027 with month 3 selected, and a high-resolution printer that writes a PDF
// into a temporary folder. Members are constructed in declaration order, so calendar comes before
// the session built on it, and session and printer come before jobs.
class PrintJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A 64 x 48 picture filled with one colour gives every month a picture file that can be
        // read.
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        ASSERT_TRUE(photo.save(dir.filePath("photo.bmp"), "BMP"));
        document::NewDocument(calendar, 2027);
        for (int m = 0; m < document::MonthCount; ++m) {
            calendar.SourceFile[m] = dir.filePath("photo.bmp");
            calendar.ViewWindow[m] = {0, 0, 1, 1};
        }
        session.ShowYear(2027);
        // Month 3 is selected up front, so each test can check that printing other months leaves
        // it selected.
        session.SelectMonth(3);
        pdf = dir.filePath("out.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Each progress line is appended in the order it arrives, so tests can compare the whole
        // sequence.
        jobs.SetProgressLine([this](const QString& line) { progress << line; });
    }

    // Wraps a fixed answer as the month chooser. std::nullopt plays a cancelled month dialog. The
    // optional is captured by value, so the chooser does not depend on the caller's variable.
    static MonthChooser Choose(std::optional<std::array<bool, 12>> months) {
        return [months] { return months; };
    }

    // Child processes are started only once the printing of a test is done: a thread
    // sanitizer loses track of the process that has started one.
    int PdfPages(const QString& file = {}) const {
        QProcess info;
        // An empty argument means the fixture's own out.pdf.
        info.start(QStringLiteral("pdfinfo"), {file.isEmpty() ? pdf : file});
        // If pdfinfo cannot start or does not finish within 30 seconds, the output has no "Pages:"
        // and the result is -1.
        info.waitForFinished(30000);
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
        // Takes the text after the 6 characters of "Pages:" up to the end of that line, trims it
        // and converts it. For example, "Pages:     3\n" gives 3.
        return at < 0 ? -1 : text.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    }

    QTemporaryDir dir;
    QString pdf;
    // The recorder answers printer dialogs from printerAnswers in turn. It counts printerRequests
    // and keeps each message box shown in messages.
    platform::testing::ScopedRecorder dialogs;
    document::CalendarRecord calendar;
    PageSession session{calendar};
    QPrinter printer{QPrinter::HighResolution};
    PrintJobs jobs{session, printer};
    QStringList progress;
};

TEST_F(PrintJobsTest, PrintAllWithEveryMonthUntickedPrintsNothingAndSaysAllGood) {
    dialogs->printerAnswers = {true};
    // A value-initialised array leaves all twelve months unticked. The job still counts as done
    // after the printer dialog is accepted once.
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
    // One refusal for each of the two print calls below, so each stops at the printer dialog.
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
    // Three months are chosen, so 7 progress lines are expected: a Sending/Sent pair for January,
    // July and December, then "All Good". December's "Sent Job" therefore sits at index 5.
    months[0] = months[6] = months[11] = true;
    dialogs->printerAnswers = {true};
    ASSERT_TRUE(jobs.PrintAll(Choose(months)));
    // The expected text is built with the same JobDateText that the jobs use, so only the wording
    // around the date is fixed here.
    const QString january = PrintJobs::JobDateText(document::DateSerial(2027, 1, 1));
    const QString december = PrintJobs::JobDateText(document::DateSerial(2027, 12, 1));
    ASSERT_EQ(progress.size(), 7);
    EXPECT_EQ(progress.front(), "Sending Job " + january);
    EXPECT_EQ(progress[1], "Sent Job " + january);
    EXPECT_EQ(progress[5], "Sent Job " + december);
    EXPECT_EQ(progress.back(), "All Good");
    // The user's month is still the selected one.
    EXPECT_EQ(session.SelectedMonth(), 3);
    EXPECT_EQ(session.Model().DisplayMonthIndex(), 3);

    // Print Selected: the selected month only, without progress lines.
    progress.clear();
    const QString selected = dir.filePath("selected.pdf");
    // Print Selected goes to a second file, so the three-page file from PrintAll can still be
    // counted afterwards.
    printer.setOutputFileName(selected);
    dialogs->printerAnswers = {true};
    ASSERT_TRUE(jobs.PrintSelected());
    // Page counts are read only after all printing is over, as the fixture requires for child
    // processes.
    EXPECT_EQ(PdfPages(), 3);
    EXPECT_EQ(PdfPages(selected), 1);
    EXPECT_TRUE(progress.isEmpty());
    // A4 portrait over the whole sheet.
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // A page rectangle equal to the paper rectangle means no margin is left around the drawing.
    EXPECT_EQ(printer.pageRect(QPrinter::Point), printer.paperRect(QPrinter::Point));
}

// Removes the PDF creation date so two files written at different moments can be compared byte for
// byte. The Latin-1 round trip keeps every byte as one character.
QByteArray WithoutCreationDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    return QString::fromLatin1(pdf).replace(date, QString()).toLatin1();
}

TEST_F(PrintJobsTest, OverlappedJobsPrintTheSamePagesWithTheirProgressInOrder) {
    // Photos with detail and of different sizes, and one month whose picture is gone.
    for (int m = 0; m < 4; ++m) {
        // Each month's photo has its own size: 400 x 300, 450 x 280, 500 x 260 and 550 x 240
        // pixels.
        QImage photo(400 + 50 * m, 300 - 20 * m, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(0, (x * 7 + y * 3 + m * 40) % 256, (x ^ y) % 256));
        const QString file = dir.filePath(QStringLiteral("month%1.jpg").arg(m));
        ASSERT_TRUE(photo.save(file, "JPG", 90));
        calendar.SourceFile[m] = file;
        // Each of the four months gets a different rotation value, its own index.
        calendar.Rotation[m] = m;
    }
    // Month 2 now names a file that is never written, so its page must show the red placeholder.
    calendar.SourceFile[2] = dir.filePath("gone.jpg");
    std::array<bool, 12> months{};
    months[0] = months[1] = months[2] = months[3] = true;
    // Both runs start from this copy, so the serial and the overlapped run print the same record.
    const document::CalendarRecord start = calendar;

    QByteArray files[2];
    std::vector<QImage> pages[2];
    for (const bool overlap : {false, true}) {
        SCOPED_TRACE(overlap ? "overlapped" : "one after another");
        calendar = start;
        // Picture errors left from the first run are cleared, so the missing picture is met afresh
        // in the second.
        session.Views().ClearPictureErrors();
        progress.clear();
        const QString name = dir.filePath(overlap ? "overlapped.pdf" : "serial.pdf");
        printer.setOutputFileName(name);
        jobs.SetOverlap(overlap);
        dialogs->printerAnswers = {true};
        ASSERT_TRUE(jobs.PrintAll(Choose(months)));
        QStringList expected;
        for (int m = 0; m < 4; ++m) {
            const QString date = PrintJobs::JobDateText(document::DateSerial(2027, m + 1, 1));
            expected << "Sending Job " + date << "Sent Job " + date;
        }
        expected << "All Good";
        // Even when overlapped, the progress must come as Sending/Sent pairs in month order,
        // followed by "All Good".
        EXPECT_EQ(progress, expected);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bool indexes the array: 0 holds the serial file, 1 the overlapped one.
        files[overlap] = WithoutCreationDate(file.readAll());
    }
    // Rendering starts child processes, so it waits until both print runs are over. A failed
    // render gives an empty vector, which then fails the size checks below.
    for (const bool overlap : {false, true})
        pages[overlap] = platform::testing::RenderPdfPages(
                             dir.filePath(overlap ? "overlapped.pdf" : "serial.pdf"),
                             dir.filePath(overlap ? "o" : "s"))
                             .value_or(std::vector<QImage>{});
    EXPECT_FALSE(files[1].isEmpty());
    // Apart from the creation date, overlapping must not change a single byte of the PDF.
    EXPECT_TRUE(files[0] == files[1]);
    ASSERT_EQ(pages[0].size(), 4u);
    ASSERT_EQ(pages[1].size(), 4u);
    for (std::size_t page = 0; page < 4; ++page) {
        EXPECT_TRUE(pages[0][page] == pages[1][page]) << "page " << page + 1;
        // The red placeholder is on the bad month's page only.
        if (page == 2)
            EXPECT_GT(platform::testing::PlaceholderRedPixels(pages[1][page]), 100);
        else
            EXPECT_EQ(platform::testing::PlaceholderRedPixels(pages[1][page]), 0)
                << "page " << page + 1;
    }
}

TEST_F(PrintJobsTest, CancelledBetweenMonthsKeepsWhatWasSent) {
    std::array<bool, 12> months{};
    months[0] = months[1] = months[2] = true;
    for (const bool overlap : {false, true}) {
        SCOPED_TRACE(overlap ? "overlapped" : "one after another");
        progress.clear();
        printer.setOutputFileName(dir.filePath(overlap ? "overlapped.pdf" : "serial.pdf"));
        int asked = 0;
        jobs.SetOverlap(overlap);
        // The cancel check returns true on its second call. January is printed, and the job stops
        // before February and reports "Printing stopped".
        jobs.SetCancelCheck([&] { return ++asked == 2; });
        dialogs->printerAnswers = {true};
        EXPECT_FALSE(jobs.PrintAll(Choose(months)));
        const QString january = PrintJobs::JobDateText(document::DateSerial(2027, 1, 1));
        EXPECT_EQ(progress, (QStringList{"Sending Job " + january, "Sent Job " + january,
                                         "Printing stopped"}));
        EXPECT_TRUE(dialogs->messages.empty());
        EXPECT_EQ(session.SelectedMonth(), 3);
    }
    // Each file must hold only the one page sent before the stop.
    EXPECT_EQ(PdfPages(dir.filePath("serial.pdf")), 1);
    EXPECT_EQ(PdfPages(dir.filePath("overlapped.pdf")), 1);
}

TEST_F(PrintJobsTest, AnAreaThatCannotBeDrawnOrAFailedPrinterIsReported) {
    // A left and a right edge both at 50 leave no width. Print Selected must report the margins
    // and create no file.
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
    // The output path runs through folders that do not exist, so the printer cannot write the PDF.
    printer.setOutputFileName(dir.filePath("no/such/folder/out.pdf"));
    std::array<bool, 12> months{};
    months[1] = months[2] = true;
    for (const bool overlap : {false, true}) {
        SCOPED_TRACE(overlap ? "overlapped" : "one after another");
        dialogs->messages.clear();
        progress.clear();
        jobs.SetOverlap(overlap);
        dialogs->printerAnswers = {true};
        EXPECT_FALSE(jobs.PrintAll(Choose(months)));
        // The first job fails, found out on the printing thread: it is the one named.
        ASSERT_EQ(dialogs->messages.size(), 1u);
        // The error must name February 2027, the first month chosen, in both the serial and the
        // overlapped run.
        EXPECT_TRUE(dialogs->messages[0].text.contains("February 2027"));
        EXPECT_EQ(dialogs->messages[0].icon, platform::MsgIcon::Critical);
        const QString february = PrintJobs::JobDateText(document::DateSerial(2027, 2, 1));
        EXPECT_FALSE(progress.contains("All Good"));
        EXPECT_FALSE(progress.contains("Sent Job " + february)) << progress.join('|').toStdString();
        // The failed month ends the progress: it gets "Failed Job" instead of "Sent Job", and no
        // "All Good" follows.
        EXPECT_EQ(progress.back(), "Failed Job " + february);
        EXPECT_EQ(session.SelectedMonth(), 3);
    }
}

TEST_F(PrintJobsTest, TheTestPageIsOnePage) {
    // The area given is left 3, top 3, right 97, bottom 94.
    ASSERT_TRUE(PrintTestPageOn(printer, {3, 3, 97, 94}));
    EXPECT_EQ(PdfPages(), 1);
}

} // namespace
} // namespace vellora::layout
