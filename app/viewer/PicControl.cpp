/*
 * A scrolled, zoomable view of shownImage_ drawn through a grid of PicCell children, each with a
 * picture box of its own. Anything that changes shownImage_ marks the touched cells in cellFlags_;
 * PaintDirtyCells scales each flagged cell's source rectangle into bufferImage_ at the cell's
 * place, copies that into the cell's box, fills any part past the image and asks the cell to
 * repaint. geometry_ holds zoom, scroll and cell sizes and maps control pixels to image twips;
 * SyncScrollBars keeps the bars and geometry_ in step, and ScrollBarMoved carries bar moves back.
 * The brush cursor is a stamp that writes into the image library's one undo slot, undone before
 * the next stamp. Nearly every path does nothing until InitializePictureGrid has set initialised_.
 */
#include "app/viewer/PicControl.h"

#include "app/viewer/PicCell.h"
#include "platform/Dialogs.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vellora::viewer {
namespace {

// Columns and rows of the grid, so 64 cells.
constexpr int GridSize = 8;
// How often TimerTick checks whether the pointer has left the grid.
constexpr int TimerInterval = 50; // ms
constexpr int TestRefreshes = 20;
// A brush stroke stamps about every quarter of the brush's size along the pointer's path.
constexpr double StampsPerBrush = 4;
// Caps the stamps of one pointer move: a long jump with a small brush gets stamps spaced wider
// than usual rather than an unbounded loop.
constexpr int MaxStampsPerMove = 4096;

} // namespace

// Rows and columns are set here already, so Columns() and Rows() read 8 before initialisation.
PicControl::PicControl(QWidget* parent)
    : QWidget(parent), vScroll_(new QScrollBar(Qt::Vertical, this)),
      hScroll_(new QScrollBar(Qt::Horizontal, this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("PicControl"));
    vScroll_->setObjectName(QStringLiteral("VScroll1"));
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(TimerInterval);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking makes moves without a button reach mouseMoveEvent, which the brush cursor
    // needs to follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {vScroll_, hScroll_}) {
        bar->setRange(0, 0);
        bar->setEnabled(false);
        // The bars take no focus so arrow and page keys reach keyPressEvent.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, &PicControl::ScrollBarMoved);
    }
    connect(timer_, &QTimer::timeout, this, &PicControl::TimerTick);
    geometry_.Columns = GridSize;
    geometry_.Rows = GridSize;
    UpdatePointer();
}

PicControl::~PicControl() {
    // The undo slot must not write into the image after it is gone.
    if (cursorShown_) image::cDIBSection::DIBDoUndo();
}

// ---- Public methods ----

void PicControl::SetPaintMethod(int32_t PaintMethod) {
    // Switching to method 1 keeps a cursor that is shown; any other method erases it. stroking_ is
    // reset so a stroke in progress does not continue under the new method.
    if (PaintMethod != 1) EraseBrushCursor();
    paintMethod_ = PaintMethod;
    paintFlag_ = PaintMethod == 1;
    stroking_ = false;
    UpdatePointer();
}

void PicControl::RefreshPictureGridTest() {
    if (!initialised_) return;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < TestRefreshes; ++i)
        RefreshPictureGrid();
    // Nanoseconds over 1e9 give seconds, shown with four decimals.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    platform::ui().MsgBox(QString::number(seconds, 'f', 4));
}

void PicControl::RefreshPictureGrid() {
    if (!initialised_) return;
    // When code has recreated ShownImage at another size since the last sync, the bar ranges are
    // rebuilt before painting.
    if (QSize(shownImage_.Width(), shownImage_.Height()) != syncedImageSize_) SyncScrollBars();
    std::fill(cellFlags_.begin(), cellFlags_.end(), 1);
    PaintDirtyCells();
}

void PicControl::ClsToColour(int32_t colour) {
    // Filling over the brush cursor would let its undo bring back old pixels later.
    UndoBrushCursor();
    shownImage_.DIBSetColour(colour);
    RefreshPictureGrid();
}

