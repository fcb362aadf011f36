// Printing calendar pages on a printer the user chose: Print Selected, Print All, and the
// command-line tool's print, one print job per month on A4 portrait paper, drawn over the whole
// sheet within the print area of the page state. Headless: the printer dialog comes from the
// dialog service, the month choice and the progress line from the caller.
#pragma once

#include "app/layout/MarginCheck.h"
#include "app/layout/PageSession.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPrinter;

namespace vellora::layout {

// The months to print (index 0 = January), or nothing when the user cancelled the choice.
using MonthChooser = std::function<std::optional<std::array<bool, 12>>()>;
// Shows a progress line ("Sending Job ...", "Sent Job ...", "All Good") and lets it be seen.
using ProgressLine = std::function<void(const QString& text)>;

// Pictures reach the printer at no more detail than a 300 dpi print shows.
inline constexpr int PrinterPictureDpi = 300;

class PrintJobs {
public:
    // Both must outlive the jobs. The printer keeps the user's choices between prints.
    PrintJobs(PageSession& session, QPrinter& printer);
    PrintJobs(const PrintJobs&) = delete;
    PrintJobs& operator=(const PrintJobs&) = delete;

    void SetProgressLine(ProgressLine line) { progress_ = std::move(line); }
    // Asked before each month; true stops the printing there (the jobs sent stay sent).
    void SetCancelCheck(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
    // True (the default): a month's page is drawn, encoded and sent on a second thread while the
    // next month is composed; the jobs are the same.
    void SetOverlap(bool overlap) { overlap_ = overlap; }

    // The printer dialog, then the selected month's page. False when nothing was printed.
    bool PrintSelected();
    // The month choice, the printer dialog, then each chosen month in order with its progress
    // lines, and "All Good" at the end. Cancelling either dialog prints nothing. A month is
    // "Sent" once its job has ended.
    bool PrintAll(const MonthChooser& chooseMonths);
    // The chosen months on the printer as it is set up, without asking. The selected month stays
    // selected. A print area that cannot be drawn is refused with the margins message.
    PrintOutcome PrintMonths(const std::array<bool, 12>& months, bool showProgress);

    // The date of a job as the progress line shows it: the locale's short date.
    static QString JobDateText(document::OleDate date);
    // The job's title in the printer's queue.
    static QString JobName(document::OleDate date);

private:
    void Show(const QString& text);

    PageSession& session_;
    QPrinter& printer_;
    ProgressLine progress_;
    std::function<bool()> cancelled_;
    bool overlap_ = true;
};

// Prints the test page (the print area framed, with its scale) as one job; false when the
// page could not be output.
bool PrintTestPageOn(QPrinter& printer, const Margins& printArea);

// Sets the printer up for calendar pages: A4 portrait over the whole sheet.
void PreparePrinter(QPrinter& printer);

} // namespace vellora::layout
