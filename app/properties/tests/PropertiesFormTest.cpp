// The page properties window driven as a user drives it: mouse and keys on its controls,
// dialogs answered through the recorder.
#include "app/properties/ArtPicker.h"
#include "app/properties/SurfaceView.h"
#include "app/properties/tests/FormFixture.h"
#include "app/settings/FormControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace vellora::properties::testing {
namespace {

using document::ViewRect;

// Returns the first child of type W with the given object name. When index is 0 or more, it must
// also carry that control index. Returns nullptr when nothing matches.
template <typename W> W* Child(QWidget* root, const char* name, int index = -1) {
    for (W* w : root->findChildren<W*>(QString::fromLatin1(name)))
        if (index < 0 || settings::ControlIndex(w) == index) return w;
    return nullptr;
}

void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
    // QVERIFY returns from this function on a null widget, so the click is skipped and the test is
    // marked failed.
    QVERIFY(w);
    // A null point means the widget's centre, so a click at exactly (0, 0) also lands in the
    // centre.
    QTest::mouseClick(w, button, {}, at.isNull() ? w->rect().center() : at);
}

// Press, an optional stop halfway, a move to the end, then release. With viaMiddle false, the
// pointer jumps straight to the end.
void Drag(QWidget* view, QPointF from, QPointF to, bool viaMiddle = true) {
    const QPoint a = from.toPoint(), b = to.toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, a);
    if (viaMiddle) QTest::mouseMove(view, (a + b) / 2);
    QTest::mouseMove(view, b);
    QTest::mouseRelease(view, Qt::LeftButton, {}, b);
}

// True when each of the four coordinates is within tolerance.
bool Near(const ViewRect& v, const ViewRect& w, double tolerance) {
    return std::fabs(v.X1 - w.X1) <= tolerance && std::fabs(v.Y1 - w.Y1) <= tolerance &&
           std::fabs(v.X2 - w.X2) <= tolerance && std::fabs(v.Y2 - w.Y2) <= tolerance;
}

// Formats a view window for QVERIFY2 failure messages.
QString Show(const ViewRect& v) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(v.X1).arg(v.Y1).arg(v.X2).arg(v.Y2);
}

// The slider's handle centre, where a user grabs it.
QPoint HandleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

} // namespace

// QtTest calls init before each private slot and cleanup after it, so each test works on a new
// environment.
class PropertiesFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormEnv> env;
    PropertiesForm& form() { return *env->form; }
    document::CalendarRecord& record() { return env->calendar; }
    QWidget* PictureView() { return Child<QWidget>(&form(), "PictureView"); }