void PicControl::InitializePictureGrid() {
    // Set first, since LayoutGrid, SyncScrollBars and RefreshPictureGrid all return early without
    // it.
    initialised_ = true;
    // A control that no layout places fills its parent window.
    if (QWidget* parent = parentWidget(); parent && !parent->layout()) setGeometry(parent->rect());
    geometry_.Columns = GridSize;
    geometry_.Rows = GridSize;
    geometry_.TwipsPerPixelX = platform::TwipsPerPixelX();
    geometry_.TwipsPerPixelY = platform::TwipsPerPixelY();
    // The flags are sized before the cells exist, so Flag and MarkRectDirty index a full 64-entry
    // vector from here on.
    cellFlags_.assign(std::size_t(geometry_.Columns * geometry_.Rows), 0);

    // Until a picture comes, the control shows its own blank face.
    if (!shownImage_.DIBSectionBitsPtr()) {
        QImage own(size(), QImage::Format_RGB32);
        own.fill(palette().color(QPalette::Window));
        shownImage_.CreateFromPicture(own);
    }

    // Cells are created only once; a second call reuses them.
    if (cells_.empty()) {
        for (int k = 0; k < geometry_.Columns * geometry_.Rows; ++k)
            cells_.push_back(new PicCell(this));
    }
    LayoutGrid();
    for (PicCell* cell : cells_)
        cell->show();
    // LayoutGrid has already placed the cells, so the pattern takes the first cell box's current
    // size before being inverted.
    patternImage_.CreateFromPicture(cells_.front()->Box());
    patternImage_.DIBInvert();

    geometry_.ScrollX = 0;
    geometry_.ScrollY = 0;
    geometry_.Zoom = 100;
    SyncScrollBars();
    RefreshPictureGrid();
    // The timer runs from here on; TimerTick does nothing while no cursor shows.
    timer_->start();
    emit ZoomChanged(geometry_.Zoom);
}

void PicControl::SetPicZoom(double zoom) {
    ZoomAt(zoom, QPointF(0, 0));
}

void PicControl::ZoomAt(double zoom, QPointF anchor) {
    // The negated comparison also catches NaN, so zero, negative and non-finite values leave the
    // view untouched.
    if (!std::isfinite(zoom) || !(zoom > 0)) return;
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // The image point under the anchor is found with the old Step, then the scroll is chosen so
    // the same point lies under the anchor with the new Step. If Step goes from 2 to 1 with anchor
    // x 100 and ScrollX 0, imageX is 200 and the new ScrollX is 200 - 100 = 100.
    const double imageX = anchor.x() * geometry_.Step() + geometry_.ScrollX;
    const double imageY = anchor.y() * geometry_.Step() + geometry_.ScrollY;
    geometry_.Zoom = zoom;
    geometry_.ScrollX = imageX - anchor.x() * geometry_.Step();
    geometry_.ScrollY = imageY - anchor.y() * geometry_.Step();
    // SyncScrollBars may still pin the new scroll to the bar range or centre a picture that now
    // fits.
    SyncScrollBars();
    RefreshPictureGrid();
    emit ZoomChanged(zoom);
}

// ---- Pictures ----

void PicControl::ShowPicture(const platform::PictureBox& picture) {
    ShowPicture(picture.Image());
}

void PicControl::ShowPicture(const QImage& picture) {
    // The cursor is undone before the image is replaced, or a later undo would write old pixels
    // into the new picture.
    UndoBrushCursor();
    shownImage_.CreateFromPicture(picture);
    geometry_.ScrollX = 0;
    geometry_.ScrollY = 0;
    SyncScrollBars();
    RefreshPictureGrid();
}

void PicControl::ShowPicture(const image::cDIBSection& picture) {
    UndoBrushCursor();
    // Copies picture into shownImage_; the zoom is kept as in the other overloads.
    picture.Copy(shownImage_);
    geometry_.ScrollX = 0;
    geometry_.ScrollY = 0;
    SyncScrollBars();
    RefreshPictureGrid();
}

void PicControl::SetBrushImage(const image::cDIBSection* brush) {
    // Erased while brush_ still points at the old brush, because UndoBrushCursor marks the area by
    // the current brush's size.
    EraseBrushCursor();
    brush_ = brush;
}

bool PicControl::HasBrush() const {
    // A brush needs pixels and a positive size in both directions to paint.
    return brush_ && brush_->DIBSectionBitsPtr() && brush_->Width() > 0 && brush_->Height() > 0;
}

