/*
 * Turns a calendar record into PDF or PNG bytes through the same page session the printing path
 * uses, then writes those bytes out. Each export builds a paginated device over its target: a PDF
 * writer over an in-memory buffer, or a single page image. It then sets up a Printing helper,
 * whose session SetUpPrinting configures, and prints the chosen months onto the device. A memory
 * failure ends the export before anything is saved. Otherwise SaveOutput writes the buffered bytes
 * to standard output or a file, and the count of picture errors is returned alongside.
 */
#include "app/cli/CalendarExport.h"

#include "app/composition/MakeViews.h"
#include "app/document/CalendarRecord.h"
#include "app/layout/LayoutModel.h"
#include "app/layout/MonthPage.h"
#include "app/layout/PageSession.h"
#include "app/layout/PaginatedDevice.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace vellora::cli {
namespace {

// Pictures reach the PDF at the detail a 300 dpi print can show.
constexpr int PdfDpi = 300;

// The page session set up as the main window has it before Print All.
struct Printing {
    Printing(document::CalendarRecord& calendar, const CliOptions& options) : session(calendar) {
        // Runs right after the session is built, so every Print starts with the options' print
        // area, the project's year and an empty picture error list.
        SetUpPrinting(session, options);
    }

    // The pages printed; memoryError names the page that memory ran out on.
    int Print(const std::array<bool, 12>& months, layout::PaginatedDevice& device,
              QString& memoryError, const layout::PrintProgress& progress = {}) {
        const layout::PrintOutcome outcome = session.Print(months, device, progress);
        // Overlapped pages may still be drawing.
        device.WaitUntilOut();
        // The device flag is read only after WaitUntilOut, so a page that failed on the drawing
        // thread is counted too.
        if (outcome.outOfMemory || device.OutOfMemory()) {
            // Pages are drawn in order: the one after those that came out is the one that failed.
            const int month = device.OutOfMemory()
                                  ? layout::ChosenMonth(months, device.PagesEnded())
                                  : outcome.failedMonth;
            // A negative month falls back to index 0. The model is moved to that month so that its
            // DisplayDate can title the message.
            session.Model().ShowMonth(session.DisplayedYear(), month < 0 ? 0 : month);
            memoryError =
                QStringLiteral("Not enough memory to %1 %2")
                    .arg(device.OutOfMemory() ? QStringLiteral("draw") : QStringLiteral("compose"),
                         layout::MonthPage::Title(session.Model().DisplayDate));
        }
        // This is returned even on failure; callers look at memoryError first.
        return outcome.printed;
    }

    int PictureErrors() { return static_cast<int>(session.Views().PictureErrors().size()); }

    layout::PageSession session;
};

// Puts the export's bytes in the output file's place ("-": standard output); empty, or why
// the file was not written.
QString SaveOutput(const char* kind, const QString& path, bool made, const QByteArray& bytes) {
    QString error;
    // When made is false, nothing is written anywhere, and the message below reads e.g. "cannot
    // write the PDF file out.pdf: a page could not be made".
    if (!made) {
        error = QStringLiteral("a page could not be made");
    } else if (path == QLatin1String("-")) {
        if (platform::WriteAll(STDOUT_FILENO, bytes.constData(), std::size_t(bytes.size())))
            return {};
        // errno is read straight after the failed write, before other calls can change it.
        error = QString::fromLocal8Bit(std::strerror(errno));
        return QStringLiteral("cannot write the %1 to standard output: %2")
            .arg(QLatin1String(kind), error);
    } else if (platform::SaveWholeFile(path, bytes, error)) {
        return {};
    }
    return QStringLiteral("cannot write the %1 file %2: %3").arg(QLatin1String(kind), path, error);
}

} // namespace

void SetUpPrinting(layout::PageSession& session, const CliOptions& options) {
    document::CalendarRecord& calendar = session.Calendar();
    layout::LayoutModel& model = session.Model();
    session.ShowYear(calendar.Year);
    model.PrintAreaX1 = options.area.X1;
    model.PrintAreaY1 = options.area.Y1;
    model.PrintAreaX2 = options.area.X2;
    model.PrintAreaY2 = options.area.Y2;
    // As the main window does before it rebuilds: a view window reaches outside its picture
    // only in a damaged or hand-made file.
    for (int m = 0; m < document::MonthCount; ++m)
        document::ClampViewWindow(calendar, m);
    // Clearing here makes PictureErrors count only what this run met.
    session.Views().ClearPictureErrors();
}

ExportOutcome ExportPdf(document::CalendarRecord& calendar, const CliOptions& options,
                        std::FILE* progress) {
    ExportOutcome outcome;
    // For example, --months 1,3-5 gives a total of 4.
    const int total =
        static_cast<int>(std::count(options.months.begin(), options.months.end(), true));

    // The whole PDF is kept in memory, so nothing reaches the output unless every step below
    // succeeds.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(PdfDpi);
    writer.setCreator(QStringLiteral("Vellora"));
    writer.setTitle(QStringLiteral("Calendar %1").arg(calendar.Year));
    layout::PaginatedDevice device(writer, PdfDpi, options.overlap);

    Printing printing(calendar, options);
    int done = 0;
    const auto report = [&](int, bool sent) {
        // Only pages actually sent are counted, and a single-page export prints no progress. The
        // page index argument is ignored.
        if (!sent || total < 2 || !progress) return true;
        ++done;
        std::fprintf(
            progress, "page %d of %d: %s\n", done, total,
            qUtf8Printable(layout::MonthPage::Title(printing.session.Model().DisplayDate)));
        std::fflush(progress);
        return true;
    };
    outcome.pages = printing.Print(options.months, device, outcome.memoryError, report);
    // Returning before Finish leaves the buffer unsaved.
    if (!outcome.memoryError.isEmpty()) return outcome;
    // Finish can still run out of memory while closing the document, so the device flag is checked
    // again afterwards.
    const bool finished = device.Finish();
    if (device.OutOfMemory()) {
        outcome.memoryError = QStringLiteral("Not enough memory to finish the PDF");
        return outcome;
    }
    outcome.pictureErrors = printing.PictureErrors();
    outcome.outputError =
        SaveOutput("PDF", options.output, outcome.pages == total && finished, pdf.data());
    return outcome;
}

ExportOutcome ExportPng(document::CalendarRecord& calendar, const CliOptions& options) {
    ExportOutcome outcome;
    QImage image = layout::PaginatedDevice::NewPageImage(options.dpi);
    // The page image is allocated up front at options.dpi; a null image means that allocation
    // failed.
    if (image.isNull()) {
        outcome.outputError =
            QStringLiteral("not enough memory for a page at %1 dpi").arg(options.dpi);
        return outcome;
    }
    {
        // The device and the session live only in this block, so both are gone before the image is
        // encoded.
        layout::PaginatedDevice device(image);
        Printing printing(calendar, options);
        outcome.pages = printing.Print(options.months, device, outcome.memoryError);
        outcome.pictureErrors = printing.PictureErrors();
    }
    if (!outcome.memoryError.isEmpty()) return outcome;
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // Exactly one page is expected, since the parser leaves one month chosen for png.
    const bool made = outcome.pages == 1 && image.save(&png, "PNG");
    outcome.outputError = SaveOutput("PNG", options.output, made, png.data());
    return outcome;
}

} // namespace vellora::cli
