// The pdf and png exports of vellora-cli: the printing path onto a PDF writer or a page image.
#pragma once

#include "app/cli/CliArguments.h"

#include <QString>

#include <cstdio>

namespace vellora::document {
struct CalendarRecord;
}

namespace vellora::layout {
class PageSession;
}

namespace vellora::cli {

// The session as the main window has it before Print All: the project's year, the print area
// of the options, view windows within their pictures, no picture errors yet.
void SetUpPrinting(layout::PageSession& session, const CliOptions& options);

struct ExportOutcome {
    int pages = 0;
    // Distinct picture errors met (each was shown once through the dialog service).
    int pictureErrors = 0;
    // Empty when the output file was written completely.
    QString outputError;
    // Set when memory ran out on a page ("Not enough memory to compose September 2027"); the
    // export then stops and writes nothing.
    QString memoryError;
};

// Writes the chosen months as A4 pages into one PDF; a line per page goes to progress when
// more than one page is written.
ExportOutcome ExportPdf(document::CalendarRecord& calendar, const CliOptions& options,
                        std::FILE* progress);
// Writes the page of the one chosen month as a PNG image at options.dpi.
ExportOutcome ExportPng(document::CalendarRecord& calendar, const CliOptions& options);

} // namespace vellora::cli