PicCell* PicControl::Cell(int k) const {
    // Out of range gives null, as does any index before the cells exist.
    if (k < 0 || std::size_t(k) >= cells_.size()) return nullptr;
    return cells_[std::size_t(k)];
}

// ---- Marking and painting ----

QPointF PicControl::ControlToImage(QPointF controlPixels) const {
    return geometry_.ControlToImage(controlPixels);
}

void PicControl::MarkRectDirty(double x, double y, double halfWidth, double halfHeight) {
    if (!initialised_) return;
    const CellRange range = geometry_.CellsTouched(x, y, halfWidth, halfHeight);
    // Flag indexes without checks, so the range from CellsTouched must lie inside the grid.
    for (int row = range.FirstRow; row <= range.LastRow; ++row)
        for (int column = range.FirstColumn; column <= range.LastColumn; ++column)
            Flag(row, column) = 1;
}

void PicControl::PaintDirtyCells() {
    // painting_ turns a call made from inside processEvents below into an early return; its flags
    // stay set and are picked up after.
    if (!initialised_ || painting_) return;
    painting_ = true;
    const int cw = geometry_.CellWidth;
    const int ch = geometry_.CellHeight;
    // With zero-sized cells or no buffer, flags are still cleared so they do not pile up, but
    // nothing is drawn.
    const bool drawable = cw > 0 && ch > 0 && bufferImage_.DIBSectionBitsPtr();
    // The part of the control the image covers; empty without an image, so every cell then gets
    // the background.
    const QRect imageArea = shownImage_.DIBSectionBitsPtr()
                                ? geometry_.ImageArea(shownImage_.Width(), shownImage_.Height())
                                : QRect();
    for (int row = 0; row < geometry_.Rows; ++row) {
        for (int column = 0; column < geometry_.Columns; ++column) {
            unsigned char& flag = Flag(row, column);
            if (!flag) continue;
            flag = 0;
            if (!drawable) continue;
            const ImageRect source = geometry_.CellSource(row, column);
            // The cell's source rectangle of shownImage_ is scaled into the cell's place in the
            // buffer, then that same place is copied into the cell's box at (0, 0).
            bufferImage_.DIBScalePastePic(shownImage_, source.X, source.Y, source.Width,
                                          source.Height, column * cw, row * ch, cw, ch);
            PicCell& cell = *cells_[std::size_t(row * geometry_.Columns + column)];
            bufferImage_.PaintPicture(cell.Box().hDC(), 0, 0, cw, ch, column * cw, row * ch,
                                      image::SRCCOPY);
            const QRect place(column * cw, row * ch, cw, ch);
            // Only cells that the image does not fully cover need the background over their
            // uncovered part.
            if (!imageArea.contains(place)) PaintBeyondImage(cell, place, imageArea);
            // Refresh reaches the cell's update(), so the cell repaints from its box on its next
            // paint event.
            cell.Box().Refresh();
        }
    }
    // Let other events run: the cells show now, and the pointer stays responsive during a
    // burst of refreshes. They may mark cells again; those are painted right after.
    QPointer<PicControl> self(this);
    // Other events can delete the control while they run; the QPointer detects that and the method
    // returns without touching members.
    QCoreApplication::processEvents();
    if (!self) return;
    painting_ = false;
    // Cells marked while events ran are painted by one queued call; repaintQueued_ keeps a burst
    // of marks from queuing more than one.
    if (std::find(cellFlags_.begin(), cellFlags_.end(), 1) != cellFlags_.end() && !repaintQueued_) {
        repaintQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                repaintQueued_ = false;
                PaintDirtyCells();
            },
            Qt::QueuedConnection);
    }
}

void PicControl::PaintBeyondImage(PicCell& cell, const QRect& place, const QRect& imageArea) {
    // The background rather than the scaler's black: the page's edge stays visible.
    QPainter painter(&cell.Box().Image());
    const QColor background = palette().color(QPalette::Dark);
    // The uncovered region is moved into the cell's own coordinates: for a cell at x 300 and 100
    // wide with the image ending at x 350, the strip x 50..99 of the box is filled.
    for (const QRect& r : QRegion(place).subtracted(QRegion(imageArea)))
        painter.fillRect(r.translated(-place.topLeft()), background);
}

