/*
 * Test helpers: pictures whose pixels encode their own coordinates, readers that turn an image's
 * bytes back into colours or a byte copy, and steps that show a PicControl, let queued paints run
 * and clear or read each cell's paint count.
 */
#include "app/viewer/tests/ViewerFixture.h"

#include "app/viewer/PicCell.h"
#include "app/viewer/PicControl.h"
#include "platform/PixelBuffer.h"

#include <QApplication>
#include <QStyle>
#include <QTest>

namespace vellora::viewer::testing {

// Bits 8 to 11 of x fill blue's high nibble and those of y its low nibble; for example (300, 10)
// gives red 44, green 10, blue 0x10.
QRgb CoordinateColour(int x, int y) {
    return qRgb(x & 255, y & 255, ((x >> 8) & 15) << 4 | ((y >> 8) & 15));
}

QImage CoordinatePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = CoordinateColour(x, y);
    }
    return picture;
}

QRgb PixelOf(const image::cDIBSection& image, int x, int y) {
    const uint8_t* p =
        image.DIBSectionBitsPtr() + platform::DibPixelOffset(x, y, image.Width(), image.Height());
    // The pixel's bytes are stored blue, green, red, so they are read in reverse to build the
    // colour.
    return qRgb(p[2], p[1], p[0]);
}

std::vector<uint8_t> BytesOf(const image::cDIBSection& image) {
    const uint8_t* p = image.DIBSectionBitsPtr();
    if (!p) return {};
    // The copy spans the whole scan-line stride times the height, so row padding is compared too;
    // an image without bits gives an empty vector.
    return {p, p + std::size_t(image.BytesPerScanLine()) * std::size_t(image.Height())};
}

void ShowWithCells(PicControl& control, int cellWidth, int cellHeight) {
    // The scroll-bar extent is added to each side so the 8 x 8 cells keep their full size when
    // scroll bars take room.
    const int bar = control.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &control);
    control.resize(8 * cellWidth + bar, 8 * cellHeight + bar);
    control.show();
    // On failure QVERIFY marks the test failed and returns from this helper only.
    QVERIFY(QTest::qWaitForWindowExposed(&control));
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

void ResetPaintCounts(PicControl& control) {
    // Cells are indexed 0 to Columns() * Rows() - 1.
    for (int k = 0; k < control.Columns() * control.Rows(); ++k)
        control.Cell(k)->ResetPaintCount();
}

std::vector<int> PaintCounts(PicControl& control) {
    std::vector<int> counts;
    for (int k = 0; k < control.Columns() * control.Rows(); ++k)
        counts.push_back(control.Cell(k)->PaintCount());
    return counts;
}

} // namespace vellora::viewer::testing
