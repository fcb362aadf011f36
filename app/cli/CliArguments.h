// The command line of vellora-cli, parsed into what to do. No side effects: the caller reports
// errors and runs the command.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vellora::cli {

enum class Command { Help, Info, Pdf, Png, Print };

struct PrintAreaArg {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 100;
    float Y2 = 100;
};

struct CliOptions {
    Command command = Command::Help;
    QString project;
    QString output;
    // Months to export, index 0 = January; all of them unless --months chose.
    std::array<bool, 12> months{true, true, true, true, true, true,
                                true, true, true, true, true, true};
    int dpi = 150;
    PrintAreaArg area;
    // print: the queue, empty for the system's default printer.
    QString printer;
    // Pages (of a PDF or print jobs) are drawn and encoded on a second thread while the next
    // page is composed.
    bool overlap = true;
};

inline constexpr int MinDpi = 10;
inline constexpr int MaxDpi = 600;

// The arguments after the program name. Nothing, with a message in error, when they are not a
// valid command line.
std::optional<CliOptions> ParseArguments(const QStringList& arguments, QString& error);

// "1,3-5" into month flags (1 = January); nothing for an empty list, a month outside 1..12 or a
// range that runs backwards.
std::optional<std::array<bool, 12>> ParseMonths(const QString& text);
// "X1,Y1,X2,Y2" in percent, each within 0..100, left < right, top < bottom.
std::optional<PrintAreaArg> ParseArea(const QString& text);

// The text of --help.
QString HelpText();

} // namespace vellora::cli