// ---- Brush cursor ----

void PicControl::EraseBrushCursor() {
    if (!cursorShown_) return;
    // UndoBrushCursor only marks; painting here makes the erase show at once.
    UndoBrushCursor();
    PaintDirtyCells();
}

void PicControl::UndoBrushCursor() {
    if (!cursorShown_) return;
    // Cleared before the undo so that no path treats the slot as still holding the cursor.
    cursorShown_ = false;
    image::cDIBSection::DIBDoUndo();
    // Without a brush nothing is marked; SetBrushImage avoids that case by erasing before it
    // changes the brush.
    if (HasBrush())
        MarkRectDirty(cursor_.x(), cursor_.y(), brush_->TwipWidth() / 2.0,
                      brush_->TwipHeight() / 2.0);
}

void PicControl::Stamp(QPointF p, bool createUndo) {
    // Callers check HasBrush first, since brush_ is used without a check; createUndo is true only
    // for the cursor stamp.
    shownImage_.DIBPasteBrush(brushColour_, *brush_, p.x(), p.y(), createUndo);
    MarkRectDirty(p.x(), p.y(), brush_->TwipWidth() / 2.0, brush_->TwipHeight() / 2.0);
}

void PicControl::ShowBrushCursor(QPointF p) {
    if (!HasBrush() || !shownImage_.DIBSectionBitsPtr()) return;
    // The previous cursor is undone first so the one undo slot holds only the pixels under the new
    // cursor.
    UndoBrushCursor();
    Stamp(p, true);
    cursorShown_ = true;
    cursor_ = p;
    PaintDirtyCells();
}

void PicControl::PaintStroke(QPointF p) {
    if (!HasBrush() || !shownImage_.DIBSectionBitsPtr()) return;
    const QPointF from = cursor_;
    // The move is turned into pixels to compare with the brush's pixel size. A 20 × 12 brush gives
    // a spacing of 12 / 4 = 3 pixels; a move of 30 by 40 pixels is 50 long, so 17 stamps are
    // placed at fractions 1/17 .. 17/17, the last exactly at p.
    const double dx = (p.x() - from.x()) / geometry_.TwipsPerPixelX;
    const double dy = (p.y() - from.y()) / geometry_.TwipsPerPixelY;
    const double spacing =
        std::max(1.0, std::min(brush_->Width(), brush_->Height()) / StampsPerBrush);
    // A move of zero length still gives one stamp, at p.
    const int stamps =
        std::clamp(static_cast<int>(std::ceil(std::hypot(dx, dy) / spacing)), 1, MaxStampsPerMove);
    for (int i = 1; i <= stamps; ++i)
        Stamp(from + (p - from) * (double(i) / stamps), false);
    cursor_ = p;
    PaintDirtyCells();
}

void PicControl::DrawCircleTest(QPointF p) {
    // The circle is centred on the previous point with the distance to the new one as radius,
    // converted to pixels with the horizontal factor; cursor_ then moves, so each move draws
    // around the last point.
    const double r = std::hypot(p.x() - cursor_.x(), p.y() - cursor_.y());
    shownImage_.DIBDrawCircle(cursor_.x(), cursor_.y(), r / geometry_.TwipsPerPixelX, CircleColour);
    cursor_ = p;
    // The circle's extent is not marked, so every cell is repainted.
    RefreshPictureGrid();
}

void PicControl::TimerTick() {
    if (!cursorShown_) return;
    // The pointer is read directly because leaving the control need not bring a move event; a
    // hidden control or a pointer off the grid erases the cursor.
    const QPoint p = mapFromGlobal(platform::CursorPos());
    if (!isVisible() || !GridRect().contains(p)) EraseBrushCursor();
}

// ---- Geometry and scroll bars ----

