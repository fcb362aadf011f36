/*
 * A separate window that shows one page in a PicControl and turns zoom actions into PicControl
 * zoom calls. The Zoom Out, Zoom In and Actual Size actions, plus Ctrl+wheel steps sent up by the
 * viewer, all pass through StepZoom or SetZoom, which clamp to MinViewZoom..MaxViewZoom before
 * calling ZoomAt. The viewer reports every zoom change back through ZoomChanged to ShowZoom, which
 * updates the label and enables or disables the actions at the limits. ShowPage resets the zoom to
 * 100, copies the page in and presents the window, sizing it only on first showing; closing drops
 * the page.
 */
#include "app/viewer/MainViewForm.h"

#include "app/viewer/PicControl.h"
#include "app/viewer/ZoomSteps.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"

#include <QAction>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace vellora::viewer {

MainViewForm::MainViewForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window), viewer_(new PicControl(this)), zoomLabel_(new QLabel),
      sizeLabel_(new QLabel) {
    setObjectName(QStringLiteral("MainViewForm"));
    setWindowTitle(QStringLiteral("Full Size View"));
    viewer_->setObjectName(QStringLiteral("PicControl1"));
    setCentralWidget(viewer_);

    zoomOutAction_ = new QAction(QStringLiteral("Zoom &Out"), this);
    zoomOutAction_->setObjectName(QStringLiteral("ZoomOut"));
    // The Minus key and the platform's standard zoom-out sequence both trigger the action.
    zoomOutAction_->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
    zoomOutAction_->setToolTip(QStringLiteral("Zoom out (-, Ctrl + wheel down)"));
    connect(zoomOutAction_, &QAction::triggered, this, &MainViewForm::ZoomOut);

    zoomInAction_ = new QAction(QStringLiteral("Zoom &In"), this);
    zoomInAction_->setObjectName(QStringLiteral("ZoomIn"));
    // Key_Equal is accepted beside Key_Plus so the key that carries + also works without Shift.
    zoomInAction_->setShortcuts(
        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn});
    zoomInAction_->setToolTip(QStringLiteral("Zoom in (+, Ctrl + wheel up)"));
    connect(zoomInAction_, &QAction::triggered, this, &MainViewForm::ZoomIn);

    actualSizeAction_ = new QAction(QStringLiteral("&Actual Size"), this);
    actualSizeAction_->setObjectName(QStringLiteral("ActualSize"));
    actualSizeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actualSizeAction_->setToolTip(QStringLiteral("Show the page at 100 % (Ctrl+0)"));
    connect(actualSizeAction_, &QAction::triggered, this, &MainViewForm::ActualSize);

    auto* closeAction = new QAction(QStringLiteral("&Close"), this);
    closeAction->setObjectName(QStringLiteral("CloseView"));
    closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    // Escape and the platform Close key go through close(), so closeEvent below still releases the
    // page.
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    auto* tools = addToolBar(QStringLiteral("Zoom"));
    tools->setObjectName(QStringLiteral("ZoomBar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(zoomOutAction_);
    tools->addAction(zoomInAction_);
    tools->addAction(actualSizeAction_);
    tools->addSeparator();
    tools->addAction(closeAction);

    zoomLabel_->setObjectName(QStringLiteral("ZoomLabel"));
    sizeLabel_->setObjectName(QStringLiteral("PageSizeLabel"));
    statusBar()->showMessage(
        QStringLiteral("Ctrl + wheel, + or - zoom; Ctrl+0 shows 100 %; drag to move the page"));
    statusBar()->addPermanentWidget(sizeLabel_);
    statusBar()->addPermanentWidget(zoomLabel_);

    // Ctrl+wheel steps are anchored at the pointer, unlike the toolbar actions, which anchor at
    // the view centre.
    connect(viewer_, &PicControl::ZoomRequested, this,
            [this](int steps, QPointF anchor) { StepZoom(steps, anchor); });
    connect(viewer_, &PicControl::ZoomChanged, this, &MainViewForm::ShowZoom);

    // ZoomChanged is already connected, so the zoom that InitializePictureGrid emits reaches
    // ShowZoom; the call after it sets the label and actions in any case.
    viewer_->InitializePictureGrid();
    ShowZoom(viewer_->Zoom());
}

double MainViewForm::Zoom() const {
    return viewer_->Zoom();
}

void MainViewForm::ShowPage(const platform::PictureBox& pictureFullSize) {
    ShowPage(pictureFullSize.Image());
}

void MainViewForm::ShowPage(const QImage& page) {
    {
        // The wait cursor lives only for this block, so it covers resetting the zoom and copying
        // the page, and ends before the window shows.
        platform::WaitCursor wait;
        // SetPicZoom anchors at (0, 0), and ShowPicture then resets the scroll to the top-left
        // corner.
        viewer_->SetPicZoom(100);
        viewer_->ShowPicture(page);
    }
    // A null page clears the label; a page of 1200 by 800 reads "1200 × 800 pixels".
    sizeLabel_->setText(
        page.isNull() ? QString()
                      : QStringLiteral("%1 \u00D7 %2 pixels").arg(page.width()).arg(page.height()));
    Present();
}

void MainViewForm::Present() {
    // sized_ limits sizing to the first Present; later showings keep whatever size the window has.
    if (!sized_) {
        // Large enough for the page at 100 % where the screen allows.
        sized_ = true;
        // The extra 40 and 120 pixels leave room around the page for the rest of the window.
        QSize want(viewer_->ShownImage().Width() + 40, viewer_->ShownImage().Height() + 120);
        if (const QScreen* s = screen()) {
            // On a 1920 × 1080 available area the room is 1728 × 972, so a 2480-pixel-wide page is
            // cut down to fit; a 200 × 100 page asks for 240 × 220 and is raised to the 480 × 360
            // minimum.
            const QSize room = s->availableGeometry().size() * 9 / 10;
            want = want.boundedTo(room);
        }
        resize(want.expandedTo(QSize(480, 360)));
    }
    show();
    raise();
    activateWindow();
    // Focus goes to the viewer so the arrow and page keys scroll the page at once.
    viewer_->setFocus();
}

void MainViewForm::ZoomIn() {
    StepZoom(1, ViewCentre());
}

void MainViewForm::ZoomOut() {
    StepZoom(-1, ViewCentre());
}

void MainViewForm::ActualSize() {
    // Anchored at the view centre, so the middle of the visible area stays in place.
    SetZoom(100, ViewCentre());
}

void MainViewForm::StepZoom(int steps, QPointF anchor) {
    // ZoomStep gives the new zoom from the current one and the step count; SetZoom then clamps it.
    SetZoom(ZoomStep(viewer_->Zoom(), steps), anchor);
}

void MainViewForm::SetZoom(double zoom, QPointF anchor) {
    // These are the form's limits; ZoomAt pins to PicControl's own MinZoom..MaxZoom afterwards.
    // When the clamped zoom equals the current one, nothing is redrawn and no ZoomChanged is sent.
    zoom = std::clamp(zoom, MinViewZoom, MaxViewZoom);
    if (zoom == viewer_->Zoom()) return;
    viewer_->ZoomAt(zoom, anchor);
}

QPointF MainViewForm::ViewCentre() const {
    // The centre of the cell grid, not of the whole control, so the scroll bars do not shift the
    // anchor.
    return QRectF(viewer_->GridRect()).center();
}

void MainViewForm::ShowZoom(double zoom) {
    // Rounded to whole percent: 133.33 shows as "133 %".
    zoomLabel_->setText(QStringLiteral("%1 %").arg(std::lround(zoom)));
    zoomInAction_->setEnabled(zoom < MaxViewZoom);
    zoomOutAction_->setEnabled(zoom > MinViewZoom);
}

void MainViewForm::closeEvent(QCloseEvent* event) {
    // A page at print quality is large: the next ShowPage brings a fresh one anyway.
    viewer_->ShowPicture(QImage());
    // Cleared with the page so the label never describes a page the window no longer holds.
    sizeLabel_->clear();
    QMainWindow::closeEvent(event);
}

} // namespace vellora::viewer
