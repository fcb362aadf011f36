// vellora-cli: a calendar project as JSON, PDF or PNG, with no window and no display.
#include "app/cli/CalendarExport.h"
#include "app/cli/CliArguments.h"
#include "app/cli/ProjectInfo.h"
#include "app/document/ProjectFile.h"
#include "platform/StderrDialogs.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

namespace {

using namespace vellora;

// The values are the exit statuses listed in HelpText.
enum ExitStatus {
    Success = 0,
    OutputFailed = 1,
    BadInput = 2,
    PicturesMissing = 3,
    OutOfMemory = 4,
};

int Fail(int status, const QString& message) {
    // Every message goes to stderr with the program prefix, and the status passes through so
    // callers can return it directly.
    std::fprintf(stderr, "vellora-cli: %s\n", qUtf8Printable(message));
    return status;
}

// True when both names lead to one existing file.
bool SameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a file that does not exist, so a new output file never
    // matches the project.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

int Run(const cli::CliOptions& options) {
    if (options.command == cli::Command::Help) {
        std::fputs(qUtf8Printable(cli::HelpText()), stdout);
        return Success;
    }

    // This runs before the project is read. Info writes no file and "-" means standard output, so
    // both skip the check.
    if (options.command != cli::Command::Info && options.output != QLatin1String("-") &&
        SameFile(options.output, options.project))
        return Fail(BadInput, QStringLiteral("the output %1 is the project itself; choose "
                                             "another file name")
                                  .arg(options.output));

    QString error;
    std::optional<document::CalendarRecord> calendar =
        document::ReadProjectFile(options.project, error);
    if (!calendar)
        return Fail(BadInput, QStringLiteral("cannot read project %1: %2")
                                  .arg(options.project, error.replace("\r\n", " ")));

    if (options.command == cli::Command::Info) {
        const QByteArray json =
            QJsonDocument(cli::ProjectInfo(*calendar)).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
        return Success;
    }

    const cli::ExportOutcome outcome = options.command == cli::Command::Pdf
                                           ? cli::ExportPdf(*calendar, options, stderr)
                                           : cli::ExportPng(*calendar, options);
    // Memory is checked first, then output, then picture errors, so each run ends with a single
    // status.
    if (!outcome.memoryError.isEmpty())
        return Fail(OutOfMemory, outcome.memoryError + QStringLiteral("; no output was written"));
    if (!outcome.outputError.isEmpty()) return Fail(OutputFailed, outcome.outputError);
    if (outcome.pictureErrors > 0)
        return Fail(PicturesMissing,
                    QStringLiteral("%1 picture file(s) could not be loaded; placeholders drawn")
                        .arg(outcome.pictureErrors));
    return Success;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; none needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vellora-cli"));
    // Picture errors and other messages of the program go to stderr.
    platform::SetDialogs(std::make_unique<platform::StderrDialogs>());

    QStringList arguments = QCoreApplication::arguments();
    // The program's own name is removed so that the command is the first argument.
    arguments.removeFirst();
    QString error;
    const std::optional<cli::CliOptions> options = cli::ParseArguments(arguments, error);
    if (!options) return Fail(BadInput, error);
    // An allocation failure outside the exports' own checks still exits with status 4; any other
    // exception exits with 1.
    try {
        return Run(*options);
    } catch (const std::bad_alloc&) {
        return Fail(OutOfMemory,
                    QStringLiteral("not enough memory to finish; no output was written"));
    } catch (const std::exception& e) {
        return Fail(OutputFailed, QString::fromLocal8Bit(e.what()));
    }
}