void PicControl::LayoutGrid() {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The bars take the right and bottom edges and the grid gets the rest. A control 817 wide with
    // 17-pixel bars gives w 800 and cells 100 wide; at 820 the cells stay 100 and 3 pixels are
    // left to paintEvent.
    const int w = std::max(0, width() - bar);
    const int h = std::max(0, height() - bar);
    vScroll_->setGeometry(w, 0, bar, h);
    hScroll_->setGeometry(0, h, w, bar);
    // Before initialisation only the bars are placed.
    if (!initialised_) return;

    const int cw = w / geometry_.Columns;
    const int ch = h / geometry_.Rows;
    const bool resized = cw != geometry_.CellWidth || ch != geometry_.CellHeight;
    geometry_.CellWidth = cw;
    geometry_.CellHeight = ch;
    // The buffer and cell places are rebuilt only when the cell size changed or no buffer exists;
    // a zero cell size frees the buffer instead.
    if (resized || !bufferImage_.DIBSectionBitsPtr()) {
        if (cw > 0 && ch > 0)
            bufferImage_.Create(geometry_.GridWidth(), geometry_.GridHeight());
        else
            bufferImage_.ClearUp();
        for (int row = 0; row < geometry_.Rows; ++row)
            for (int column = 0; column < geometry_.Columns; ++column)
                cells_[std::size_t(row * geometry_.Columns + column)]->Place(
                    QRect(column * cw, row * ch, cw, ch));
    }
    SyncScrollBars();
}

void PicControl::SyncScrollBars() {
    if (!initialised_) return;
    // syncing_ stops the valueChanged that setRange and setValue emit from running ScrollBarMoved
    // halfway through.
    syncing_ = true;
    const double extentX = geometry_.ScrollExtentX(shownImage_.Width());
    const double extentY = geometry_.ScrollExtentY(shownImage_.Height());
    const int maxX = ScrollMaximum(extentX, geometry_.Zoom);
    const int maxY = ScrollMaximum(extentY, geometry_.Zoom);
    hScroll_->setRange(0, maxX);
    vScroll_->setRange(0, maxY);
    hScroll_->setPageStep(std::max(1, geometry_.GridWidth()));
    vScroll_->setPageStep(std::max(1, geometry_.GridHeight()));
    // One page step is the whole grid, one single step half a cell.
    hScroll_->setSingleStep(std::max(1, geometry_.CellWidth / 2));
    vScroll_->setSingleStep(std::max(1, geometry_.CellHeight / 2));
    hScroll_->setValue(ValueFromScroll(geometry_.ScrollX, maxX, extentX));
    vScroll_->setValue(ValueFromScroll(geometry_.ScrollY, maxY, extentY));
    hScroll_->setEnabled(maxX > 0);
    vScroll_->setEnabled(maxY > 0);
    // The view is where the bars say; an image that fits sits in the middle.
    geometry_.ScrollX = maxX > 0 ? ScrollFromValue(hScroll_->value(), maxX, extentX)
                                 : geometry_.CentredScrollX(shownImage_.Width());
    geometry_.ScrollY = maxY > 0 ? ScrollFromValue(vScroll_->value(), maxY, extentY)
                                 : geometry_.CentredScrollY(shownImage_.Height());
    // Lets RefreshPictureGrid notice when the image size has changed since this sync.
    syncedImageSize_ = QSize(shownImage_.Width(), shownImage_.Height());
    syncing_ = false;
}

void PicControl::ScrollBarMoved() {
    if (syncing_) return;
    // An axis whose bar has no range keeps its centred scroll.
    if (hScroll_->maximum() > 0)
        geometry_.ScrollX = ScrollFromValue(hScroll_->value(), hScroll_->maximum(),
                                            geometry_.ScrollExtentX(shownImage_.Width()));
    if (vScroll_->maximum() > 0)
        geometry_.ScrollY = ScrollFromValue(vScroll_->value(), vScroll_->maximum(),
                                            geometry_.ScrollExtentY(shownImage_.Height()));
    RefreshPictureGrid();
}

void PicControl::UpdatePointer() {
    // Methods 1 and 2 draw and get a cross; viewing gets an open hand, closed while dragging.
    if (paintMethod_ == 1 || paintMethod_ == 2)
        setCursor(Qt::CrossCursor);
    else
        setCursor(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

// ---- Events ----

void PicControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutGrid();
    if (!initialised_) return;
    // Painted once the resize is over, not inside it.
    std::fill(cellFlags_.begin(), cellFlags_.end(), 1);
    if (!repaintQueued_) {
        repaintQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                repaintQueued_ = false;
                PaintDirtyCells();
            },
            Qt::QueuedConnection);
    }
}

