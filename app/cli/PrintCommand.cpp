/*
 * Picks a print queue and sends the calendar's chosen months to it. ChoosePrintQueue checks the
 * given name against the queues Qt reports, or falls back to the system default. PrintCalendar
 * then sets up a page session as the exports do, hands it with a high-resolution QPrinter to
 * PrintJobs, and turns the outcome into a PrintRun with a message on failure.
 */
#include "app/cli/PrintCommand.h"

#include "app/cli/CalendarExport.h"
#include "app/document/CalendarRecord.h"
#include "app/document/OleDate.h"
#include "app/layout/PageSession.h"
#include "app/layout/PrintJobs.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vellora::cli {

std::optional<QString> ChoosePrintQueue(const QString& name, QString& error) {
    if (name.isEmpty()) {
        const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
        // A null default means no default queue; the message then tells "nothing set up" apart
        // from "no default", listing the known queues.
        if (fallback.isNull()) {
            const QStringList known = QPrinterInfo::availablePrinterNames();
            error = known.isEmpty()
                        ? QStringLiteral("no printer is set up; add a print queue (lpadmin) "
                                         "or check that CUPS is running")
                        : QStringLiteral("no default printer is set; name a queue with "
                                         "--printer: %1")
                              .arg(known.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        return fallback.printerName();
    }
    // An unknown name is refused with the list of queues that do exist, so the user can pick one.
    if (QPrinterInfo::printerInfo(name).isNull()) {
        const QStringList known = QPrinterInfo::availablePrinterNames();
        error =
            known.isEmpty()
                ? QStringLiteral("there is no print queue \"%1\": no printer is set up").arg(name)
                : QStringLiteral("there is no print queue \"%1\"; the queues are: %2")
                      .arg(name, known.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    return name;
}

PrintRun PrintCalendar(document::CalendarRecord& calendar, const CliOptions& options,
                       const QString& queue, std::FILE* progress) {
    layout::PageSession session(calendar);
    SetUpPrinting(session, options);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    layout::PrintJobs jobs(session, printer);
    jobs.SetOverlap(options.overlap);
    // Each progress text goes out as one flushed line; a null progress stream drops them.
    jobs.SetProgressLine([progress](const QString& text) {
        if (!progress) return;
        std::fprintf(progress, "%s\n", qUtf8Printable(text));
        std::fflush(progress);
    });
    const layout::PrintOutcome outcome = jobs.PrintMonths(options.months, true);

    PrintRun run;
    run.jobs = outcome.printed;
    run.pictureErrors = static_cast<int>(session.Views().PictureErrors().size());
    run.outOfMemory = outcome.outOfMemory;
    // The memory check comes before failed, so its message wins when both are set.
    if (outcome.outOfMemory)
        run.printError = QStringLiteral("Not enough memory to print %1 on %2 after %3 job(s)")
                             .arg(layout::MonthPage::Title(document::DateSerial(
                                      session.DisplayedYear(), outcome.failedMonth + 1, 1)),
                                  queue)
                             .arg(outcome.printed);
    else if (outcome.failed)
        run.printError =
            QStringLiteral("printing on %1 failed after %2 job(s)").arg(queue).arg(outcome.printed);
    return run;
}

} // namespace vellora::cli
