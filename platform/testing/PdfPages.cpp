/*
 * Helpers for tests. One runs pdftoppm to turn a PDF into numbered PNG page files and loads them
 * back as RGB32 images. The other counts the strongly red pixels on a rendered page.
 */
#include "platform/testing/PdfPages.h"

#include <QColor>
#include <QProcess>
#include <QStandardPaths>

namespace vellora::platform::testing {

std::optional<std::vector<QImage>> RenderPdfPages(const QString& pdf, const QString& prefix,
                                                  int dpi) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(
        tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    // Waits up to a minute, and neither a timeout nor a failed run is reported; the result is
    // whatever page files exist.
    process.waitForFinished(60000);
    std::vector<QImage> pages;
    for (int page = 1;; ++page) {
        // pdftoppm pads the page number to the width of the last one.
        QImage image;
        // Tries widths 1 to 3, so page 7 is looked for as prefix-7.png, then prefix-07.png, then
        // prefix-007.png.
        for (int width = 1; width <= 3 && image.isNull(); ++width)
            image = QImage(
                QStringLiteral("%1-%2.png").arg(prefix).arg(page, width, 10, QLatin1Char('0')));
        // The first page number with no file at any width ends the list; if there are no pages,
        // the result is an empty vector rather than nullopt.
        if (image.isNull()) break;
        pages.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

int PlaceholderRedPixels(const QImage& page) {
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
        }
    return count;
}

} // namespace vellora::platform::testing
