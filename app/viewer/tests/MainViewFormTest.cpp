// The full-size page window as the user meets it: a page at 100 %, zoom with the keys and
// Ctrl + wheel within 25 % to 400 %, and closing.
#include "app/viewer/MainViewForm.h"
#include "app/viewer/PicControl.h"
#include "app/viewer/tests/ViewerFixture.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QScrollBar>
#include <QtTest>

namespace vellora::viewer {

using namespace testing;

namespace {

// A page surface holding the coordinate picture.
void FillPage(platform::PictureBox& page, int width, int height) {
    // The surface's size is given in twips, so each pixel size is multiplied by the platform's
    // twips per pixel before the coordinate picture goes in as its image.
    page.SetSize(width * platform::TwipsPerPixelX(), height * platform::TwipsPerPixelY());
    page.Image() = CoordinatePicture(width, height);
}

// Reads the zoom as the form displays it, from its child label named ZoomLabel.
QString ZoomText(MainViewForm& form) {
    return form.findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text();
}

// Sends a vertical wheel event straight to the target: 120 is one notch, positive away from the
// user, and the global position is mapped from the target's own coordinates.
void WheelAt(QWidget* target, QPointF at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(at, target->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class MainViewFormTest : public QObject {
    Q_OBJECT

private slots:
    void showPageOpensTheWindowAtActualSize() {
        platform::PictureBox page;
        FillPage(page, 900, 1300);
        MainViewForm form;
        // The form stays hidden until ShowPage is called.
        QVERIFY(!form.isVisible());
        form.ShowPage(page);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Settle();

        QCOMPARE(form.windowTitle(), QStringLiteral("Full Size View"));
        QCOMPARE(form.Zoom(), 100.0);
        QCOMPARE(ZoomText(form), QStringLiteral("100 %"));
        QVERIFY(!form.isModal());
        PicControl& viewer = form.Viewer();
        QCOMPARE(viewer.ShownImage().Width(), 900);
        QCOMPARE(viewer.ShownImage().Height(), 1300);
        // A copy: the page surface may change afterwards.
        page.Image().fill(Qt::black);
        const QImage shown = viewer.grab().toImage();
        // The points include the grid's right-most column, so a copy that is shifted or cut short
        // at the edge would fail here.
        for (QPoint p : {QPoint(0, 0), QPoint(37, 211), QPoint(viewer.GridRect().width() - 1, 5)})
            QCOMPARE(shown.pixel(p), CoordinateColour(p.x(), p.y()));
    }

    void keysZoomInStepsBetween25And400() {
        platform::PictureBox page;
        FillPage(page, 900, 1300);
        MainViewForm form;
        form.ShowPage(page);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* viewer = &form.Viewer();

        QTest::keyClick(viewer, Qt::Key_Plus);
        QCOMPARE(form.Zoom(), 150.0);
        QCOMPARE(ZoomText(form), QStringLiteral("150 %"));
        // Six more presses are more than the three steps left above 150 (200, 300, 400), so the
        // extra presses check that the zoom stops at 400.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(viewer, Qt::Key_Plus);
        QCOMPARE(form.Zoom(), 400.0);
        QCOMPARE(ZoomText(form), QStringLiteral("400 %"));

        // Ctrl+0 returns straight to 100 % from 400 %.
        QTest::keyClick(viewer, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(form.Zoom(), 100.0);
        QTest::keyClick(viewer, Qt::Key_Minus);
        QCOMPARE(form.Zoom(), 75.0);
        // Likewise six presses from 75 pass the two steps down (50, 25) and must then stay at 25.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(viewer, Qt::Key_Minus);
        QCOMPARE(form.Zoom(), 25.0);
        QCOMPARE(ZoomText(form), QStringLiteral("25 %"));
        // The keypad's plus key zooms in too: one step up from 25 is 50.
        QTest::keyClick(viewer, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(form.Zoom(), 50.0);
    }

    void keyZoomKeepsTheViewCentre() {
        platform::PictureBox page;
        FillPage(page, 2000, 2000);
        MainViewForm form;
        form.ShowPage(page);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        PicControl& viewer = form.Viewer();
        // With the view scrolled away from the top-left, keeping the centre differs from keeping
        // the origin, which a zoom about (0, 0) would do.
        viewer.HorizontalScrollBar()->setValue(300);
        viewer.VerticalScrollBar()->setValue(200);
        const QPointF centre = QRectF(viewer.GridRect()).center();
        // The image twips under the grid's centre, compared with the same point after the zoom.
        const QPointF before = viewer.ControlToImage(centre);

        QTest::keyClick(&viewer, Qt::Key_Plus);
        QCOMPARE(form.Zoom(), 150.0);
        const QPointF after = viewer.ControlToImage(centre);
        // Within a screen pixel (the bars move in whole pixels).
        QVERIFY(std::abs(after.x() - before.x()) <= platform::TwipsPerPixelX());
        QVERIFY(std::abs(after.y() - before.y()) <= platform::TwipsPerPixelY());
    }

    void wheelScrollsAndCtrlWheelZoomsAtThePointer() {
        platform::PictureBox page;
        FillPage(page, 2000, 2000);
        MainViewForm form;
        form.ShowPage(page);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PicControl& viewer = form.Viewer();
        const QPointF at(100, 60);
        // One plain notch towards the user scrolls down only, leaving the horizontal position and
        // the zoom alone.
        WheelAt(&viewer, at, -120, {});
        QVERIFY(viewer.ScrollY() > 0);
        QCOMPARE(viewer.ScrollX(), 0.0);
        QCOMPARE(form.Zoom(), 100.0);
        // The image point under the pointer before zooming; Ctrl+wheel must keep it under the same
        // control point.
        const QPointF under = viewer.ControlToImage(at);

        WheelAt(&viewer, at, 120, Qt::ControlModifier);
        QCOMPARE(form.Zoom(), 150.0);
        QCOMPARE(ZoomText(form), QStringLiteral("150 %"));
        const QPointF still = viewer.ControlToImage(at);
        QVERIFY(std::abs(still.x() - under.x()) <= platform::TwipsPerPixelX());
        QVERIFY(std::abs(still.y() - under.y()) <= platform::TwipsPerPixelY());

        // A double notch counts as two steps: 150 to 100 to 75.
        WheelAt(&viewer, at, -240, Qt::ControlModifier);
        QCOMPARE(form.Zoom(), 75.0);
        // Five more notches pass 50 and reach 25, where the rest must stop.
        for (int i = 0; i < 5; ++i)
            WheelAt(&viewer, at, -120, Qt::ControlModifier);
        QCOMPARE(form.Zoom(), 25.0);
    }

    void closingHidesAndTheNextPageShowsAgain() {
        platform::PictureBox page;
        FillPage(page, 600, 800);
        MainViewForm form;
        form.ShowPage(page);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form.Viewer(), Qt::Key_Plus);
        // close() returns true and only hides the form, so it can be shown again.
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        // Closing releases the shown image's pixels.
        QCOMPARE(form.Viewer().ShownImage().DIBSectionBitsPtr(), nullptr);

        // A page of another size, so the second show must take the new picture rather than keep
        // the old one.
        FillPage(page, 640, 820);
        form.ShowPage(page);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.isVisible());
        // The 150 % left by the key press before closing does not carry over.
        QCOMPARE(form.Zoom(), 100.0);
        QCOMPARE(form.Viewer().ShownImage().Width(), 640);
        Settle();
        QCOMPARE(form.Viewer().grab().toImage().pixel(5, 7), CoordinateColour(5, 7));
    }
};

} // namespace vellora::viewer

QTEST_MAIN(vellora::viewer::MainViewFormTest)
#include "MainViewFormTest.moc"