void PicControl::paintEvent(QPaintEvent* event) {
    // Only what the cells and bars leave uncovered.
    QPainter painter(this);
    // Covers the strip the whole cells leave and the corner between the bars.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
}

void PicControl::mousePressEvent(QMouseEvent* event) {
    if (!initialised_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPointF pos = event->position();
    // The cursor is undone so the first stamp, at the press point, writes over the real pixels;
    // the rest of the stroke comes from moves. Without a brush the press is ignored, and method 2
    // does nothing on press.
    if (paintMethod_ == 1) {
        if (!HasBrush()) return;
        UndoBrushCursor();
        stroking_ = true;
        cursor_ = ControlToImage(pos);
        Stamp(cursor_, false);
        PaintDirtyCells();
    } else if (paintMethod_ != 2) {
        panning_ = true;
        panStart_ = pos;
        panScrollStart_ = QPointF(geometry_.ScrollX, geometry_.ScrollY);
        UpdatePointer();
    }
}

void PicControl::mouseMoveEvent(QMouseEvent* event) {
    if (!initialised_) return;
    const QPointF pos = event->position();
    if (panning_) {
        // Pointer movement becomes image distance through Step; dragging right lowers ScrollX so
        // the picture follows the pointer.
        const QPointF moved = (pos - panStart_) * geometry_.Step();
        geometry_.ScrollX = panScrollStart_.x() - moved.x();
        geometry_.ScrollY = panScrollStart_.y() - moved.y();
        SyncScrollBars();
        RefreshPictureGrid();
        return;
    }
    // Each path stores the point before it paints: painting lets other pointer events run.
    const QPointF p = ControlToImage(pos);
    if (paintMethod_ == 1) {
        if (stroking_) {
            PaintStroke(p);
        } else if (GridRect().contains(pos.toPoint())) {
            ShowBrushCursor(p);
        } else {
            UndoBrushCursor();
            cursor_ = p;
            PaintDirtyCells();
        }
    } else if (paintMethod_ == 2) {
        DrawCircleTest(p);
    } else {
        // Viewing only keeps the point.
        cursor_ = p;
    }
}

void PicControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (panning_) {
        panning_ = false;
        UpdatePointer();
    }
    // At the end of a stroke the cursor returns only when the button is released over the grid.
    if (stroking_) {
        stroking_ = false;
        if (GridRect().contains(event->position().toPoint()))
            ShowBrushCursor(ControlToImage(event->position()));
    }
}

void PicControl::wheelEvent(QWheelEvent* event) {
    if (!initialised_) return QWidget::wheelEvent(event);
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // Partial deltas from fine-grained wheels add up: three events of 40 make one step of 120.
        // Division truncates toward zero, so -130 gives -1 step and keeps -10.
        wheelRemainder_ += delta.y();
        const int steps = wheelRemainder_ / 120;
        wheelRemainder_ -= steps * 120;
        if (steps != 0) emit ZoomRequested(steps, event->position());
        event->accept();
        return;
    }
    // Shift turns a vertical turn into a horizontal scroll when the wheel gives no horizontal
    // delta.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0) delta = QPoint(delta.y(), 0);
    const int lines = QApplication::wheelScrollLines();
    // One notch of 120 moves wheelScrollLines single steps: 3 lines of 50 pixels move 150.
    // setValue clamps to the range, and valueChanged runs ScrollBarMoved.
    hScroll_->setValue(hScroll_->value() - delta.x() * lines * hScroll_->singleStep() / 120);
    vScroll_->setValue(vScroll_->value() - delta.y() * lines * vScroll_->singleStep() / 120);
    event->accept();
}

void PicControl::keyPressEvent(QKeyEvent* event) {
    if (!initialised_) return QWidget::keyPressEvent(event);
    // Each action moves a bar and so reaches ScrollBarMoved through valueChanged; Home and End act
    // only on the vertical bar.
    switch (event->key()) {
    case Qt::Key_Left:
        hScroll_->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        hScroll_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        vScroll_->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        vScroll_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        vScroll_->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        vScroll_->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        vScroll_->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        vScroll_->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
}

} // namespace vellora::viewer
