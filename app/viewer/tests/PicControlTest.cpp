// The picture viewer control as a user and the code drawing into it meet it: what it shows at
// each zoom, which cells repaint, the brush cursor and the scroll bars.
#include "app/viewer/PicControl.h"
#include "app/viewer/PicCell.h"
#include "app/viewer/tests/ViewerFixture.h"
#include "platform/Colour.h"
#include "platform/Screen.h"
#include "platform/testing/RecordingDialogs.h"

#include <QCursor>
#include <QScrollBar>
#include <QtTest>

#include <set>

namespace vellora::viewer {

using namespace testing;
using platform::testing::ScopedRecorder;

namespace {

// Cells of 50 x 40 screen pixels in an 8 x 8 grid make a 400 x 320 grid; the cell indices below
// are row x 8 + column.
constexpr int CellW = 50;
constexpr int CellH = 40;
constexpr int GridW = 8 * CellW;
constexpr int GridH = 8 * CellH;

// Twips per screen pixel, for turning the test's pixel positions into the twips that MarkRectDirty
// takes.
double Tx() {
    return platform::TwipsPerPixelX();
}
double Ty() {
    return platform::TwipsPerPixelY();
}

// What the control shows, one pixel per screen pixel.
QImage Shown(PicControl& control) {
    // Converted to RGB32 so that pixel() gives values comparable with qRgb and CoordinateColour.
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A round brush: full weight inside a circle of the diameter, none outside.
void MakeBrush(image::cDIBSection& brush, int diameter) {
    QImage mask(diameter, diameter, QImage::Format_RGB32);
    mask.fill(Qt::black);
    const double r = diameter / 2.0;
    // Each pixel is judged by its centre (x + 0.5, y + 0.5): for diameter 9, r is 4.5, so the
    // middle pixel (4, 4) at distance 0 turns white while the corner pixel (0, 0), about 5.7 away,
    // stays black.
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x)
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= r) mask.setPixel(x, y, qRgb(255, 255, 255));
    brush.CreateFromPicture(mask);
}

} // namespace

class PicControlTest : public QObject {
    Q_OBJECT

private slots:
    void nothingPaintsBeforeInitializePictureGrid() {
        // Records message boxes instead of showing them, so the check below can prove that none
        // appeared.
        ScopedRecorder dialogs;
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        const QImage before = Shown(control);
        image::cDIBSection brush;
        MakeBrush(brush, 9);

        // Every call from here to the mouse moves, whether it draws, zooms, fills, marks or moves
        // the brush, comes before the grid exists; none may create cells, show a message or change
        // a pixel.
        control.SetPaintMethod(2);
        control.SetBrushImage(&brush);
        control.ShowPicture(CoordinatePicture(600, 500));
        control.SetPicZoom(200);
        control.RefreshPictureGrid();
        control.ClsToColour(platform::RGB(255, 0, 0));
        control.RefreshPictureGridTest();
        control.MarkRectDirty(100 * Tx(), 100 * Ty(), 50 * Tx(), 50 * Ty());
        control.PaintDirtyCells();
        QTest::mouseMove(&control, QPoint(100, 100));
        QTest::mouseMove(&control, QPoint(150, 120));
        Settle();

        QVERIFY(control.findChildren<PicCell*>().isEmpty());
        QVERIFY(dialogs->messages.empty());
        QCOMPARE(Shown(control), before);
        // Uniform: not a pixel of a picture or of a circle.
        QCOMPARE(before.pixel(5, 5), before.pixel(GridW - 5, GridH - 5));
        QCOMPARE(before.pixel(5, 5), before.pixel(GridW / 2, GridH / 2));

        // The picture given before is what the grid shows once it exists (the fill went into
        // it too), at zoom 100.
        control.SetPaintMethod(0);
        control.InitializePictureGrid();
        Settle();
        QCOMPARE(control.findChildren<PicCell*>().size(), 64);
        // The SetPicZoom(200) made before the grid existed is not applied.
        QCOMPARE(control.Zoom(), 100.0);
        QCOMPARE(Shown(control).pixel(7, 3), qRgb(255, 0, 0));
    }

