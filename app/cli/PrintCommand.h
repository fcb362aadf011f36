// vellora-cli print: the calendar's pages on a CUPS print queue, one job per month, as the main
// window's Print All sends them, for printing from scripts.
#pragma once

#include "app/cli/CliArguments.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace vellora::document {
struct CalendarRecord;
}

namespace vellora::cli {

// The print area of print when --area is not given: the main window's default fields.
inline constexpr PrintAreaArg DefaultPrintArea{0, 0, 97, 94};

struct PrintRun {
    int jobs = 0;
    int pictureErrors = 0;
    // Empty when every job was sent.
    QString printError;
    // Memory ran out while a page was composed or drawn.
    bool outOfMemory = false;
};

// The queue to print on: the named one or the system's default. Nothing, with a message in
// error, when there is no such queue or no printer at all.
std::optional<QString> ChoosePrintQueue(const QString& name, QString& error);

// Sends one job per chosen month to the queue; "Sending Job ..." and "Sent Job ..." lines go to
// progress.
PrintRun PrintCalendar(document::CalendarRecord& calendar, const CliOptions& options,
                       const QString& queue, std::FILE* progress);

} // namespace vellora::cli