private slots:
    void init() {
        env = std::make_unique<FormEnv>();
        form().show();
        // Waiting until the window is exposed lets mouse and key events reach widgets that are
        // really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void cleanup() { env.reset(); }

    void initialiseFillsEveryControlFromTheMonth() {
        record().SourceFile[3] = env->files.landscape;
        document::PageSettings& s = record().Settings[3];
        // Worked values: OverZoom 12.5 gives slider value 12 and brush size 7.5 gives 8, each to
        // the nearest even number.
        s.OverZoom = 12.5f; // halves to even
        s.OutlineBrushSize = 7.5f;
        s.OutlineFluffiness = 40;
        s.BackArtBrightness = 200;
        s.OutlineColour = 0x00FF00;
        s.DoColourOutline = true;
        // Check2 is the scale-frame box. Check1 with index 0 is the light shadow and with index 1
        // the hard shadow.
        record().Effects[3].DoScaleFrame = true;
        record().Effects[3].DropShadowHard = true;
        record().Rotation[3] = 2;
        record().ViewWindow[3] = {0.13f, 0.27f, 0.61f, 0.83f};
        const document::PageSettings before = s;
        env->Open(3);

        // Months are counted from zero, so month 3 is April.
        QCOMPARE(form().windowTitle(), QStringLiteral("Calendar Page Properties for April"));
        QCOMPARE(Child<QLineEdit>(&form(), "FileNameTextBox")->text(), env->files.landscape);
        QCOMPARE(Child<QSlider>(&form(), "Slider4")->value(), 12);
        QCOMPARE(Child<QSlider>(&form(), "Slider1")->value(), 8);
        QCOMPARE(Child<QSlider>(&form(), "Slider2")->value(), 40);
        QCOMPARE(Child<QSlider>(&form(), "Slider3")->value(), 200);
        QVERIFY(Child<QCheckBox>(&form(), "DoColourOutline")->isChecked());
        QVERIFY(Child<QCheckBox>(&form(), "Check2")->isChecked());
        QVERIFY(!Child<QCheckBox>(&form(), "Check1", 0)->isChecked());
        QVERIFY(Child<QCheckBox>(&form(), "Check1", 1)->isChecked());
        QVERIFY(Child<QRadioButton>(&form(), "OptionRot", 2)->isChecked());
        QCOMPARE(Child<QComboBox>(&form(), "RotCombo")->currentIndex(), 2);
        QCOMPARE(Child<QWidget>(&form(), "ColourPicture")->property("colour").toInt(), 0x00FF00);
        // Filling the controls stores nothing.
        QVERIFY(record().Settings[3] == before);
        QCOMPARE(record().Rotation[3], 2);
        // Only looking changes nothing.
        QVERIFY(!env->host->Modified());
        QVERIFY(env->host->pages > 0);
    }

    void controlsCarryTheirCaptionsRangesAndTips() {
        QCOMPARE(Child<QSlider>(&form(), "Slider1")->minimum(), 1);
        QCOMPARE(Child<QSlider>(&form(), "Slider1")->maximum(), 100);
        QCOMPARE(Child<QSlider>(&form(), "Slider2")->minimum(), 0);
        QCOMPARE(Child<QSlider>(&form(), "Slider3")->maximum(), 255);
        // 125 comes from the brightness FormEnv gives every month.
        QCOMPARE(Child<QSlider>(&form(), "Slider3")->value(), 125);
        QCOMPARE(Child<QSlider>(&form(), "Slider4")->maximum(), 100);
        QCOMPARE(Child<QPushButton>(&form(), "Command1")->text(),
                 QStringLiteral("Select Full Size"));
        QCOMPARE(Child<QPushButton>(&form(), "Command3")->text(),
                 QStringLiteral("Show Colour Picker"));
        QCOMPARE(Child<QPushButton>(&form(), "Command8")->text(), QStringLiteral("No Mask"));
        QCOMPARE(Child<QPushButton>(&form(), "Command9")->text(), QStringLiteral("No BackGround"));
        QCOMPARE(Child<QPushButton>(&form(), "Command2")->toolTip(),
                 QStringLiteral("Load Calendar Image File for this Month."));
        QCOMPARE(PictureView()->toolTip(),
                 QStringLiteral("Drag Rectangle corners to select view window."));
        auto* combo = Child<QComboBox>(&form(), "RotCombo");
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(3), QStringLiteral("90° Counter Clockwise"));
        // Colours have red in the lowest byte. For example, 0x0000FF is pure red and 0xFF0000 is
        // pure blue.
        const int expected[9] = {0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00,
                                 0xFFFF00, 0xFF0000, 0xFF00FF, 0x000000};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(Child<QWidget>(&form(), "ColourPickerPicture", i)->property("colour").toInt(),
                     expected[i]);
        auto* timer = form().findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isActive());
        // The outline timer must already be running at 150 ms.
        QCOMPARE(timer->interval(), 150);
    }

    void viewWindowOutsideTheUnitIsShownAndStoredClamped() {
        record().SourceFile[0] = env->files.landscape;
        // X1 = -0.25 is clamped to 0 and X2 = 1.5 to 1. Y stays unchanged.
        record().ViewWindow[0] = {-0.25f, 0.1f, 1.5f, 0.8f};
        env->Open(0);
        QVERIFY2(Near(record().ViewWindow[0], {0, 0.1f, 1, 0.8f}, 1e-4),
                 qPrintable(Show(record().ViewWindow[0])));
        const QRectF shape = form().Editor().Shape1();
        const ImageArea& area = form().Editor().Area();
        QVERIFY(std::fabs(shape.left() - area.ImgLeft) < 1e-6);
        QVERIFY(std::fabs(shape.left() + shape.width() - area.ImgRight) < 1e-6);
        // Writing the clamped window back counts as a change.
        QVERIFY(env->host->Modified());
    }

    void rotationTurnsTheViewWindowAndBack() {
        record().SourceFile[0] = env->files.landscape;
        record().ViewWindow[0] = {0.1f, 0.2f, 0.5f, 0.6f};
        env->Open(0);
        // A quarter turn maps (0.1, 0.2, 0.5, 0.6) to (0.2, 1 - 0.1, 0.6, 1 - 0.5). Putting the y
        // values in order gives (0.2, 0.5, 0.6, 0.9).
        Click(Child<QRadioButton>(&form(), "OptionRot", 1));
        QCOMPARE(record().Rotation[0], 1);
        QVERIFY2(Near(record().ViewWindow[0], {0.2f, 0.5f, 0.6f, 0.9f}, 1e-3),
                 qPrintable(Show(record().ViewWindow[0])));
        QCOMPARE(Child<QComboBox>(&form(), "RotCombo")->currentIndex(), 1);
        QVERIFY(!env->host->thumbs.empty());
        // Going back to normal must undo the turn exactly.
        Click(Child<QRadioButton>(&form(), "OptionRot", 0));
        QCOMPARE(record().Rotation[0], 0);
        QVERIFY2(Near(record().ViewWindow[0], {0.1f, 0.2f, 0.5f, 0.6f}, 1e-3),
                 qPrintable(Show(record().ViewWindow[0])));
    }

    void fromThreeToNormalIsOneQuarterTurnByTheCombo() {
        record().SourceFile[0] = env->files.landscape;
        record().Rotation[0] = 3;
        record().ViewWindow[0] = {0.1f, 0.2f, 0.5f, 0.6f};
        env->Open(0);
        auto* combo = Child<QComboBox>(&form(), "RotCombo");
        QCOMPARE(combo->currentIndex(), 3);
        combo->setFocus();
        // Home moves the combo to item 0. From 3 to 0 is a single quarter turn, giving the same
        // result as 0 to 1 above.
        QTest::keyClick(combo, Qt::Key_Home);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(record().Rotation[0], 0);
        // One quarter turn clockwise: (y1, 1 - x1, y2, 1 - x2), ordered.
        QVERIFY2(Near(record().ViewWindow[0], {0.2f, 0.5f, 0.6f, 0.9f}, 1e-3),
                 qPrintable(Show(record().ViewWindow[0])));
        QVERIFY(Child<QRadioButton>(&form(), "OptionRot", 0)->isChecked());
    }

    void aRotationCodeOutOfRangeBecomesNormal() {
        record().SourceFile[0] = env->files.landscape;
        record().Rotation[0] = 7;
        env->Open(0);
        // Opening the month writes the corrected rotation 0 back into the record.
        QCOMPARE(record().Rotation[0], 0);
        QVERIFY(Child<QRadioButton>(&form(), "OptionRot", 0)->isChecked());
        QVERIFY(form().Editor().ViewShown());
        QVERIFY(env->host->pages > 0);
    }

    // The top-left corner is dragged 30 pixels beyond the picture's top-left corner and must stop
    // on it, while the opposite corner stays within a pixel.
    void cornerDraggedPastThePictureStopsAtItsEdge() {
        record().SourceFile[0] = env->files.portrait;
        record().ViewWindow[0] = {0.2f, 0.2f, 0.8f, 0.8f};
        env->Open(0);
        const ImageArea area = form().Editor().Area();
        QVERIFY(area.ImgLeft > 40); // the portrait picture leaves side margins
        const QRectF before = form().Editor().Shape1();
        const double right = before.left() + before.width();
        const double bottom = before.top() + before.height();
        const int pagesBefore = env->host->pages;

        Drag(PictureView(), before.topLeft(), {area.ImgLeft - 30, area.ImgTop - 30});
        const QRectF after = form().Editor().Shape1();
        QCOMPARE(after.left(), area.ImgLeft);
        QCOMPARE(after.top(), area.ImgTop);
        QVERIFY(std::fabs(after.left() + after.width() - right) < 1.0);
        QVERIFY(std::fabs(after.top() + after.height() - bottom) < 1.0);
        // Dragging the top edge up to the picture's top sets Y2 to 1 while Y1 stays near 0.2, so
        // stored y grows upward on screen.
        QCOMPARE(record().ViewWindow[0].X1, 0.0f);
        QCOMPARE(record().ViewWindow[0].Y2, 1.0f);
        QVERIFY(std::fabs(record().ViewWindow[0].X2 - 0.8f) < 0.01);
        QVERIFY(std::fabs(record().ViewWindow[0].Y1 - 0.2f) < 0.01);
        // One page for the whole drag, made on release.
        QCOMPARE(env->host->pages, pagesBefore + 1);
        // The outline widget shows the rectangle.
        auto* shape = Child<QWidget>(&form(), "Shape1");
        // The widget's integer geometry may differ from the float rectangle by truncation, hence
        // the 1-pixel allowance.
        QVERIFY(std::abs(shape->geometry().left() - int(after.left())) <= 1);
    }

    void dragRepaintsTheRectangleWithoutComposing() {
        record().SourceFile[0] = env->files.portrait;
        env->Open(0);
        const QRectF start = form().Editor().Shape1();
        // One pixel inside the bottom-right corner, so the press selects that corner.
        const QPoint corner = CornerPoint(start, BottomRight).toPoint() - QPoint(1, 1);
        const int pages = env->host->pages;
        QTest::mousePress(PictureView(), Qt::LeftButton, {}, corner);
        QTest::mouseMove(PictureView(), corner - QPoint(40, 30));
        QTest::mouseMove(PictureView(), corner - QPoint(60, 50));
        // Moves during the drag do not draw a page.
        QCOMPARE(env->host->pages, pages);
        auto* shape = Child<QWidget>(&form(), "Shape1");
        // QRect::right() is left + width - 1, so 2 pixels are allowed against the pointer's x.
        QVERIFY(std::abs(shape->geometry().right() - (corner.x() - 60)) <= 2);
        QTest::mouseRelease(PictureView(), Qt::LeftButton, {}, corner - QPoint(60, 50));
        QCOMPARE(env->host->pages, pages + 1);
    }

    // Dragging the left edge to within 10 pixels of the right edge must be rejected. Dragging it
    // to 25 pixels is accepted, with the height shrinking independently.
    void theRectangleKeepsItsTwentyPixelMinimum() {
        record().SourceFile[0] = env->files.portrait;
        env->Open(0);
        const QRectF before = form().Editor().Shape1();
        const QPointF right = CornerPoint(before, TopRight);
        // The left edge dragged to 10 pixels from the right one: ignored.
        Drag(PictureView(), before.topLeft(), {right.x() - 10, before.top() + 50}, false);
        const QRectF after = form().Editor().Shape1();
        QCOMPARE(after.left(), before.left());
        QCOMPARE(after.width(), before.width());
        QVERIFY2(Near(record().ViewWindow[0], {0, 0, 1, 1}, 1e-5),
                 qPrintable(Show(record().ViewWindow[0])));
        // 25 pixels is allowed, and the aspect ratio is free.
        Drag(PictureView(), before.topLeft(), {right.x() - 25, before.top() + 50}, false);
        const QRectF narrow = form().Editor().Shape1();
        QVERIFY(std::fabs(narrow.width() - 25) < 1.01);
        QVERIFY(std::fabs(narrow.height() - (before.height() - 50)) < 1.01);
    }

    // Each Ctrl+Left takes 10 pixels off the width with the left edge fixed, 30 in all. Shift+Down
    // moves the top edge 1 pixel.
    void arrowKeysDragACornerAndStoreOnce() {
        record().SourceFile[0] = env->files.portrait;
        env->Open(0);
        const QRectF before = form().Editor().Shape1();
        const int pages = env->host->pages;
        PictureView()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(PictureView(), Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(PictureView(), Qt::Key_Down, Qt::ShiftModifier);
        const QRectF after = form().Editor().Shape1();
        QCOMPARE(after.width(), before.width() - 30);
        QCOMPARE(after.top(), before.top() + 1);
        QCOMPARE(after.left(), before.left());
        // Key moves draw nothing at once. A single page follows later, after the timer.
        QCOMPARE(env->host->pages, pages);
        QTRY_COMPARE(env->host->pages, pages + 1);
        QVERIFY(record().ViewWindow[0].X2 < 0.9f);
        QVERIFY(record().ViewWindow[0].Y2 < 1.0f);
    }

    // The press is at the rectangle's centre, too far from every corner to grab one.
    void aPressFarFromEveryCornerStartsNoDrag() {
        record().SourceFile[0] = env->files.portrait;
        record().ViewWindow[0] = {0.2f, 0.2f, 0.8f, 0.8f};
        env->Open(0);
        const QRectF before = form().Editor().Shape1();
        Drag(PictureView(), before.center(), before.center() + QPointF(50, 50));
        QCOMPARE(form().Editor().Shape1(), before);
        QVERIFY2(Near(record().ViewWindow[0], {0.2f, 0.2f, 0.8f, 0.8f}, 1e-3),
                 qPrintable(Show(record().ViewWindow[0])));
    }

    // Return pressed on a slider must not trigger "No Mask", even though that button had focus
    // just before. The mask stays and the window stays open.
    void enterPressesNoButton() {
        record().MaskFile[0] = env->files.mask;
        env->Open(0);
        auto* noMask = Child<QPushButton>(&form(), "Command8");
        noMask->setFocus();
        auto* slider = Child<QSlider>(&form(), "Slider1");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Return);
        QCOMPARE(record().MaskFile[0], env->files.mask);
        QVERIFY(form().isVisible());
    }

    void theRectangleLiesOnTheDrawnPicture() {
        // A wide picture leaves an odd number of white rows, one more below than above.
        record().SourceFile[0] = env->files.Write("wide.bmp", PictureFiles::Gradient(600, 200));
        env->Open(0);
        const ImageArea& area = form().Editor().Area();
        // The outline is hidden so its line does not cover the pixels being read.
        Child<QWidget>(&form(), "Shape1")->hide(); // only the picture
        const QImage shown = Child<SurfaceView>(&form(), "PictureView")->grab().toImage();
        const int x = int(area.ImgLeft) + 5;
        const auto white = [&](int y) { return shown.pixelColor(x, y) == QColor(Qt::white); };
        // The row just above ImgTop and the row at ImgBottom must be white. The first and last
        // picture rows must not be.
        QVERIFY(white(int(area.ImgTop) - 1));
        QVERIFY(!white(int(area.ImgTop)));
        QVERIFY(!white(int(area.ImgBottom) - 1));
        QVERIFY(white(int(area.ImgBottom)));
        QCOMPARE(form().Editor().Shape1().top(), area.ImgTop);
    }

    void selectFullSizeShowsTheWholePicture() {
        record().SourceFile[0] = env->files.landscape;
        record().ViewWindow[0] = {0.3f, 0.3f, 0.6f, 0.7f};
        env->Open(0);
        // "Select Full Size" sets the window to the whole picture.
        Click(Child<QPushButton>(&form(), "Command1"));
        QVERIFY(Near(record().ViewWindow[0], {0, 0, 1, 1}, 1e-5));
    }

    void shadowBoxesExcludeEachOther() {
        record().SourceFile[0] = env->files.landscape;
        record().MaskFile[0] = env->files.mask;
        env->Open(0);
        auto* light = Child<QCheckBox>(&form(), "Check1", 0);
        auto* hard = Child<QCheckBox>(&form(), "Check1", 1);
        Click(light);
        QVERIFY(light->isChecked());
        QVERIFY(record().Effects[0].DropShadowLight);
        const int pages = env->host->pages;
        // Choosing hard clears light, in both the check boxes and the record, with one page drawn.
        Click(hard);
        QVERIFY(hard->isChecked());
        QVERIFY(!light->isChecked());
        QVERIFY(!record().Effects[0].DropShadowLight);
        QVERIFY(record().Effects[0].DropShadowHard);
        QCOMPARE(env->host->pages, pages + 1);
        // Clicking the checked box again leaves neither shadow set.
        Click(hard);
        QVERIFY(!record().Effects[0].DropShadowHard);
        QVERIFY(!record().Effects[0].DropShadowLight);
    }

    void shadowOfTheNextMonthIsShownAndKept() {
        record().Effects[0].DropShadowLight = true;
        record().Effects[1].DropShadowHard = true;
        env->Open(0);
        QVERIFY(Child<QCheckBox>(&form(), "Check1", 0)->isChecked());
        // Opening another month loads its own shadow state, and the first month's setting is left
        // untouched.
        env->Open(1);
        QVERIFY(!Child<QCheckBox>(&form(), "Check1", 0)->isChecked());
        QVERIFY(Child<QCheckBox>(&form(), "Check1", 1)->isChecked());
        QVERIFY(record().Effects[1].DropShadowHard);
        QVERIFY(!record().Effects[1].DropShadowLight);
        QVERIFY(record().Effects[0].DropShadowLight);
    }

    void checkBoxesStoreTheirSettings() {
        env->Open(0);
        Click(Child<QCheckBox>(&form(), "DoColourOutline"));
        QVERIFY(record().Settings[0].DoColourOutline);
        Click(Child<QCheckBox>(&form(), "Check2"));
        QVERIFY(record().Effects[0].DoScaleFrame);
    }

    void coloursComeFromSwatchesDialogAndPreview() {
        record().SourceFile[0] = env->files.landscape;
        env->Open(0);
        // Swatch 2 holds (255, 128, 0), stored with red in the lowest byte.
        Click(Child<QWidget>(&form(), "ColourPickerPicture", 2));
        QCOMPARE(record().Settings[0].OutlineColour, 0x0080FF); // (255, 128, 0)
        QCOMPARE(Child<QWidget>(&form(), "ColourPicture")->property("colour").toInt(), 0x0080FF);

        // Cancelled dialog: nothing changes.
        const int pages = env->host->pages;
        // No answer is queued, so the dialog is cancelled. The request still records the current
        // colour as its starting value.
        Click(Child<QPushButton>(&form(), "Command3"));
        QCOMPARE(env->dialogs->colourRequests.size(), size_t(1));
        QCOMPARE(env->dialogs->colourRequests[0], QColor(255, 128, 0));
        QCOMPARE(record().Settings[0].OutlineColour, 0x0080FF);
        QCOMPARE(env->host->pages, pages);

        env->dialogs->colourAnswers.push_back(QColor(10, 20, 30));
        Click(Child<QPushButton>(&form(), "Command3"));
        // (10, 20, 30) is stored as 0x1E140A: 30 blue in the high byte, 10 red in the low byte.
        QCOMPARE(record().Settings[0].OutlineColour, 0x1E140A);

        // A point of the preview: the white margin of the page at its bottom-left corner.
        QWidget* viewPic = Child<QWidget>(&form(), "ViewPic");
        Click(viewPic, Qt::LeftButton, {viewPic->width() / 2, 3});
        // value() throws if the preview has no colour at that point.
        const QRgb shown = env->form->Editor().PreviewColourAt({viewPic->width() / 2, 3}).value();
        QCOMPARE(record().Settings[0].OutlineColour, int32_t(shown));
    }

    void slidersStoreOnReleaseAndMergeKeyBursts() {
        record().SourceFile[0] = env->files.landscape;
        env->Open(0);
        auto* size = Child<QSlider>(&form(), "Slider1");
        size->setFocus();
        const int pages = env->host->pages;
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(size, Qt::Key_Right);
        QCOMPARE(record().Settings[0].OutlineBrushSize, 6.0f);
        QCOMPARE(env->host->pages, pages); // not yet: the burst is merged
        QTRY_COMPARE(env->host->pages, pages + 1);
        // Waiting 300 ms, twice the timer interval, checks that no second page follows.
        QTest::qWait(300);
        QCOMPARE(env->host->pages, pages + 1);

        // Dragging with the mouse stores on release.
        auto* brightness = Child<QSlider>(&form(), "Slider3");
        const QPoint handle = HandleCentre(brightness);
        QTest::mousePress(brightness, Qt::LeftButton, {}, handle);
        QTest::mouseMove(brightness, handle + QPoint(30, 0));
        QTest::mouseMove(brightness, handle + QPoint(60, 0));
        const int moved = brightness->value();
        // The handle moves during the drag, but the record keeps 125 until the release.
        QVERIFY(moved > 125);
        QCOMPARE(record().Settings[0].BackArtBrightness, 125);
        QTest::mouseRelease(brightness, Qt::LeftButton, {}, handle + QPoint(60, 0));
        QCOMPARE(record().Settings[0].BackArtBrightness, moved);
        // Two pages in all: one for the key burst and one for the mouse release.
        QCOMPARE(env->host->pages, pages + 2);
    }

    void overZoomRedrawsTheSourceViewAndUpdatesTheHint() {
        record().SourceFile[0] = env->files.big;
        env->Open(0);
        auto* hint = Child<QLabel>(&form(), "PrintResolution");
        const QString before = hint->text();
        // The 2400 x 1800 picture must give a dpi text that is not marked low.
        QVERIFY2(before.contains(QStringLiteral("dpi")) && !before.contains(QStringLiteral("low")),
                 qPrintable(before));
        auto* zoom = Child<QSlider>(&form(), "Slider4");
        zoom->setFocus();
        // PageUp moves Slider4 by one page step, which must store an OverZoom of 10.
        QTest::keyClick(zoom, Qt::Key_PageUp);
        QCOMPARE(record().Settings[0].OverZoom, 10.0f);
        QTRY_VERIFY(hint->text() != before);
    }

    void aSmallPictureIsMarkedLowForPrint() {
        record().SourceFile[0] = env->files.landscape;
        env->Open(0);
        auto* hint = Child<QLabel>(&form(), "PrintResolution");
        // 400 x 300 pixels on the page falls below the low limit, and the label turns red.
        QVERIFY2(hint->text().contains(QStringLiteral("low for print")), qPrintable(hint->text()));
        QVERIFY(hint->styleSheet().contains(QStringLiteral("red")));
    }

    void noMaskAndNoBackgroundEmptyTheFiles() {
        record().SourceFile[0] = env->files.landscape;
        record().MaskFile[0] = env->files.mask;
        record().BackArtFile[0] = env->files.art;
        env->Open(0);
        Click(Child<QPushButton>(&form(), "Command8"));
        QVERIFY(record().MaskFile[0].isEmpty());
        Click(Child<QPushButton>(&form(), "Command9"));
        QVERIFY(record().BackArtFile[0].isEmpty());
    }

    void thePictureButtonLoadsAFileThroughTheHost() {
        env->Open(0);
        env->dialogs->openAnswers.push_back(env->files.portrait);
        // The button goes through the host's SelectLoadFrontArt, which takes the queued dialog
        // answer.
        Click(Child<QPushButton>(&form(), "Command2"));
        QCOMPARE(record().SourceFile[0], env->files.portrait);
        QCOMPARE(Child<QLineEdit>(&form(), "FileNameTextBox")->text(), env->files.portrait);
        // The portrait picture leaves side margins in the source view, showing the new file is
        // drawn.
        QVERIFY(form().Editor().Area().ImgLeft > 40);
    }

    void aBadPictureResetsRotationAndTheWindowFollows() {
        // The file does not exist. Opening the month must reset rotation and window and show a
        // message naming the file.
        record().SourceFile[0] = env->files.dir.filePath(QStringLiteral("gone.jpg"));
        record().Rotation[0] = 2;
        record().ViewWindow[0] = {0.2f, 0.2f, 0.4f, 0.4f};
        env->Open(0);
        QCOMPARE(record().Rotation[0], 0);
        QVERIFY(Child<QRadioButton>(&form(), "OptionRot", 0)->isChecked());
        QCOMPARE(Child<QComboBox>(&form(), "RotCombo")->currentIndex(), 0);
        QVERIFY(Near(record().ViewWindow[0], {0, 0, 1, 1}, 1e-5));
        bool told = false;
        for (const auto& m : env->dialogs->messages)
            told = told || m.text.contains(QStringLiteral("gone.jpg"));
        QVERIFY(told);
    }

    void drawingElsewhereThatResetsTheMonthIsFollowed() {
        // The listener passes each session record change to the form, as the main window would.
        env->session->SetRecordListener(
            [this](const layout::RecordChanges& changes) { form().FollowRecord(changes); });
        record().SourceFile[0] = env->files.landscape;
        record().Rotation[0] = 2;
        record().ViewWindow[0] = {0.2f, 0.2f, 0.6f, 0.6f};
        env->Open(0);
        QVERIFY(Child<QRadioButton>(&form(), "OptionRot", 2)->isChecked());
        // The main window draws the month again after its picture went away.
        QVERIFY(QFile::remove(env->files.landscape));
        // A zero date makes the next drawing read the file again and find it missing.
        record().SourceFileDate[0] = 0;
        env->session->Preview();
        // The form must follow the month's reset: rotation 0 and the rectangle covering the whole
        // drawn picture.
        QCOMPARE(record().Rotation[0], 0);
        QVERIFY(Child<QRadioButton>(&form(), "OptionRot", 0)->isChecked());
        QCOMPARE(Child<QComboBox>(&form(), "RotCombo")->currentIndex(), 0);
        const QRectF shape = form().Editor().Shape1();
        const ImageArea& area = form().Editor().Area();
        QCOMPARE(shape.left(), area.ImgLeft);
        QCOMPARE(shape.width(), area.ImgWidth());
    }

    void aMessageDuringADragWaitsForTheDragToEnd() {
        record().SourceFile[0] = env->files.portrait;
        env->Open(0);
        // The picture goes bad behind the editor's back; the next page reports it.
        const QString gone = env->files.dir.filePath(QStringLiteral("moved.bmp"));
        QVERIFY(QFile::rename(env->files.portrait, gone));
        // Records whether the host was drawing each time a message box opens, and cancels every
        // other dialog.
        struct Watch final : platform::Dialogs {
            FakeHost* host;
            std::vector<bool> drawingWhenShown;
            platform::MsgAnswer MsgBox(const QString&, platform::MsgButtons, platform::MsgIcon,
                                       const QString&) override {
                drawingWhenShown.push_back(host->drawing);
                return platform::MsgAnswer::Ok;
            }
            std::optional<QString> OpenFile(const platform::FileDialogRequest&) override {
                return {};
            }
            std::optional<QString> SaveFile(const platform::FileDialogRequest&) override {
                return {};
            }
            std::optional<QColor> PickColour(const QColor&) override { return {}; }
            bool ShowPrinter(QPrinter*) override { return false; }
        };
        auto watch = std::make_unique<Watch>();
        Watch* w = watch.get();
        w->host = env->host.get();
        // SetDialogs returns the service it replaces, which is put back after the drag.
        auto previous = platform::SetDialogs(std::move(watch));
        // The renamed file is read again on the page drawn when the drag is released, which raises
        // the message.
        record().SourceFileDate[0] = 0; // the next page reads the file again
        const QRectF start = form().Editor().Shape1();
        Drag(PictureView(), start.topLeft(), start.topLeft() + QPointF(30, 30));
        // Holding the returned Watch keeps w valid for the checks below.
        const std::unique_ptr<platform::Dialogs> mine = platform::SetDialogs(std::move(previous));
        QVERIFY(!w->drawingWhenShown.empty());
        for (bool drawing : w->drawingWhenShown)
            QVERIFY(!drawing);
    }

    void closingHidesAndEndsTheModalShow() {
        env->Open(0);
        form().hide();
        // ShowModal blocks until the form closes, so a timer started beforehand closes it after 50
        // ms.
        QTimer::singleShot(50, &form(), [this] { form().close(); });
        form().ShowModal();
        QVERIFY(!form().isVisible());
        // Still usable afterwards.
        env->Open(1);
        QCOMPARE(form().windowTitle(), QStringLiteral("Calendar Page Properties for February"));
    }

    void timerMovesTheOutlineAndShowsTheCrossNearACorner() {
        record().SourceFile[0] = env->files.portrait;
        env->Open(0);
        auto* shape = form().findChild<ViewShape*>(QStringLiteral("Shape1"));
        // The timer switches the outline's dash style, so a change is awaited rather than a value.
        const bool style = shape->DashDot();
        QTRY_VERIFY(shape->DashDot() != style);
        const QPoint corner = CornerPoint(form().Editor().Shape1(), TopLeft).toPoint();
        QCursor::setPos(PictureView()->mapToGlobal(corner + QPoint(2, 2)));
        // Some platforms cannot move the pointer. The cursor checks only mean something where it
        // really moved.
        if (QCursor::pos() != PictureView()->mapToGlobal(corner + QPoint(2, 2)))
            QSKIP("this platform cannot place the pointer");
        // Two pixels from a corner gives the cross cursor. The rectangle's centre gives the arrow.
        QTRY_COMPARE(PictureView()->cursor().shape(), Qt::CrossCursor);
        QCursor::setPos(PictureView()->mapToGlobal(form().Editor().Shape1().center().toPoint()));
        QTRY_COMPARE(PictureView()->cursor().shape(), Qt::ArrowCursor);
    }

    // ---- The pickers ----

    void notUsedTilesDoNothing() {
        // The art folder is empty, so every slot of both pickers loads as "Not Used".
        form().LoadMasks();
        form().LoadBackArts();
        env->Open(0);
        for (const char* name : {"PictureBackArtLabel", "PictureMaskLabel"})
            for (int slot = 1; slot <= 16; ++slot)
                QCOMPARE(Child<QLabel>(&form(), name, slot)->text(), QStringLiteral("Not Used"));
        const int pages = env->host->pages;
        const bool modified = env->host->Modified();
        // Clicking empty slots draws nothing, sets no file, changes the modified flag, and shows
        // no message.
        Click(Child<QWidget>(&form(), "PictureBackArt", 3));
        Click(Child<QWidget>(&form(), "PictureMask", 1));
        QCOMPARE(env->host->pages, pages);
        QVERIFY(record().BackArtFile[0].isEmpty());
        QVERIFY(record().MaskFile[0].isEmpty());
        QCOMPARE(env->host->Modified(), modified);
        QVERIFY(env->dialogs->messages.empty());
    }

    void rightClickLoadsASlotAndLeftClickChoosesIt() {
        form().LoadMasks();
        form().LoadBackArts();
        record().SourceFile[0] = env->files.landscape;
        env->Open(0);
        env->dialogs->openAnswers.push_back(env->files.art);
        // A right click loads the slot from the queued file, and its caption becomes the display
        // name "clouds".
        Click(Child<QWidget>(&form(), "PictureBackArt", 2), Qt::RightButton);
        QCOMPARE(Child<QLabel>(&form(), "PictureBackArtLabel", 2)->text(),
                 QStringLiteral("clouds"));
        QCOMPARE(env->dialogs->openRequests.back().title, QStringLiteral("Select Mask to Load"));
        // The second tile found is slot 2 here. Its thumbnail must be filled.
        auto* tile = form().findChildren<ArtTile*>(QStringLiteral("PictureBackArt"))[1];
        QVERIFY(!tile->Thumb().isNull());
        QVERIFY(record().BackArtFile[0].isEmpty()); // loading a slot does not choose it
        const int pages = env->host->pages;
        // A left click on the loaded slot sets the month's background art and draws one page.
        Click(Child<QWidget>(&form(), "PictureBackArt", 2));
        QCOMPARE(record().BackArtFile[0], env->files.art);
        QCOMPARE(env->host->pages, pages + 1);

        env->dialogs->openAnswers.push_back(env->files.mask);
        Click(Child<QWidget>(&form(), "PictureMask", 1), Qt::RightButton);
        Click(Child<QWidget>(&form(), "PictureMask", 1));
        QCOMPARE(record().MaskFile[0], env->files.mask);

        // A cancelled dialog changes nothing.
        Click(Child<QWidget>(&form(), "PictureMask", 5), Qt::RightButton);
        QCOMPARE(Child<QLabel>(&form(), "PictureMaskLabel", 5)->text(), QStringLiteral("Not Used"));
    }

    void everySlotCanBeScrolledIntoView() {
        form().LoadBackArts();
        for (const char* picker : {"VScrollBackArtPics", "VScrollMaskPics"}) {
            auto* scroll = Child<QScrollBar>(&form(), picker);
            const char* tileName =
                QByteArray(picker) == "VScrollBackArtPics" ? "PictureBackArt" : "PictureMask";
            QWidget* container = Child<QWidget>(&form(), tileName, 1)->parentWidget();
            // 17 entries so slot numbers 1 to 16 index directly. Entry 0 stays unused.
            std::vector<bool> seen(17, false);
            scroll->setFocus();
            QTest::keyClick(scroll, Qt::Key_Home);
            // Twenty Down steps, each noting which tiles lie fully inside the visible column.
            for (int step = 0; step < 20; ++step) {
                for (int slot = 1; slot <= 16; ++slot) {
                    QWidget* tile = Child<QWidget>(&form(), tileName, slot);
                    if (container->rect().contains(tile->geometry())) seen[size_t(slot)] = true;
                }
                QTest::keyClick(scroll, Qt::Key_Down);
            }
            for (int slot = 1; slot <= 16; ++slot)
                QVERIFY2(seen[size_t(slot)], qPrintable(QStringLiteral("%1 slot %2 never shown")
                                                            .arg(QLatin1String(picker))
                                                            .arg(slot)));
            // At the end the last four fill the view.
            QVERIFY(container->rect().contains(Child<QWidget>(&form(), tileName, 16)->geometry()));
            QVERIFY(container->rect().contains(Child<QWidget>(&form(), tileName, 13)->geometry()));
            // The wheel over a tile scrolls the column too.
            QTest::keyClick(scroll, Qt::Key_Home);
            QWidget* tile = Child<QWidget>(&form(), tileName, 2);
            const QPointF at = tile->rect().center();
            // A delta of -120 is one wheel notch towards the user, which scrolls the column down.
            QWheelEvent wheel(at, tile->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(tile, &wheel);
            QVERIFY(scroll->value() > 0);
        }
    }
};

} // namespace vellora::properties::testing

// QTEST_MAIN creates the application and runs the private slots. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(vellora::properties::testing::PropertiesFormTest)
#include "PropertiesFormTest.moc"
