// The PDF export drawn with pages overlapped (a page drawn and encoded on a second thread while
// the next is composed, the next picture decoded ahead) against one page after another: the
// same file, and a bad picture still confined to its own month.
#include "app/cli/CalendarExport.h"
#include "app/document/CalendarRecord.h"
#include "app/document/OleDate.h"
#include "platform/testing/PdfPages.h"
#include "platform/testing/RecordingDialogs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vellora::cli {
namespace {

constexpr int Months = 5;
constexpr int BadMonth = 2; // March

// A photo with detail everywhere, in greens and blues: nothing in it reads as red.
QImage Photo(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(0, (x * 7 + y * 3 + seed * 40) % 256, (x ^ y ^ seed) % 256);
    }
    return image;
}

QByteArray WithoutCreationDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    return QString::fromLatin1(pdf).replace(date, QString()).toLatin1();
}

class PdfOverlapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString mask = dir.filePath("oval.bmp");
        QImage oval(160, 120, QImage::Format_RGB32);
        oval.fill(Qt::black);
        {
            QPainter painter(&oval);
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(10, 10, 140, 100);
        }
        ASSERT_TRUE(oval.save(mask, "BMP"));
        const QString art = dir.filePath("art.jpg");
        ASSERT_TRUE(Photo(300, 420, 9).save(art, "JPG", 95));

        document::NewDocument(calendar, 2027);
        for (int m = 0; m < Months; ++m) {
            const QString photo = dir.filePath(QStringLiteral("month%1.jpg").arg(m + 1));
            // Sizes differ from month to month, so every work image changes size.
            ASSERT_TRUE(Photo(900 + 60 * m, 700 - 40 * m, m).save(photo, "JPG", 90));
            calendar.SourceFile[m] = photo;
            calendar.SourceFileDate[m] = document::FileModificationDate(photo).value_or(0);
            calendar.Rotation[m] = m % 4;
            calendar.ViewWindow[m] = {0.05f, 0.1f, 0.95f, 0.9f};
            auto& settings = calendar.Settings[m];
            settings.OutlineColour = 0x408020;
            settings.DoColourOutline = m % 2 == 0;
            settings.OutlineBrushSize = 20;
            settings.OutlineFluffiness = 30;
            settings.BackArtBrightness = 40 * m;
            settings.OverZoom = m % 2 == 0 ? 5.f : 0.f;
            calendar.Effects[m].DropShadowLight = m % 3 == 0;
            calendar.Effects[m].DropShadowHard = m % 3 == 1;
            calendar.Effects[m].DoScaleFrame = m % 2 == 1;
            calendar.MaskFile[m] = mask;
            calendar.BackArtFile[m] = art;
        }
        calendar.SourceFile[BadMonth] = dir.filePath("gone.jpg");
        options.command = Command::Pdf;
        options.months.fill(false);
        for (int m = 0; m < Months; ++m)
            options.months[static_cast<std::size_t>(m)] = true;
    }

    struct Export {
        ExportOutcome outcome;
        QByteArray pdf;
        std::vector<platform::testing::ShownMessage> messages;
    };

    // Each export starts from the same record, as a fresh run would.
    Export Run(bool overlap, const QString& name) {
        document::CalendarRecord record = calendar;
        CliOptions run = options;
        run.overlap = overlap;
        run.output = dir.filePath(name);
        platform::testing::ScopedRecorder dialogs;
        Export result;
        result.outcome = ExportPdf(record, run, nullptr);
        result.messages = dialogs->messages;
        QFile file(run.output);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        result.pdf = file.readAll();
        return result;
    }

    QTemporaryDir dir;
    document::CalendarRecord calendar;
    CliOptions options;
};

TEST_F(PdfOverlapTest, OverlappedPagesGiveTheSameFileAndKeepABadPictureToItsMonth) {
    const Export serial = Run(false, QStringLiteral("serial.pdf"));
    const Export overlapped = Run(true, QStringLiteral("overlapped.pdf"));

    for (const Export* e : {&serial, &overlapped}) {
        EXPECT_EQ(e->outcome.pages, Months);
        EXPECT_TRUE(e->outcome.outputError.isEmpty()) << e->outcome.outputError.toStdString();
        // One error, shown once, naming the missing file: the tool then exits with 3.
        EXPECT_EQ(e->outcome.pictureErrors, 1);
        ASSERT_EQ(e->messages.size(), 1u);
        EXPECT_TRUE(e->messages[0].text.contains(QStringLiteral("gone.jpg")));
        EXPECT_TRUE(e->messages[0].title.startsWith(QStringLiteral("Error Loading Picture File")));
    }
    // The same drawing in the same order: the files differ in their creation date at most.
    ASSERT_FALSE(overlapped.pdf.isEmpty());
    EXPECT_TRUE(WithoutCreationDate(serial.pdf) == WithoutCreationDate(overlapped.pdf));

    const std::optional<std::vector<QImage>> a =
        platform::testing::RenderPdfPages(dir.filePath("serial.pdf"), dir.filePath("serial-page"));
    const std::optional<std::vector<QImage>> b = platform::testing::RenderPdfPages(
        dir.filePath("overlapped.pdf"), dir.filePath("overlapped-page"));
    if (!a || !b) GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_EQ(a->size(), static_cast<std::size_t>(Months));
    ASSERT_EQ(b->size(), a->size());
    for (int page = 0; page < Months; ++page) {
        const QImage& x = (*a)[static_cast<std::size_t>(page)];
        const QImage& y = (*b)[static_cast<std::size_t>(page)];
        EXPECT_TRUE(x == y) << "page " << page + 1 << " differs";
        // The red placeholder is on the bad month's page and on no other.
        if (page == BadMonth)
            EXPECT_GT(platform::testing::PlaceholderRedPixels(y), 500) << "page " << page + 1;
        else
            EXPECT_EQ(platform::testing::PlaceholderRedPixels(y), 0) << "page " << page + 1;
    }
}

TEST_F(PdfOverlapTest, ABadPictureFirstOrLastIsReportedOnceAndTheOthersStillComeOut) {
    // The picture decoded ahead is the one that fails, then the one drawn last.
    for (const int bad : {1, Months - 1}) {
        calendar.SourceFile[BadMonth] = calendar.SourceFile[0];
        calendar.SourceFile[bad] = dir.filePath("gone.jpg");
        const Export overlapped = Run(true, QStringLiteral("bad%1.pdf").arg(bad));
        EXPECT_EQ(overlapped.outcome.pages, Months);
        EXPECT_EQ(overlapped.outcome.pictureErrors, 1);
        const Export serial = Run(false, QStringLiteral("bad%1-serial.pdf").arg(bad));
        EXPECT_TRUE(WithoutCreationDate(serial.pdf) == WithoutCreationDate(overlapped.pdf))
            << "bad month " << bad;
    }
}

} // namespace
} // namespace vellora::cli