    void zoomShowsImagePixels_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("mul"); // screen pixel i shows image pixel i x mul / div
        QTest::addColumn<int>("div");
        QTest::addColumn<QSize>("picture");
        // 1700 x 1400 is larger than the 1600 x 1280 image pixels the grid covers even at 25 %, so
        // this picture overfills the grid at every listed zoom.
        const QSize large(1700, 1400);
        QTest::newRow("100: one to one") << 100.0 << 1 << 1 << large;
        QTest::newRow("200: 2 x 2 screen pixels each") << 200.0 << 1 << 2 << large;
        QTest::newRow("400: 4 x 4 screen pixels each") << 400.0 << 1 << 4 << large;
        QTest::newRow("50: every second pixel") << 50.0 << 2 << 1 << large;
        QTest::newRow("25: every fourth pixel") << 25.0 << 4 << 1 << large;
        // 1200 x 1000 at 25 % (300 x 250 on screen) and 333 x 111 at 100 % fit inside the grid on
        // both axes.
        QTest::newRow("25, centred") << 25.0 << 4 << 1 << QSize(1200, 1000);
        QTest::newRow("100, centred") << 100.0 << 1 << 1 << QSize(333, 111);
    }

    void zoomShowsImagePixels() {
        QFETCH(double, zoom);
        QFETCH(int, mul);
        QFETCH(int, div);
        QFETCH(QSize, picture);
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(picture.width(), picture.height()));
        control.SetPicZoom(zoom);
        Settle();
        // A picture smaller than the view sits in its middle, on whole pixels.
        const int originX = static_cast<int>(control.ScrollX());
        const int originY = static_cast<int>(control.ScrollY());
        // The scroll position must be whole, or the integer origin used for the expected pixels
        // below would be off.
        QCOMPARE(double(originX), control.ScrollX());
        QCOMPARE(double(originY), control.ScrollY());
        // Grid pixels outside the picture must show the palette's Dark colour.
        const QRgb background = control.palette().color(QPalette::Dark).rgb();

        // Every screen pixel of every cell, so a seam at a cell edge shows.
        const QImage shown = Shown(control);
        int wrong = 0;
        QString first;
        for (int y = 0; y < GridH; ++y) {
            for (int x = 0; x < GridW; ++x) {
                // Integer division: at zoom 200 (mul 1, div 2) screen pixels 2 and 3 both expect
                // image pixel 1; at 25 (mul 4) screen pixel 3 expects image pixel 12.
                const int ix = x * mul / div + originX;
                const int iy = y * mul / div + originY;
                const bool inside =
                    ix >= 0 && iy >= 0 && ix < picture.width() && iy < picture.height();
                const QRgb want = inside ? CoordinateColour(ix, iy) : background;
                // Every wrong pixel is counted, but only the first one's position is kept for the
                // message.
                if (shown.pixel(x, y) != want && wrong++ == 0)
                    first = QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        }
        QVERIFY2(
            wrong == 0,
            qPrintable(QStringLiteral("%1 wrong pixels, the first at %2").arg(wrong).arg(first)));
    }

    void onlyMarkedCellsRepaint_data() {
        QTest::addColumn<QPointF>("centre"); // image pixels
        QTest::addColumn<QSizeF>("half");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<int>>("cells");
        // Centre (175, 100) with half size 10 spans x 165 to 185 and y 90 to 110, inside column 3
        // (150 to 200) and row 2 (80 to 120): cell 19.
        QTest::newRow("inside one cell")
            << QPointF(175, 100) << QSizeF(10, 10) << 100.0 << QList<int>{2 * 8 + 3};
        // x 190 to 210 crosses the column edge at 200 and y 110 to 130 crosses the row edge at
        // 120, so the four cells around that corner repaint.
        QTest::newRow("across a corner") << QPointF(200, 120) << QSizeF(10, 10) << 100.0
                                         << QList<int>{2 * 8 + 3, 2 * 8 + 4, 3 * 8 + 3, 3 * 8 + 4};
        // x and y run from -32 to 32; the negative part is clamped away and 32 stays below the
        // first cell's edges at 50 and 40, even with a pixel of margin.
        QTest::newRow("64-pixel brush at the corner, clamped")
            << QPointF(0, 0) << QSizeF(32, 32) << 100.0 << QList<int>{0};
        // Image x 32.5 to 42.5 and y 25 to 35 double to screen x 65 to 85 and y 50 to 70: column
        // 1, row 1, cell 9.
        QTest::newRow("zoom 200 doubles the rectangle")
            << QPointF(37.5, 30) << QSizeF(5, 5) << 200.0 << QList<int>{8 + 1};
        // x from 4968 to 5032 lies far right of the 400-pixel grid, so no cell repaints.
        QTest::newRow("beyond the view")
            << QPointF(5000, 100) << QSizeF(32, 32) << 100.0 << QList<int>{};
    }

    void onlyMarkedCellsRepaint() {
        QFETCH(QPointF, centre);
        QFETCH(QSizeF, half);
        QFETCH(double, zoom);
        QFETCH(QList<int>, cells);
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(1000, 800));
        control.SetPicZoom(zoom);
        Settle();
        // Counts restart from zero after the first paint, so only repaints caused by the mark are
        // seen.
        ResetPaintCounts(control);

        // Centre and half sizes go in as twips.
        control.MarkRectDirty(centre.x() * Tx(), centre.y() * Ty(), half.width() * Tx(),
                              half.height() * Ty());
        control.PaintDirtyCells();
        Settle();

        const std::vector<int> counts = PaintCounts(control);
        // Each listed cell exactly once and every other cell never: a second paint or a stray cell
        // both fail.
        for (int k = 0; k < 64; ++k)
            QVERIFY2(
                counts[std::size_t(k)] == (cells.contains(k) ? 1 : 0),
                qPrintable(
                    QStringLiteral("cell %1 painted %2 times").arg(k).arg(counts[std::size_t(k)])));
    }

    void fullRefreshPaintsEachCellOnce() {
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        Settle();
        ResetPaintCounts(control);
        // A full refresh must paint each of the 64 cells once and no cell twice.
        control.RefreshPictureGrid();
        Settle();
        QCOMPARE(PaintCounts(control), std::vector<int>(64, 1));
    }

    void refreshTestShowsSecondsAfterTwentyRefreshes() {
        ScopedRecorder dialogs;
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        Settle();
        ResetPaintCounts(control);
        // Twenty repaints of every cell, then a single message whose text parses as a number of
        // seconds.
        control.RefreshPictureGridTest();
        Settle();
        QCOMPARE(PaintCounts(control), std::vector<int>(64, 20));
        QCOMPARE(dialogs->messages.size(), std::size_t(1));
        bool ok = false;
        const double seconds = dialogs->messages.front().text.toDouble(&ok);
        QVERIFY2(ok, qPrintable(dialogs->messages.front().text));
        // Only the form of the time is checked, a number from 0 up to 60, since its value depends
        // on the machine.
        QVERIFY(seconds >= 0 && seconds < 60);
    }

    void smallPictureSitsInTheMiddleOnTheBackground() {
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(300, 300));
        control.ClsToColour(platform::RGB(10, 200, 30));
        Settle();
        // 50 pixels on either side, 10 above and below.
        QCOMPARE(control.ScrollX(), -50.0);
        QCOMPARE(control.ScrollY(), -10.0);
        // A picture that fits leaves nothing to scroll, so both bars are disabled.
        QVERIFY(!control.HorizontalScrollBar()->isEnabled());
        QVERIFY(!control.VerticalScrollBar()->isEnabled());
        const QImage shown = Shown(control);
        // (50, 10) and (349, 309) are the picture's first and last pixels on screen: 50 + 299 and
        // 10 + 299.
        for (QPoint p : {QPoint(50, 10), QPoint(349, 309), QPoint(200, 30)})
            QCOMPARE(shown.pixel(p), qRgb(10, 200, 30));
        // Around the picture the view shows the background, not a colour of the picture.
        const QRgb background = control.palette().color(QPalette::Dark).rgb();
        // One pixel past each edge of the picture, and the grid's last corner.
        for (QPoint p : {QPoint(49, 100), QPoint(350, 100), QPoint(200, 9), QPoint(200, 310),
                         QPoint(GridW - 1, GridH - 1)})
            QCOMPARE(shown.pixel(p), background);

        // At 200 % it no longer fits: it starts at the top-left corner.
        control.SetPicZoom(200);
        Settle();
        // At 200 % the grid covers only 200 x 160 image pixels, less than 300 on both axes.
        QCOMPARE(control.ScrollX(), 0.0);
        QCOMPARE(control.ScrollY(), 0.0);
        QCOMPARE(Shown(control).pixel(0, 0), qRgb(10, 200, 30));
    }

    void scrollBarsMapLinearlyOntoThePicture_data() {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("where"); // 0 start, 1 middle, 2 end
        for (bool vertical : {false, true})
            for (double zoom : {100.0, 200.0})
                for (int where : {0, 1, 2})
                    QTest::addRow("%s zoom %g at %s", vertical ? "vertical" : "horizontal", zoom,
                                  where == 0   ? "0"
                                  : where == 1 ? "middle"
                                               : "maximum")
                        << vertical << zoom << where;
    }

    void scrollBarsMapLinearlyOntoThePicture() {
        QFETCH(bool, vertical);
        QFETCH(double, zoom);
        QFETCH(int, where);
        const QSize picture(1700, 1400);
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(picture.width(), picture.height()));
        control.SetPicZoom(zoom);
        Settle();

        QScrollBar* bar = vertical ? control.VerticalScrollBar() : control.HorizontalScrollBar();
        // Image pixels the grid covers: horizontally at zoom 200 that is 400 x 100 / 200 = 200, so
        // the extent is 1700 - 200 = 1500 and the bar's maximum 1500 x 200 / 100 = 3000.
        const double view = (vertical ? GridH : GridW) * 100 / zoom;
        const double extent = (vertical ? picture.height() : picture.width()) - view;
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->maximum(), qRound(extent * zoom / 100));
        // Away from the start first, so that going to 0 is a change.
        QTest::keyClick(bar, Qt::Key_End);
        if (where == 0) QTest::keyClick(bar, Qt::Key_Home);
        // Half the maximum, such as 1500 of 3000, should scroll to half the extent, 750 image
        // pixels.
        if (where == 1) bar->setValue(bar->maximum() / 2);
        Settle();

        // The linear mapping the bar must follow: 0 is the start, the maximum the full extent.
        const double want = bar->value() * extent / bar->maximum();
        QCOMPARE(vertical ? control.ScrollY() : control.ScrollX(), want);
        // The other axis stays at the start.
        QCOMPARE(vertical ? control.ScrollX() : control.ScrollY(), 0.0);
        const QImage shown = Shown(control);
        // The top-left screen pixel shows the image pixel at the whole part of the scroll position
        // along that axis.
        const int along = static_cast<int>(want);
        QCOMPARE(shown.pixel(0, 0),
                 vertical ? CoordinateColour(0, along) : CoordinateColour(along, 0));
        if (where == 2) {
            // The picture's far edge meets the view's far edge.
            const QRgb corner = shown.pixel(GridW - 1, GridH - 1);
            if (vertical)
                QCOMPARE(qGreen(corner), (picture.height() - 1) & 255);
            else
                QCOMPARE(qRed(corner), (picture.width() - 1) & 255);
        }
    }

    void pointerLeavingErasesTheBrushCursorOnce_data() {
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside"); // relative to the control's far corner when negative
        // Inside points lie 8 pixels in from an edge and outside points 6 pixels past it; the far
        // ones are filled in once the control's size is known.
        QTest::newRow("left") << QPoint(8, 150) << QPoint(-6, 150);
        QTest::newRow("right") << QPoint(GridW - 8, 150) << QPoint(-1, 150);
        QTest::newRow("top") << QPoint(200, 8) << QPoint(200, -6);
        QTest::newRow("bottom") << QPoint(200, GridH - 8) << QPoint(200, -1);
    }

    void pointerLeavingErasesTheBrushCursorOnce() {
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        if (outside.x() == -1) outside.setX(control.width() + 6);
        if (outside.y() == -1) outside.setY(control.height() + 6);
        image::cDIBSection brush;
        MakeBrush(brush, 15);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(800, 700));
        control.SetBrushImage(&brush);
        control.SetBrushColour(platform::RGB(255, 0, 255));
        control.SetPaintMethod(1);
        Settle();
        // The image bytes before any cursor is drawn, to compare with after the erase.
        const std::vector<uint8_t> original = BytesOf(control.ShownImage());

        // Both the system pointer and a mouse event are used: the leave below comes from moving
        // the system pointer alone, with no event sent to the control.
        QCursor::setPos(control.mapToGlobal(inside));
        QTest::mouseMove(&control, inside);
        Settle();
        QVERIFY(control.CursorShown());
        // The brush cursor is drawn into the shown image itself, not only onto the screen.
        QCOMPARE(PixelOf(control.ShownImage(), inside.x(), inside.y()), qRgb(255, 0, 255));
        QCOMPARE(Shown(control).pixel(inside), qRgb(255, 0, 255));
        // Ticks while the pointer stays inside keep the cursor.
        QTest::qWait(200);
        QVERIFY(control.CursorShown());
        ResetPaintCounts(control);

        QCursor::setPos(control.mapToGlobal(outside));
        // Waits up to two seconds for the control to notice that the pointer has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!control.CursorShown(), 2000);
        Settle();
        // Erasing restores the image byte for byte.
        QVERIFY(BytesOf(control.ShownImage()) == original);
        QCOMPARE(Shown(control).pixel(inside), CoordinateColour(inside.x(), inside.y()));
        ResetPaintCounts(control);         // the grab painted every cell
        control.MarkRectDirty(0, 0, 0, 0); // nothing pending: a no-op mark for the check below

        // Further ticks with the pointer still outside must repaint no cell and leave the image
        // alone: the cursor is erased once.
        std::vector<int> counts = PaintCounts(control);
        QTest::qWait(250); // several more ticks
        QVERIFY(BytesOf(control.ShownImage()) == original);
        QCOMPARE(PaintCounts(control), counts);
        QVERIFY(!control.CursorShown());
    }

    void eraseRepaintsOnlyTheCellsUnderTheCursor() {
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        image::cDIBSection brush;
        MakeBrush(brush, 15);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(800, 700));
        control.SetBrushImage(&brush);
        control.SetPaintMethod(1);
        // A 15-pixel brush at (175, 100) covers about x 167.5 to 182.5 and y 92.5 to 107.5, well
        // inside cell 19's 150 to 200 and 80 to 120.
        const QPoint inside(3 * CellW + 25, 2 * CellH + 20); // the middle of cell 19
        QCursor::setPos(control.mapToGlobal(inside));
        QTest::mouseMove(&control, inside);
        Settle();
        QVERIFY(control.CursorShown());
        ResetPaintCounts(control);

        // (-20, -20) lies off the control, above it and to its left.
        QCursor::setPos(control.mapToGlobal(QPoint(-20, -20)));
        QTRY_VERIFY_WITH_TIMEOUT(!control.CursorShown(), 2000);
        Settle();
        // Only cell 19 repaints, once, and later ticks add nothing.
        std::vector<int> want(64, 0);
        want[2 * 8 + 3] = 1;
        QCOMPARE(PaintCounts(control), want);
        QTest::qWait(200);
        QCOMPARE(PaintCounts(control), want);
    }

    void brushStrokeStaysWhenThePointerLeaves() {
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        image::cDIBSection brush;
        MakeBrush(brush, 7);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(800, 700));
        control.SetBrushImage(&brush);
        control.SetBrushColour(platform::RGB(0, 0, 255));
        control.SetPaintMethod(1);
        // Press at a, drag to b and release: a stroke along row 60.
        const QPoint a(60, 60), b(160, 60);
        QCursor::setPos(control.mapToGlobal(a));
        QTest::mouseMove(&control, a);
        QTest::mousePress(&control, Qt::LeftButton, {}, a);
        QTest::mouseMove(&control, b);
        QTest::mouseRelease(&control, Qt::LeftButton, {}, b);
        Settle();
        QVERIFY(control.CursorShown());

        // The pointer leaves to the left, on the stroke's row.
        QCursor::setPos(control.mapToGlobal(QPoint(-20, 60)));
        QTRY_VERIFY_WITH_TIMEOUT(!control.CursorShown(), 2000);
        Settle();
        const QImage shown = Shown(control);
        // Every fifth pixel of the stroke is still blue, in the image and on screen, after the
        // cursor is erased.
        for (int x = a.x(); x <= b.x(); x += 5) {
            QCOMPARE(PixelOf(control.ShownImage(), x, 60), qRgb(0, 0, 255));
            QCOMPARE(shown.pixel(x, 60), qRgb(0, 0, 255));
        }
        // Off the stroke the picture is untouched.
        QCOMPARE(PixelOf(control.ShownImage(), 110, 80), CoordinateColour(110, 80));
    }

    void circleTestDrawsAroundTheLastPointerPosition() {
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(800, 700));
        control.ClsToColour(platform::RGB(255, 255, 255));
        // Paint method 2 draws a circle: the first move gives the centre, the distance to the
        // second the radius.
        control.SetPaintMethod(2);
        QTest::mouseMove(&control, QPoint(200, 150));
        QTest::mouseMove(&control, QPoint(230, 150)); // a circle of radius 30 around (200, 150)
        Settle();
        // The colour value's low byte is red, the next byte green, the next blue.
        const QRgb circle = qRgb(255555 & 255, (255555 >> 8) & 255, (255555 >> 16) & 255);
        const image::cDIBSection& shownImage = control.ShownImage();
        // The image's circles put a twips point's centre on the pixel row above it.
        const QImage shown = Shown(control);
        // The points 30 pixels right, left, above and below the centre, each one row up.
        for (QPoint p : {QPoint(230, 149), QPoint(170, 149), QPoint(200, 119), QPoint(200, 179)}) {
            QCOMPARE(PixelOf(shownImage, p.x(), p.y()), circle);
            QCOMPARE(shown.pixel(p), circle);
        }
        // Points inside the circle but off its line stay white: the circle is an outline.
        QCOMPARE(PixelOf(shownImage, 205, 152), qRgb(255, 255, 255));
        QCOMPARE(PixelOf(shownImage, 215, 149), qRgb(255, 255, 255));
    }

    void ctrlWheelAsksForZoomAndTheWheelScrolls() {
        PicControl control;
        ShowWithCells(control, CellW, CellH);
        control.InitializePictureGrid();
        control.ShowPicture(CoordinatePicture(1700, 1400));
        Settle();
        // Records each zoom request with its step count and position.
        QList<QPair<int, QPointF>> requests;
        connect(&control, &PicControl::ZoomRequested, this, [&](int steps, QPointF at) {
            requests.append({steps, at});
        });

        const QPointF at(120, 80);
        // One notch away from the user with Ctrl held.
        QWheelEvent zoomIn(at, control.mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                           Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&control, &zoomIn);
        // One request, for one step in, at the pointer's position.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.front().first, 1);
        QCOMPARE(requests.front().second, at);

        // A plain notch towards the user scrolls down and sends no zoom request.
        QWheelEvent down(at, control.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&control, &down);
        Settle();
        QVERIFY(control.ScrollY() > 0);
        QCOMPARE(control.ScrollX(), 0.0);
        QCOMPARE(requests.size(), 1);
    }
};

} // namespace vellora::viewer

QTEST_MAIN(vellora::viewer::PicControlTest)
#include "PicControlTest.moc"
