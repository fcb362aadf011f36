/*
 * Prints calendar months through a PaginatedDevice. The printer is set to full-page A4 portrait,
 * the session composes each chosen month onto the device, and a report callback names each job and
 * queues progress lines. A line shows only once the device has ended enough pages, so with overlap
 * a month reads as sent only after its job has really ended. After Finish, a device failure is
 * pinned to the chosen month whose page did not end, the selected month is put back, and the user
 * is told where printing failed.
 */
#include "app/layout/PrintJobs.h"

#include "app/document/OleDate.h"
#include "app/document/TimeModule.h"
#include "app/layout/PaginatedDevice.h"
#include "app/layout/TestPage.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <deque>
#include <utility>

namespace vellora::layout {
namespace {

// A file has room for one document: months printed to a PDF file share it, one page each.
bool JobPerPage(const QPrinter& printer) {
    // Only native printer output gets one job per page; PDF output keeps every page in one
    // document.
    return printer.outputFormat() == QPrinter::NativeFormat;
}

void ReportFailure(const QString& what) {
    platform::ui().MsgBox(what, platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                          QStringLiteral("Printing"));
}

} // namespace

void PreparePrinter(QPrinter& printer) {
    printer.setFullPage(true);
    // Uses the same 300 dpi that the device below caps pictures at.
    printer.setResolution(PrinterPictureDpi);
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // Full-page mode with zero margins places page coordinates at the sheet's corner rather than
    // the printable area.
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
}

PrintJobs::PrintJobs(PageSession& session, QPrinter& printer)
    : session_(session), printer_(printer) {}

QString PrintJobs::JobDateText(document::OleDate date) {
    return QLocale().toString(document::ToDateTime(date).date(), QLocale::ShortFormat);
}

QString PrintJobs::JobName(document::OleDate date) {
    return QStringLiteral("Vellora ") + MonthPage::Title(date);
}

void PrintJobs::Show(const QString& text) {
    if (progress_) progress_(text);
}

bool PrintJobs::PrintSelected() {
    if (!platform::ui().ShowPrinter(&printer_)) return false;
    std::array<bool, 12> months{};
    // Only the selected month is flagged, so success means exactly one page was printed.
    months[static_cast<std::size_t>(session_.SelectedMonth())] = true;
    return PrintMonths(months, false).printed == 1;
}

bool PrintJobs::PrintAll(const MonthChooser& chooseMonths) {
    const std::optional<std::array<bool, 12>> months = chooseMonths();
    if (!months) return false;
    if (!platform::ui().ShowPrinter(&printer_)) return false;
    const PrintOutcome outcome = PrintMonths(*months, true);
    // "All Good" is shown only when nothing failed and nothing was cancelled.
    if (outcome.failed || outcome.cancelled) return false;
    Show(QStringLiteral("All Good"));
    return true;
}

PrintOutcome PrintJobs::PrintMonths(const std::array<bool, 12>& months, bool showProgress) {
    PrintOutcome outcome;
    // Checked before the printer is touched, so a print area that cannot be drawn starts no job.
    if (!session_.Model().PrintAreaValid()) {
        platform::ui().MsgBox(MarginErrorText, platform::MsgButtons::Ok,
                              platform::MsgIcon::Critical, MarginErrorTitle);
        outcome.failed = true;
        return outcome;
    }
    platform::WaitCursor wait;
    const int selected = session_.SelectedMonth();
    const int year = session_.DisplayedYear();

    PreparePrinter(printer_);
    // Overlapped, only the device's drawing thread touches the printer until Finish: it names
    // each job just before it begins it, after the job before has ended.
    PaginatedDevice device(printer_, PrinterPictureDpi, overlap_);
    device.SetDocumentPerPage(JobPerPage(printer_));
    device.SetDocumentNamer([this](const QString& name) { printer_.setDocName(name); });
    // Each line in its order once it is true: a month is sent once its job has ended, which,
    // overlapped, is while the next month is being composed.
    std::deque<std::pair<QString, int>> lines; // the line, the pages out it waits for
    // Pops lines in queue order while each one's awaited page count has been reached. A line
    // waiting for page 3 holds back every line after it, even a Sending line that needs no pages.
    const auto showReady = [&] {
        while (showProgress && !lines.empty() && lines.front().second <= device.PagesEnded()) {
            Show(lines.front().first);
            lines.pop_front();
        }
    };
    int handedOver = 0;
    // With sent false, it can stop the run (device failed or cancel asked), names the next job and
    // queues a Sending line needing no pages. With sent true, it queues a Sent line that waits for
    // one more ended page; the second month's line waits until PagesEnded reaches 2.
    const auto report = [&](int, bool sent) {
        const document::OleDate date = session_.Model().DisplayDate;
        if (!sent) {
            if (device.Failed() || (cancelled_ && cancelled_())) return false;
            device.NameNextDocument(JobName(date));
            lines.emplace_back(QStringLiteral("Sending Job ") + JobDateText(date), 0);
        } else {
            lines.emplace_back(QStringLiteral("Sent Job ") + JobDateText(date), ++handedOver);
        }
        showReady();
        return !device.Failed();
    };
    outcome = session_.Print(months, device, report);
    // Finish waits for every page handed over, so PagesEnded read after it is final.
    if (!device.Finish()) outcome.failed = true;
    showReady();
    if (device.Failed()) {
        // Pages go out in order: the first that did not is the one that failed.
        outcome.cancelled = false;
        outcome.printed = std::min(outcome.printed, device.PagesEnded());
        outcome.failedMonth = ChosenMonth(months, device.PagesEnded());
        outcome.outOfMemory = outcome.outOfMemory || device.OutOfMemory();
    }
    if (outcome.cancelled && showProgress) Show(QStringLiteral("Printing stopped"));
    // Without a failed month, the date the model last displayed is named; with one, the first of
    // that month in the year read before printing.
    const document::OleDate failedDate =
        outcome.failedMonth < 0 ? session_.Model().DisplayDate
                                : document::DateSerial(year, outcome.failedMonth + 1, 1);
    // Restores the month selected before printing, whichever month the session ended on.
    session_.SelectMonth(selected);

    if (outcome.failed) {
        // A PDF failure names the output file, any other output the printer.
        const QString where = printer_.outputFormat() == QPrinter::PdfFormat
                                  ? printer_.outputFileName()
                                  : printer_.printerName();
        ReportFailure(outcome.outOfMemory
                          ? QStringLiteral("Not enough memory to print %1 on %2.")
                                .arg(MonthPage::Title(failedDate), where)
                          : QStringLiteral("The page of %1 could not be printed on %2.")
                                .arg(MonthPage::Title(failedDate), where));
        if (showProgress) Show(QStringLiteral("Failed Job ") + JobDateText(failedDate));
    }
    return outcome;
}

bool PrintTestPageOn(QPrinter& printer, const Margins& printArea) {
    platform::WaitCursor wait;
    PreparePrinter(printer);
    printer.setDocName(QStringLiteral("Vellora test page"));
    PaginatedDevice device(printer, PrinterPictureDpi);
    OutputDevice output;
    device.SetPortraitA4();
    DrawTestPage(output, device, printArea);
    // Finish runs even when EndPage failed, so the document is always ended; the test page counts
    // as printed only if both succeed.
    const bool ended = device.EndPage();
    return device.Finish() && ended;
}

} // namespace vellora::layout
