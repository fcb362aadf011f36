/*
 * Parses vellora-cli's command line into CliOptions. The first word picks the command, and the
 * rest are walked as positional words and options. Each option is given as "--name=value" or
 * "--name value", is accepted only for the commands that allow it, and has its value checked by
 * ParseInt, ParseMonths or ParseArea. After the loop the number of positional words is checked,
 * and png's month and output are required, the month becoming its only month flag. Every failure
 * returns nothing with a message in error.
 */
#include "app/cli/CliArguments.h"

#include "app/cli/PrintCommand.h"
#include "app/layout/LayoutModel.h"

namespace vellora::cli {
namespace {

std::optional<int> ParseInt(const QString& text) {
    bool ok = false;
    // Surrounding spaces are trimmed away, but toInt rejects anything not whole: "1.5", "x" and an
    // empty string all give nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// One month number or a range "a-b".
bool AddMonths(const QString& item, std::array<bool, 12>& months) {
    // "3-5" splits into two ends, while "7" gives one element, so front and back are both 7. A
    // leading minus as in "-3" leaves an empty first end, which fails to parse.
    const QStringList ends = item.split(QLatin1Char('-'));
    // "1-2-3" has three parts and is refused.
    if (ends.size() > 2) return false;
    const std::optional<int> first = ParseInt(ends.front());
    const std::optional<int> last = ParseInt(ends.back());
    // first >= 1, last <= 12 and first <= last together keep every index within 0..11.
    if (!first || !last || *first < 1 || *last > 12 || *first > *last) return false;
    for (int m = *first; m <= *last; ++m)
        months[static_cast<std::size_t>(m - 1)] = true;
    return true;
}

struct Option {
    QString name;
    QString value;
};

} // namespace

std::optional<std::array<bool, 12>> ParseMonths(const QString& text) {
    // Every flag starts false, and each item ORs its months in, so overlaps such as "1,1-3" simply
    // set 1..3.
    std::array<bool, 12> months{};
    // An empty text or an empty item such as in "1,,2" yields an empty string, which ParseInt
    // refuses.
    const QStringList items = text.split(QLatin1Char(','));
    for (const QString& item : items)
        if (!AddMonths(item, months)) return std::nullopt;
    return months;
}

std::optional<PrintAreaArg> ParseArea(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly four values are required; "0,0,100" is refused.
    if (parts.size() != 4) return std::nullopt;
    float values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toFloat(&ok);
        if (!ok) return std::nullopt;
    }
    // The range and order rules come from LayoutModel::PrintAreaValid. For example, 50,0,50,100 is
    // refused because X1 is not below X2.
    if (!layout::LayoutModel::PrintAreaValid(values[0], values[1], values[2], values[3]))
        return std::nullopt;
    return PrintAreaArg{values[0], values[1], values[2], values[3]};
}

std::optional<CliOptions> ParseArguments(const QStringList& arguments, QString& error) {
    CliOptions options;
    if (arguments.isEmpty()) {
        error = QStringLiteral("no command given (try --help)");
        return std::nullopt;
    }
    const QString command = arguments.front();
    // Help is recognised as the first word before any other checking.
    if (command == "--help" || command == "-h" || command == "help") {
        options.command = Command::Help;
        return options;
    }
    if (command == "print") {
        options.command = Command::Print;
        // Only print starts from DefaultPrintArea; the other commands keep PrintAreaArg's
        // 0,0,100,100 unless --area is given.
        options.area = DefaultPrintArea;
    } else if (command == "info") {
        options.command = Command::Info;
    } else if (command == "pdf") {
        options.command = Command::Pdf;
    } else if (command == "png") {
        options.command = Command::Png;
    } else {
        error = QStringLiteral("unknown command \"%1\" (try --help)").arg(command);
        return std::nullopt;
    }

    QStringList positional;
    std::optional<int> month;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A help flag ends parsing at once and discards what came so far. Options before it have
        // already been checked, so a bad one there is still reported.
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return options;
        }
        // A bare "-" is positional because it stands for standard output.
        if (!arg.startsWith(QLatin1Char('-')) || arg == "-") {
            positional << arg;
            continue;
        }
        // The name is the whole argument unless an '=' splits it below.
        Option option{arg, {}};
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        // For "--dpi=72" the name is "--dpi" and the value "72". "--printer=" gives an empty
        // value, which the --printer branch refuses.
        if (equals > 0) {
            option.name = arg.left(equals);
            option.value = arg.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Without '=', the next argument is taken as the value whatever it looks like, and the
            // loop skips past it.
            option.value = arguments[++i];
        } else {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }

