// Printing through a real CUPS queue on the cups-pdf backend: every job becomes a PDF file in
// the queue's output folder, read back with poppler's tools. test.sh sets the queue up and
// names it and its folder in VELLORA_CUPS_QUEUE and VELLORA_CUPS_OUT; without them these tests
// fail: printing is not tested unless a queue prints.
#include "app/document/CalendarRecord.h"
#include "app/document/ProjectFile.h"
#include "app/layout/Advanced.h"
#include "app/layout/PageSession.h"
#include "app/layout/PrintJobs.h"
#include "app/settings/IniFile.h"
#include "platform/testing/PdfPages.h"
#include "platform/testing/RecordingDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

namespace vellora {
namespace {

using platform::testing::ScopedRecorder;

// Runs a program for up to two minutes and returns its stdout, dropping stderr; when status is
// given it receives the exit code, or -1 unless the process exited normally.
QString Tool(const QString& program, const QStringList& arguments, int* status = nullptr) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (status) *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The job number cups-pdf puts into each file name ("...-job_12.pdf").
int JobNumber(const QString& file) {
    // Compiled once; a name without a job number gives -1 and so sorts first.
    static const QRegularExpression job(QStringLiteral("job_(\\d+)\\.pdf$"));
    const QRegularExpressionMatch match = job.match(file);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Sets up against the queue named in the environment, with one blue photo on every month of 2027
// and the names of PDFs already in the output folder.
class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        queue = qEnvironmentVariable("VELLORA_CUPS_QUEUE");
        out = qEnvironmentVariable("VELLORA_CUPS_OUT");
        ASSERT_FALSE(queue.isEmpty() || out.isEmpty())
            << "No CUPS test queue: run the tests through ./test.sh, which starts CUPS and adds "
               "one (scripts/cups-test-queue.sh)";
        // lpstat -r reports whether the scheduler is running.
        ASSERT_TRUE(Tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains("is running"))
            << "CUPS does not answer";
        ASSERT_FALSE(QPrinterInfo::printerInfo(queue).isNull())
            << "Qt does not see the queue " << queue.toStdString();
        ASSERT_TRUE(dir.isValid());
        // Snapshot of existing files, so NewPdfs counts only the files this test's jobs produce.
        before = Pdfs();

        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        ASSERT_TRUE(photo.save(dir.filePath("photo.bmp"), "BMP"));
        document::NewDocument(calendar, 2027);
        for (int m = 0; m < document::MonthCount; ++m) {
            calendar.SourceFile[m] = dir.filePath("photo.bmp");
            calendar.ViewWindow[m] = {0, 0, 1, 1};
        }
        // The session shows the same year the calendar was created with.
        session.ShowYear(2027);
        printer.setPrinterName(queue);
    }

    // Bare file names, sorted as text.
    std::set<QString> Pdfs() const {
        const QStringList names = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        return {names.begin(), names.end()};
    }

    // The PDFs of the jobs sent since the test began, in job order, once the queue has printed
    // them all; fails when fewer than `count` appear within two minutes.
    QStringList NewPdfs(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        QStringList fresh;
        for (;;) {
            // lpstat -o lists the queue's unfinished jobs; empty output means none are pending.
            const bool pending =
                !Tool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty();
            fresh.clear();
            for (const QString& name : Pdfs())
                if (!before.count(name)) fresh << QDir(out).filePath(name);
            // Waits until the queue is empty and enough files exist, because a job can leave the
            // queue before cups-pdf's file appears, or the reverse.
            if (!pending && fresh.size() >= count) break;
            if (std::chrono::steady_clock::now() > deadline) break;
            QThread::msleep(200);
        }
        // Sorted by job number because text order breaks past nine: "job_10" sorts before "job_9".
        std::sort(fresh.begin(), fresh.end(),
                  [](const QString& a, const QString& b) { return JobNumber(a) < JobNumber(b); });
        // Fewer files after the deadline fail here, but the list found is still returned; callers
        // then assert its size.
        EXPECT_EQ(fresh.size(), count) << fresh.join(' ').toStdString();
        return fresh;
    }

