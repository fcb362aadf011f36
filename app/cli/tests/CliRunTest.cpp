// Drives the built vellora-cli on projects written here with the document layer.
#include "app/document/CalendarRecord.h"
#include "app/document/PictureStore.h"
#include "app/document/ProjectFile.h"
#include "image/cDIBSection.h"
#include "platform/Colour.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vellora {
namespace {

// Fill colour of the fixture photo; the PNG test compares a pixel in the picture area against it,
// allowing a summed channel difference of at most 6.
const QColor Photo(200, 60, 20);

// Outcome of one CLI run, with stdout and stderr decoded as UTF-8; status stays -1 unless the
// process exited normally, so a crash or signal is never mistaken for an exit code.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Each test gets a fresh temporary directory holding a 96x48 BMP photo, a white mask and a project
// written from a calendar whose January is fully set up.
class CliRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QImage photo(96, 48, QImage::Format_RGB32);
        photo.fill(Photo);
        photoPath = dir.filePath("photo.bmp");
        ASSERT_TRUE(photo.save(photoPath, "BMP"));

        document::NewDocument(calendar, 2005);
        // Every month first shows its whole picture; January's window is then narrowed.
        for (auto& view : calendar.ViewWindow)
            view = {0, 0, 1, 1};
        calendar.SourceFile[0] = photoPath;
        // Adding 0.5 to the day serial gives noon, which InfoDescribesTheProject reads back as
        // 12:00 on that day.
        calendar.SourceFileDate[0] = document::DateSerial(2024, 5, 17) + 0.5;
        calendar.Rotation[0] = 2;
        calendar.ViewWindow[0] = {0.25f, 0, 1, 0.75f};
        calendar.Settings[0].OutlineColour = platform::RGB(255, 0, 0);
        calendar.Settings[0].OutlineBrushSize = 12.5f;
        calendar.Effects[0].DoScaleFrame = true;
        QImage mask(16, 16, QImage::Format_RGB32);
        mask.fill(Qt::white);
        ASSERT_TRUE(mask.save(dir.filePath("mask.bmp"), "BMP"));
        // April's mask date is left as NewDocument set it, and the info test expects it to come
        // out as null.
        calendar.MaskFile[3] = dir.filePath("mask.bmp");
        // February and March share one missing picture.
        calendar.SourceFile[1] = dir.filePath("gone.jpg");
        // Both months name the same absent file, so the missing-picture test can check that the
        // error is reported once and not once per month.
        calendar.SourceFile[2] = dir.filePath("gone.jpg");

