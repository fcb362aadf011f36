#include "app/cli/PrintCommand.h"

#include "app/cli/CalendarExport.h"
#include "app/document/CalendarRecord.h"
#include "app/document/OleDate.h"
#include "app/layout/PageSession.h"
#include "app/layout/PrintJobs.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vellora::cli {

std::optional<CliOptions> ParsePrintArguments(const QStringList& arguments, QString& error) {
    CliOptions options;
    options.command = Command::Print;
    options.area = DefaultPrintArea;
    QStringList positional;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return options;
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg == "-") {
            positional << arg;
            continue;
        }
        QString name = arg;
        QString value;
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        if (equals > 0) {
            name = arg.left(equals);
            value = arg.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        if (name == "--printer") {
            if (value.isEmpty()) {
                error = QStringLiteral("--printer needs a queue name");
                return std::nullopt;
            }
            options.printer = value;
        } else if (name == "--months") {
            const auto months = ParseMonths(value);
            if (!months) {
                error = QStringLiteral("--months: \"%1\" is not a list of months 1..12 such as "
                                       "1,3-5")
                            .arg(value);
                return std::nullopt;
            }
            options.months = *months;
        } else if (name == "--area") {
            const auto area = ParseArea(value);
            if (!area) {
                error = QStringLiteral("--area: \"%1\" is not X1,Y1,X2,Y2 in percent 0..100 with "
                                       "X1 < X2 and Y1 < Y2")
                            .arg(value);
                return std::nullopt;
            }
            options.area = *area;
        } else {
            error = QStringLiteral("unknown option %1 for print").arg(name);
            return std::nullopt;
        }
    }
    if (positional.size() != 1) {
        error = QStringLiteral("print needs one project file");
        return std::nullopt;
    }
    options.project = positional[0];
    return options;
}

std::optional<QString> ChoosePrintQueue(const QString& name, QString& error) {
    if (name.isEmpty()) {
        const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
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