        // An option that is valid only for another command falls through to "unknown option". For
        // example, "print a.vel --dpi 300" is refused.
        const bool pdf = options.command == Command::Pdf;
        const bool png = options.command == Command::Png;
        const bool print = options.command == Command::Print;
        if (option.name == "--printer" && print) {
            if (option.value.isEmpty()) {
                error = QStringLiteral("--printer needs a queue name");
                return std::nullopt;
            }
            options.printer = option.value;
        } else if (option.name == "--months" && (pdf || print)) {
            const auto months = ParseMonths(option.value);
            if (!months) {
                error = QStringLiteral("--months: \"%1\" is not a list of months 1..12 such as "
                                       "1,3-5")
                            .arg(option.value);
                return std::nullopt;
            }
            options.months = *months;
        } else if (option.name == "--area" && (pdf || png || print)) {
            const auto area = ParseArea(option.value);
            if (!area) {
                error = QStringLiteral("--area: \"%1\" is not X1,Y1,X2,Y2 in percent 0..100 with "
                                       "X1 < X2 and Y1 < Y2")
                            .arg(option.value);
                return std::nullopt;
            }
            options.area = *area;
        } else if (option.name == "--month" && png) {
            // The month is kept aside and applied after the loop, once the command's positional
            // words are checked.
            month = ParseInt(option.value);
            if (!month || *month < 1 || *month > 12) {
                error = QStringLiteral("--month: \"%1\" is not a month 1..12").arg(option.value);
                return std::nullopt;
            }
        } else if ((option.name == "-o" || option.name == "--output") && png) {
            options.output = option.value;
        } else if (option.name == "--dpi" && png) {
            const std::optional<int> dpi = ParseInt(option.value);
            // The bounds are inclusive, so 10 and 600 pass while 5 and 601 do not.
            if (!dpi || *dpi < MinDpi || *dpi > MaxDpi) {
                error = QStringLiteral("--dpi: \"%1\" is not a whole number %2..%3")
                            .arg(option.value)
                            .arg(MinDpi)
                            .arg(MaxDpi);
                return std::nullopt;
            }
            options.dpi = *dpi;
        } else {
            error = QStringLiteral("unknown option %1 for %2").arg(option.name, command);
            return std::nullopt;
        }
    }

    // pdf takes a project and an output; every other command takes exactly one project.
    const qsizetype wanted = options.command == Command::Pdf ? 2 : 1;
    if (positional.size() != wanted) {
        error = options.command == Command::Pdf
                    ? QStringLiteral("pdf needs a project file and an output file")
                    : QStringLiteral("%1 needs one project file").arg(command);
        return std::nullopt;
    }
    options.project = positional[0];
    // pdf's output comes from a positional word, while png's comes only from -o or --output.
    if (options.command == Command::Pdf) options.output = positional[1];
    if (options.command == Command::Png) {
        if (!month) {
            error = QStringLiteral("png needs --month N");
            return std::nullopt;
        }
        if (options.output.isEmpty()) {
            error = QStringLiteral("png needs -o OUT.png");
            return std::nullopt;
        }
        // png's flags are replaced by the single month; for example, --month 2 gives 010000000000.
        options.months.fill(false);
        options.months[static_cast<std::size_t>(*month - 1)] = true;
    }
    return options;
}

QString HelpText() {
    return QStringLiteral(
        "Usage:\n"
        "  vellora-cli info FILE.vel\n"
        "  vellora-cli pdf FILE.vel OUT.pdf [--months LIST] [--area X1,Y1,X2,Y2]\n"
        "  vellora-cli png FILE.vel --month N -o OUT.png [--dpi D] [--area X1,Y1,X2,Y2]\n"
        "  vellora-cli print FILE.vel [--printer NAME] [--months LIST] [--area X1,Y1,X2,Y2]\n"
        "  vellora-cli --help\n"
        "\n"
        "Exports a Vellora calendar project without a window or display.\n"
        "\n"
        "Commands:\n"
        "  info   Prints the project as JSON: version, year and, per month, its source,\n"
        "         mask and background-art files with their recorded dates (ISO 8601,\n"
        "         null when never read), rotation, view window, settings, effects, and the\n"
        "         sizes and validity of the stored pictures.\n"
        "  pdf    Writes one A4 portrait page per chosen month into OUT.pdf, composed\n"
        "         from the full-size pictures, as printing does.\n"
        "  png    Writes the page of one month as an A4 portrait PNG image.\n"
        "  print  Sends one print job per chosen month to a CUPS print queue, as the\n"
        "         window's Print All does: A4 portrait, drawn over the whole sheet within\n"
        "         the print area (default 0,0,97,94, as in the window). \"Sending Job\" and\n"
        "         \"Sent Job\" lines go to stderr.\n"
        "\n"
        "Options:\n"
        "  --months LIST    months to export or print, 1 = January, e.g. 1,3-5\n"
        "                   (default: all)\n"
        "  --printer NAME   the print queue of print (default: the system's default\n"
        "                   printer; lpstat -p lists the queues)\n"
        "  --month N        the month of the png page, 1..12\n"
        "  -o, --output F   the png file to write\n"
        "  --dpi D          resolution of the png page, 10..600 (default 150)\n"
        "  --area X1,Y1,X2,Y2\n"
        "                   the print area in percent of the page width and height\n"
        "                   (left, top, right, bottom; default 0,0,100,100, and\n"
        "                   0,0,97,94 for print)\n"
        "  -h, --help       shows this text\n"
        "\n"
        "OUT.pdf or F may be - for standard output, or a device or pipe, which is\n"
        "written into; a file is replaced only once the whole output is ready.\n"
        "\n"
        "Pictures that cannot be loaded are drawn as red placeholders and each such\n"
        "error is reported once on stderr. A progress line per page goes to stderr.\n"
        "\n"
        "Exit status:\n"
        "  0  success\n"
        "  1  the output file could not be written, or a print job could not be sent\n"
        "  2  bad arguments, the project file is unreadable or invalid, or the print\n"
        "     queue does not exist (or no printer is set up)\n"
        "  3  the pages were written, but some pictures could not be loaded\n"
        "  4  not enough memory to compose or draw a page; nothing was written\n"
        "\n"
        "Example:\n"
        "  vellora-cli pdf family-2025.vel family-2025.pdf --months 1-6 --area 3,3,97,94\n"
        "  vellora-cli print family-2025.vel --printer Office --months 2,5\n");
}

} // namespace vellora::cli