        // One 30x42 DIB becomes both the page preview and January's preview; info reports width 30
        // and height 42.
        image::cDIBSection preview;
        ASSERT_TRUE(preview.Create(30, 42));
        document::PictureFromDib(calendar.PagePreview, preview);
        document::PictureFromDib(calendar.MonthPreview[0], preview);
        // Written last so the project holds every setting made above.
        project = Write("calendar.vel");
    }

    // Writes the current calendar under name in the temporary directory and returns its path even
    // when writing failed, since the failure is only an EXPECT. Tests change calendar and call
    // this to get project variants.
    QString Write(const QString& name) {
        QString error;
        const QString path = dir.filePath(name);
        EXPECT_TRUE(document::WriteProjectFile(path, calendar, error)) << error.toStdString();
        return path;
    }

    // limitKb > 0: files the run writes may not grow past that many KB (as on a full disk).
    // memoryKb > 0: the run's address space is limited to that many KB.
    static CliRun Cli(const QStringList& arguments, int limitKb = 0, int memoryKb = 0) {
        QProcess process;
        // With a limit, /bin/sh applies it and then execs the CLI, with $0 as its path and $@ as
        // the arguments. The exit status is then the CLI's own. XFSZ is set to ignored, and that
        // carries across exec, so a write past the size limit fails as an error instead of killing
        // the process.
        if (limitKb > 0 || memoryKb > 0)
            process.start(
                QStringLiteral("/bin/sh"),
                QStringList{"-c",
                            QStringLiteral("trap '' XFSZ; ulimit -f %1; ulimit -v %2; "
                                           "exec \"$0\" \"$@\"")
                                .arg(limitKb > 0 ? QString::number(limitKb) : "unlimited",
                                     memoryKb > 0 ? QString::number(memoryKb) : "unlimited"),
                            QStringLiteral(VELLORA_CLI)} +
                    arguments);
        else
            process.start(QStringLiteral(VELLORA_CLI), arguments);
        // Waits up to two minutes; a timeout fails the test, but whatever the process printed is
        // still collected.
        EXPECT_TRUE(process.waitForFinished(120000));
        CliRun run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // pdfinfo's report, or nothing when poppler's tools are not installed.
    static std::optional<QString> PdfInfo(const QString& path) {
        // Returns nullopt only when pdfinfo is not on the PATH; a pdfinfo that fails still yields
        // its output, which may be empty.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (tool.isEmpty()) return std::nullopt;
        QProcess process;
        process.start(tool, {path});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir dir;
    QString photoPath;
    QString project;
    document::CalendarRecord calendar;
};

// Usage errors and unreadable projects must give exit status 2 and a message on stderr.
TEST_F(CliRunTest, BadArgumentsAndBadProjectsExitWithTwo) {
    const QString garbage = dir.filePath("garbage.vel");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // sizeof counts the literal's terminating NUL, which the write drops with the minus one.
    static const char versionTwo[] = "\x02\x00\x00\x00 not a project";
    file.write(versionTwo, sizeof versionTwo - 1);
    file.close();

    // Cases in order: no command, an unknown command, pdf without an output, month 13, png without
    // -o, a missing project, the garbage file read and exported, and the project given as its own
    // output, plainly and through "./".
    const QList<QStringList> cases = {
        {},
        {"frobnicate"},
        {"pdf", project},
        {"pdf", project, dir.filePath("a.pdf"), "--months", "13"},
        {"png", project, "--month", "1"},
        {"info", dir.filePath("missing.vel")},
        {"info", garbage},
        {"pdf", garbage, dir.filePath("b.pdf")},
        {"pdf", project, project},
        {"png", project, "--month", "1", "-o", dir.filePath("./calendar.vel")},
    };
    QString error;
    for (const QStringList& arguments : cases) {
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(' ').toStdString();
    }
    // A bad project must not leave even an empty output behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("b.pdf")));
    // The project still reads, so neither self-output case overwrote it.
    EXPECT_TRUE(document::ReadProjectFile(project, error)) << error.toStdString();

    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help is the one successful run here: exit 0 with usage on stdout.
    EXPECT_TRUE(help.out.contains("vellora-cli pdf FILE.vel OUT.pdf"));
}

// info prints the whole record as JSON on stdout.
TEST_F(CliRunTest, InfoDescribesTheProject) {
    const CliRun run = Cli({"info", project});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError parseError;
    const QJsonObject info = QJsonDocument::fromJson(run.out.toUtf8(), &parseError).object();
    ASSERT_EQ(parseError.error, QJsonParseError::NoError);

    EXPECT_EQ(info["version"].toInt(), 1);
    EXPECT_EQ(info["year"].toInt(), 2005);
    EXPECT_EQ(info["pagePreview"].toObject()["width"].toInt(), 30);
    EXPECT_TRUE(info["pagePreview"].toObject()["valid"].toBool());
    const QJsonArray months = info["months"].toArray();
    ASSERT_EQ(months.size(), 12);

    const QJsonObject january = months[0].toObject();
    EXPECT_EQ(january["month"].toInt(), 1);
    EXPECT_EQ(january["sourceFile"].toString(), photoPath);
    const QDateTime stamp =
        QDateTime::fromString(january["sourceFileDate"].toString(), Qt::ISODate);
    EXPECT_EQ(stamp, QDateTime(QDate(2024, 5, 17), QTime(12, 0)));
    EXPECT_EQ(january["rotation"].toInt(), 2);
    EXPECT_EQ(january["viewWindow"].toObject()["x1"].toDouble(), 0.25);
    EXPECT_EQ(january["viewWindow"].toObject()["y2"].toDouble(), 0.75);
    EXPECT_EQ(january["settings"].toObject()["outlineColour"].toString(), "#ff0000");
    EXPECT_EQ(january["settings"].toObject()["outlineBrushSize"].toDouble(), 12.5);
    EXPECT_TRUE(january["effects"].toObject()["doScaleFrame"].toBool());
    EXPECT_FALSE(january["effects"].toObject()["dropShadowHard"].toBool());
    EXPECT_EQ(january["monthPreview"].toObject()["height"].toInt(), 42);
    // January never got a thumbnail, so it reports as not valid.
    EXPECT_FALSE(january["monthThumb"].toObject()["valid"].toBool());

    const QJsonObject april = months[3].toObject();
    EXPECT_EQ(april["maskFile"].toString(), dir.filePath("mask.bmp"));
    EXPECT_TRUE(april["maskFileDate"].isNull());
    EXPECT_TRUE(april["sourceFile"].toString().isEmpty());
}

TEST_F(CliRunTest, PdfHasOneA4PagePerChosenMonth) {
    const QString pdf = dir.filePath("three.pdf");
    // "1,4-5" picks months 1, 4 and 5, so three pages and progress lines up to "page 3 of 3" on
    // stderr.
    const CliRun run = Cli({"pdf", project, pdf, "--months", "1,4-5", "--area", "3,3,97,94"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("page 1 of 3"));
    EXPECT_TRUE(run.err.contains("page 3 of 3"));
    ASSERT_TRUE(QFile::exists(pdf));

    const std::optional<QString> info = PdfInfo(pdf);
    if (!info) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+3\\n"))) << info->toStdString();
    // A4 is 595x842 points; the pattern also accepts 841 and a fraction because of rounding.
    EXPECT_TRUE(
        info->contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
        << info->toStdString();
}

// Exit 3 means pages were made with picture errors; both months still give a page.
TEST_F(CliRunTest, MissingPicturesStillGivePagesButExitWithThreeAndOneError) {
    const QString pdf = dir.filePath("missing.pdf");
    const CliRun run = Cli({"pdf", project, pdf, "--months", "2-3"});
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    EXPECT_EQ(run.err.count("Error Loading Picture File"), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("gone.jpg"));
    const std::optional<QString> info = PdfInfo(pdf);
    if (info) {
        EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+2\\n")));
    }
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(CliRunTest, PngIsTheMonthsPageAtTheChosenResolution) {
    const QString png = dir.filePath("january.png");
    const CliRun run = Cli({"png", project, "--month", "1", "-o", png, "--dpi", "50"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("page 1")); // no progress for a single page
    const QImage page(png);
    // A4 at 50 dpi: 210 mm / 25.4 * 50 = 413.4, so 413 wide, and 297 mm / 25.4 * 50 = 584.6, so
    // 585 high.
    ASSERT_EQ(page.size(), QSize(413, 585));
    // The picture sits at the top, the weekday band below the middle.
    const QColor top = page.pixelColor(206, 60);
    EXPECT_LE(std::abs(top.red() - Photo.red()) + std::abs(top.green() - Photo.green()) +
                  std::abs(top.blue() - Photo.blue()),
              6)
        << top.name().toStdString();
    // 585 * 44 / 100 = 257 in integer arithmetic; near the left edge at that height the page must
    // be close to white.
    EXPECT_GT(qGray(page.pixel(20, 585 * 44 / 100)), 240);
}

// Exit 1 means the output could not be written.
TEST_F(CliRunTest, UnwritableOutputExitsWithOne) {
    const QString nowhere = dir.filePath("no/such/folder/out.pdf");
    const CliRun pdf = Cli({"pdf", project, nowhere, "--months", "1"});
    EXPECT_EQ(pdf.status, 1);
    EXPECT_TRUE(pdf.err.contains("cannot write"));
    const CliRun png = Cli({"png", project, "--month", "1", "-o", dir.filePath("no/such.png")});
    EXPECT_EQ(png.status, 1);

    // A failed export leaves an older file of that name as it was.
    const QString older = dir.filePath("older.pdf");
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an older export");
    file.close();
    // The size limit of 1 stops the PDF from being written in full; XFSZ being ignored lets the
    // CLI see the failure and exit 1.
    const CliRun cut = Cli({"pdf", project, older, "--months", "1"}, 1);
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.err.contains("cannot write")) << cut.err.toStdString();
    // The same QFile is reopened to read what the failed run left.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("an older export"));
}

TEST_F(CliRunTest, DevicesPipesAndStandardOutputAreWrittenIntoNotReplaced) {
    // Standard output, by "-" and by name.
    const CliRun pdf = Cli({"pdf", project, "-", "--months", "1"});
    ASSERT_EQ(pdf.status, 0) << pdf.err.toStdString();
    // The PDF header is ASCII, so it survives UTF-8 decoding even though later binary bytes do
    // not.
    EXPECT_TRUE(pdf.out.startsWith("%PDF-")) << pdf.out.left(20).toStdString();
    const CliRun png = Cli({"png", project, "--month", "1", "--dpi", "20", "-o", "/dev/stdout"});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    // A PNG signature starts with one non-ASCII byte, which decodes to a single replacement
    // character, then "PNG"; hence mid(1, 3).
    EXPECT_TRUE(png.out.mid(1, 3) == "PNG") << png.out.left(8).toStdString();

    // A pipe stays a pipe and gets the whole file.
    const QString fifo = dir.filePath("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
    // thread while the CLI writes; readAll returns at the CLI's close.
    std::thread reader([&] {
        QFile pipe(fifo);
        if (pipe.open(QIODevice::ReadOnly)) received = pipe.readAll();
    });
    const CliRun piped = Cli({"pdf", project, fifo, "--months", "1"});
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    EXPECT_TRUE(received.startsWith("%PDF-"));
    // The path must still exist and not be a regular file, so the CLI wrote into the pipe instead
    // of replacing it.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    // A device node of our own (never the system's), for both kinds of output.
    const QString device = dir.filePath("null");
    // mknod of a character device needs privilege, so unprivileged runs skip the rest.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (not root)";
    for (const QStringList& arguments :
         {QStringList{"pdf", project, device, "--months", "1"},
          QStringList{"png", project, "--month", "1", "--dpi", "20", "-o", device}}) {
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        struct stat info {};
        // After each run the node must still be a character device, not a file put in its place.
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << arguments.join(' ').toStdString();
    }
}

TEST_F(CliRunTest, LongOutputNamesAreReplacedLikeAnyOther) {
    // 249 characters, close to the common 255-byte limit for one file name; the second run must
    // replace the file the first one made.
    const QString name = dir.filePath(QString(249, QLatin1Char('p')));
    for (int run = 0; run < 2; ++run) {
        const CliRun png = Cli({"png", project, "--month", "1", "--dpi", "20", "-o", name});
        EXPECT_EQ(png.status, 0) << png.err.toStdString();
    }
    // 210 mm / 25.4 * 20 dpi = 165.4, so 165 pixels wide.
    EXPECT_EQ(QImage(name).width(), 165);
}

TEST_F(CliRunTest, YearsThatDatesCannotHoldAreRefusedAtLoad) {
    // Each year is refused with exit 2 and a message naming it, and no PDF is made for any of
    // them.
    for (const int year : {99, 10000, -5}) {
        calendar.Year = year;
        const QString path = Write(QStringLiteral("year%1.vel").arg(year));
        const CliRun run = Cli({"pdf", path, dir.filePath("year.pdf")});
        EXPECT_EQ(run.status, 2) << year;
        EXPECT_TRUE(run.err.contains(QStringLiteral("year %1 is outside").arg(year)))
            << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("year.pdf")));
}

TEST_F(CliRunTest, InfoGivesDatesThatAreNoNumbersAsNull) {
    // NaN and infinity are not dates; info must print them as JSON null.
    calendar.SourceFileDate[4] = std::numeric_limits<double>::quiet_NaN();
    calendar.MaskFileDate[4] = std::numeric_limits<double>::infinity();
    const CliRun run = Cli({"info", Write("nan.vel")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject may =
        QJsonDocument::fromJson(run.out.toUtf8()).object()["months"].toArray()[4].toObject();
    EXPECT_TRUE(may["sourceFileDate"].isNull()) << may["sourceFileDate"].toString().toStdString();
    EXPECT_TRUE(may["maskFileDate"].isNull());
}

TEST_F(CliRunTest, PagesThatMemoryRanShortOnFailWithTheMonthNamed) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own address-space reservation does not fit under ulimit -v.
    GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
#else
    // A 24-megapixel photo in 300 MB of address space: the program starts, the page cannot be
    // composed. Before, such a page came out with parts missing and the run succeeded.
    QImage photo(6000, 4000, QImage::Format_RGB32);
    photo.fill(Photo);
    const QString big = dir.filePath("big.jpg");
    ASSERT_TRUE(photo.save(big, "JPEG", 90));
    // Releases the test's own copy once it is saved.
    photo = QImage();
    calendar.SourceFile[8] = big;
    calendar.SourceFileDate[8] = 0;
    const QString path = Write("big.vel");
    const QString pdf = dir.filePath("big.pdf");
    // 300 * 1024 KB is the 300 MB address-space limit, with no file-size limit.
    const CliRun run = Cli({"pdf", path, pdf, "--months", "9"}, 0, 300 * 1024);
    // Exit 4 means a page could not be composed for lack of memory; no partial PDF may remain.
    EXPECT_EQ(run.status, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Not enough memory to compose September 2005"))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count("Not enough memory to compose"), 1); // reported once
    EXPECT_FALSE(QFile::exists(pdf));

    // With memory enough the same page is made.
    const CliRun whole = Cli({"pdf", path, pdf, "--months", "9"});
    EXPECT_EQ(whole.status, 0) << whole.err.toStdString();
#endif
}

} // namespace
} // namespace vellora