    // One A4 portrait page whose text has the title.
    static void ExpectMonthPage(const QString& pdf, const QString& title) {
        SCOPED_TRACE(pdf.toStdString());
        const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << info.toStdString();
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842"))))
            << info.toStdString();
        const QString text = Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(title)) << text.left(200).toStdString();
        // Every month page carries the weekday header, checked by one of its names.
        EXPECT_TRUE(text.contains(QStringLiteral("Wednesday")));
    }

    QString queue;
    QString out;
    std::set<QString> before;
    QTemporaryDir dir;
    // Stands in for dialogs: tests set printerAnswers and read printerRequests and messages.
    ScopedRecorder dialogs;
    document::CalendarRecord calendar;
    // Declared after calendar, so the record is built before the session that takes it.
    layout::PageSession session{calendar};
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(CupsPrintTest, PrintAllSendsOneJobPerTickedMonth) {
    dialogs->printerAnswers = {true};
    session.SelectMonth(6);
    layout::PrintJobs jobs(session, printer);
    QStringList progress;
    jobs.SetProgressLine([&](const QString& line) { progress << line; });
    std::array<bool, 12> months{};
    // Indices are 0-based: 1, 4 and 9 are February, May and October.
    months[1] = months[4] = months[9] = true;

    ASSERT_TRUE(jobs.PrintAll([&] { return std::optional(months); }));
    // One printer dialog serves all three jobs.
    EXPECT_EQ(dialogs->printerRequests, 1);
    // Sending and Sent lines for each of the three jobs, then "All Good": 3 * 2 + 1 = 7.
    ASSERT_EQ(progress.size(), 7);
    EXPECT_TRUE(progress[0].startsWith("Sending Job "));
    EXPECT_EQ(progress[1],
              "Sent Job " + layout::PrintJobs::JobDateText(document::DateSerial(2027, 2, 1)));
    EXPECT_EQ(progress[6], "All Good");
    // The month the user had selected stays selected.
    EXPECT_EQ(session.SelectedMonth(), 6);

    const QStringList pdfs = NewPdfs(3);
    ASSERT_EQ(pdfs.size(), 3);
    ExpectMonthPage(pdfs[0], QStringLiteral("February 2027"));
    ExpectMonthPage(pdfs[1], QStringLiteral("May 2027"));
    ExpectMonthPage(pdfs[2], QStringLiteral("October 2027"));
}

TEST_F(CupsPrintTest, PrintSelectedSendsTheSelectedMonth) {
    dialogs->printerAnswers = {true};
    // 0-based, so 10 is November.
    session.SelectMonth(10);
    layout::PrintJobs jobs(session, printer);
    ASSERT_TRUE(jobs.PrintSelected());
    const QStringList pdfs = NewPdfs(1);
    ASSERT_EQ(pdfs.size(), 1);
    ExpectMonthPage(pdfs[0], QStringLiteral("November 2027"));
}

TEST_F(CupsPrintTest, CommandLinePrintSendsTheChosenMonths) {
    QString error;
    const QString project = dir.filePath("calendar.vel");
    ASSERT_TRUE(document::WriteProjectFile(project, calendar, error)) << error.toStdString();
    QProcess cli;
    cli.start(QStringLiteral(VELLORA_CLI),
              {"print", project, "--printer", queue, "--months", "2,5"});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_EQ(cli.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(err.count("Sending Job "), 2) << err.toStdString();
    EXPECT_EQ(err.count("Sent Job "), 2);

    const QStringList pdfs = NewPdfs(2);
    ASSERT_EQ(pdfs.size(), 2);
    ExpectMonthPage(pdfs[0], QStringLiteral("February 2027"));
    ExpectMonthPage(pdfs[1], QStringLiteral("May 2027"));
}

TEST_F(CupsPrintTest, OverlappedJobsAreNamedPerMonthAndPrintTheSamePages) {
    // Different photos month by month, and one month whose picture is gone.
    for (int m = 0; m < 3; ++m) {
        // Widths 360, 400 and 440 give April, May and June different photos.
        QImage photo(360 + 40 * m, 260, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(0, (x * 5 + y * 3 + m * 60) % 256, (x ^ y) % 256));
        const QString file = dir.filePath(QStringLiteral("month%1.jpg").arg(m));
        ASSERT_TRUE(photo.save(file, "JPG", 90));
        calendar.SourceFile[m + 3] = file;
    }
    // May then names an absent file.
    calendar.SourceFile[4] = dir.filePath("gone.jpg");
    std::array<bool, 12> months{};
    months[3] = months[4] = months[5] = true;
    const QStringList titles{"April 2027", "May 2027", "June 2027"};
    // Each pass restarts from this copy so both passes print the same record.
    const document::CalendarRecord start = calendar;

    // pages[0] holds the one-after-another pass, pages[1] the overlapped pass, each by job.
    std::vector<QImage> pages[2];
    for (const bool overlap : {false, true}) {
        SCOPED_TRACE(overlap ? "overlapped" : "one after another");
        calendar = start;
        // Picture errors are cleared so each pass starts alike.
        session.Views().ClearPictureErrors();
        // Reset per pass so NewPdfs finds only this pass's three files.
        before = Pdfs();
        layout::PrintJobs jobs(session, printer);
        jobs.SetOverlap(overlap);
        QStringList progress;
        jobs.SetProgressLine([&](const QString& line) { progress << line; });
        const layout::PrintOutcome outcome = jobs.PrintMonths(months, true);
        EXPECT_FALSE(outcome.failed);
        // The missing picture still gives its page, so all three print.
        EXPECT_EQ(outcome.printed, 3);
        QStringList expected;
        for (int m = 3; m < 6; ++m) {
            const QString date =
                layout::PrintJobs::JobDateText(document::DateSerial(2027, m + 1, 1));
            // This path produces only Sending and Sent pairs, with no closing summary line.
            expected << "Sending Job " + date << "Sent Job " + date;
        }
        EXPECT_EQ(progress, expected);

        const QStringList pdfs = NewPdfs(3);
        ASSERT_EQ(pdfs.size(), 3);
        for (int job = 0; job < 3; ++job) {
            // cups-pdf names each file after its job's title.
            QString title = titles[job];
            EXPECT_TRUE(
                QFileInfo(pdfs[job]).fileName().startsWith("Vellora_" + title.replace(' ', '_')))
                << pdfs[job].toStdString();
            ExpectMonthPage(pdfs[job], titles[job]);
            const auto rendered = platform::testing::RenderPdfPages(
                pdfs[job], dir.filePath(QStringLiteral("%1-%2").arg(overlap).arg(job)));
            ASSERT_TRUE(rendered && rendered->size() == 1) << pdfs[job].toStdString();
            pages[overlap].push_back(rendered->front());
        }
    }
    ASSERT_EQ(pages[0].size(), 3u);
    ASSERT_EQ(pages[1].size(), 3u);
    for (std::size_t job = 0; job < 3; ++job) {
        // The two passes must render pixel for pixel alike.
        EXPECT_TRUE(pages[0][job] == pages[1][job]) << "job " << job + 1;
        // The red placeholder is on May's page only.
        if (job == 1)
            EXPECT_GT(platform::testing::PlaceholderRedPixels(pages[1][job]), 50);
        else
            EXPECT_EQ(platform::testing::PlaceholderRedPixels(pages[1][job]), 0)
                << "job " << job + 1;
    }
}

// Each channel within 59 of the wanted colour, allowing for rasterizing and colour conversion.
bool Near(QRgb pixel, QColor wanted) {
    return std::abs(qRed(pixel) - wanted.red()) < 60 &&
           std::abs(qGreen(pixel) - wanted.green()) < 60 &&
           std::abs(qBlue(pixel) - wanted.blue()) < 60;
}

TEST_F(CupsPrintTest, TestPageFramesThePrintAreaOnPaper) {
    // The main window's fields, as the margins window edits them.
    QWidget main;
    main.setObjectName(QStringLiteral("Main"));
    layout::PrintAreaFields fields;
    const char* names[] = {"PrintAreaX1", "PrintAreaY1", "PrintAreaX2", "PrintAreaY2"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Parented to main, which frees them.
        fields[i] = new QLineEdit(QStringLiteral("0"), &main);
        fields[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    const settings::IniFile settings(dir.path());
    layout::Advanced advanced(fields, settings);
    advanced.Printer().setPrinterName(queue);
    advanced.show();
    // Margins in percent of the paper: x from 10 to 90, y from 5 to 95.
    const char* margins[] = {"10", "5", "90", "95"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Selecting first makes the typed text replace what the field held.
        advanced.Text1[i]->selectAll();
        QTest::keyClicks(advanced.Text1[i], QString::fromLatin1(margins[i]));
    }
    dialogs->printerAnswers = {true};
    // Sends the test page to the queue, with the printer dialog answered yes.
    QTest::mouseClick(advanced.Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs->messages.empty());
    // The typed right margin reached the main window's field.
    EXPECT_EQ(fields[2]->text(), "90");

    const QStringList pdfs = NewPdfs(1);
    ASSERT_EQ(pdfs.size(), 1);
    const QString png = dir.filePath("page");
    int status = -1;
    // -singlefile writes the first page to the given name plus ".png".
    Tool(QStringLiteral("pdftoppm"), {"-r", "100", "-singlefile", "-png", pdfs[0], png}, &status);
    ASSERT_EQ(status, 0);
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height());
    // A point across the paper in percent; the bands are 1 % of the print area wide.
    const auto at = [&](double x, double y) {
        return page.pixel(static_cast<int>(x / 100 * page.width()),
                          static_cast<int>(y / 100 * page.height()));
    };
    // 1 % of the 80 % wide print area is 0.8 % of the paper; vertically 1 % of 90 % is 0.9 %.
    const double bandX = 80.0 / 100; // of the paper's width
    const double bandY = 90.0 / 100;
    const QColor red(255, 0, 0), green(0, 255, 0), white(255, 255, 255);
    // Left, right, top and bottom edges, halfway along them.
    EXPECT_TRUE(Near(at(10 + 0.5 * bandX, 45), red));
    EXPECT_TRUE(Near(at(10 + 1.5 * bandX, 45), green));
    EXPECT_TRUE(Near(at(10 + 3 * bandX, 45), white));
    EXPECT_TRUE(Near(at(90 - 0.5 * bandX, 45), red));
    EXPECT_TRUE(Near(at(90 - 1.5 * bandX, 45), green));
    EXPECT_TRUE(Near(at(50, 5 + 0.5 * bandY), red));
    EXPECT_TRUE(Near(at(50, 95 - 0.5 * bandY), red));
    EXPECT_TRUE(Near(at(50, 95 - 1.5 * bandY), green));
    // Outside the print area the paper stays white (between two of the 1 % boxes).
    EXPECT_TRUE(Near(at(9.5, 45), white));
    EXPECT_TRUE(Near(at(50, 4.5), white));
    const QString text = Tool(QStringLiteral("pdftotext"), {pdfs[0], QStringLiteral("-")});
    EXPECT_TRUE(text.contains("Top Left"));
    EXPECT_TRUE(text.contains("Bottom Right"));
}

} // namespace
} // namespace vellora

int main(int argc, char** argv) {
    // Set before QApplication exists, so widgets work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
