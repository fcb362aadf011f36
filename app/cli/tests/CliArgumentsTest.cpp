/*
 * Tests ParseArguments through a helper that splits a command line on spaces, so no single
 * argument holds a space. One test checks valid lines for every command, including defaults,
 * option order and the "=value" form. The other requires each malformed line to give nothing along
 * with a non-empty message.
 */
#include "app/cli/CliArguments.h"

#include <gtest/gtest.h>

namespace vellora::cli {
namespace {

std::optional<CliOptions> Parse(const QString& line, QString* error = nullptr) {
    QString message;
    // SkipEmptyParts turns the empty line into an empty list, which the parser refuses with "no
    // command given".
    auto options = ParseArguments(line.split(' ', Qt::SkipEmptyParts), message);
    if (error) *error = message;
    return options;
}

QString Months(const std::array<bool, 12>& months) {
    QString text;
    // The flags become a 12-character string, January first, so the expectations read as month
    // patterns.
    for (bool m : months)
        text += m ? '1' : '0';
    return text;
}

TEST(CliArgumentsTest, ValidCommandLines) {
    auto pdf = Parse("pdf a.vel out.pdf --months 1,3-5,12 --area 3,2.5,97,94");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->command, Command::Pdf);
    EXPECT_EQ(pdf->project, "a.vel");
    EXPECT_EQ(pdf->output, "out.pdf");
    // 1,3-5,12 sets positions 1, 3, 4, 5 and 12.
    EXPECT_EQ(Months(pdf->months), "101110000001");
    EXPECT_FLOAT_EQ(pdf->area.Y1, 2.5f);
    EXPECT_FLOAT_EQ(pdf->area.Y2, 94);

    auto all = Parse("pdf a.vel out.pdf");
    ASSERT_TRUE(all);
    EXPECT_EQ(Months(all->months), "111111111111");
    EXPECT_FLOAT_EQ(all->area.X2, 100);

    // Options may come before the project, and "--dpi=72" uses the '=' form.
    auto png = Parse("png --dpi=72 a.vel -o page.png --month 2");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->command, Command::Png);
    EXPECT_EQ(png->output, "page.png");
    EXPECT_EQ(Months(png->months), "010000000000");
    EXPECT_EQ(png->dpi, 72);
    // Without --dpi the default of 150 stays.
    EXPECT_EQ(Parse("png a.vel --month 2 -o p.png")->dpi, 150);

    auto print = Parse("print a.vel --printer Office --months 2,5");
    ASSERT_TRUE(print);
    EXPECT_EQ(print->command, Command::Print);
    EXPECT_EQ(print->project, "a.vel");
    EXPECT_EQ(print->printer, "Office");
    EXPECT_EQ(Months(print->months), "010010000000");
    // The print area of the main window's fields unless --area says otherwise.
    EXPECT_FLOAT_EQ(print->area.X2, 97);
    EXPECT_FLOAT_EQ(print->area.Y2, 94);
    auto defaults = Parse("print --area=1,2,99,98 a.vel");
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->printer.isEmpty());
    EXPECT_EQ(Months(defaults->months), "111111111111");
    EXPECT_FLOAT_EQ(defaults->area.X1, 1);
    EXPECT_FLOAT_EQ(defaults->area.Y2, 98);
    // A help flag after the project still wins over the print command.
    EXPECT_EQ(Parse("print a.vel --help")->command, Command::Help);

    EXPECT_EQ(Parse("info a.vel")->command, Command::Info);
    EXPECT_EQ(Parse("--help")->command, Command::Help);
    EXPECT_EQ(Parse("pdf a.vel --help")->command, Command::Help);
}

TEST(CliArgumentsTest, InvalidCommandLinesAreRefusedWithAReason) {
    // Each line breaks one rule. For example, "1,,2" has an empty item, "50,0,50,100" has X1 equal
    // to X2, and "print a.vel --dpi 300" uses an option meant for another command.
    const char* lines[] = {
        "",
        "print",
        "print a.vel b.vel",
        "print a.vel --printer",
        "print a.vel --printer=",
        "print a.vel --months 13",
        "print a.vel --month 2",
        "print a.vel --area 0,0,100",
        "print a.vel --dpi 300",
        "print a.vel -o out.pdf",
        "info",
        "info a.vel b.vel",
        "info a.vel --months 1",
        "pdf a.vel",
        "pdf a.vel out.pdf --months 0",
        "pdf a.vel out.pdf --months 13",
        "pdf a.vel out.pdf --months 5-3",
        "pdf a.vel out.pdf --months 1,,2",
        "pdf a.vel out.pdf --months 1-2-3",
        "pdf a.vel out.pdf --months x",
        "pdf a.vel out.pdf --months",
        "pdf a.vel out.pdf --area 0,0,100",
        "pdf a.vel out.pdf --area 50,0,50,100",
        "pdf a.vel out.pdf --area 0,90,100,10",
        "pdf a.vel out.pdf --area -1,0,100,100",
        "pdf a.vel out.pdf --area 0,0,100,101",
        "pdf a.vel out.pdf --dpi 300",
        "png a.vel -o p.png",
        "png a.vel --month 1",
        "png a.vel --month 0 -o p.png",
        "png a.vel --month 1 -o p.png --dpi 5",
        "png a.vel --month 1 -o p.png --dpi 601",
        "png a.vel --month 1 -o p.png --dpi 1.5",
        "png a.vel --month 1 -o p.png --frobnicate 1",
    };
    for (const char* line : lines) {
        QString error;
        // The line itself is streamed into the failure output, so a failing case names its input.
        EXPECT_FALSE(Parse(line, &error)) << line;
        EXPECT_FALSE(error.isEmpty()) << line;
    }
}

} // namespace
} // namespace vellora::cli
