/*
 * Turns a month box's clicks, keys and drops into two signals, each carrying the box's month
 * index. Released reports a mouse button, whether real or acted out by a key. PictureDropped
 * reports a local picture file. A key reports the box centre in global coordinates, the same kind
 * of position a mouse release gives. Drags are tested twice, on enter and on drop, with the same
 * DraggedFile and KindOfDroppedFile check.
 */
#include "app/main/MonthBox.h"

#include "app/main/MainLogic.h"
#include "app/settings/FormControls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace vellora::mainwindow {

// Returns an empty string when there is no data, when there are several URLs, or when the URL is
// not a local file. KindOfDroppedFile then finds no suffix and answers Other.
QString DraggedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile();
}

MonthBox::MonthBox(int month, QWidget* parent) : PictureBoxView(parent), month_(month) {
    setObjectName(QStringLiteral("PictureMonth"));
    settings::SetControlIndex(this, month);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets Tab and clicks focus the box, which keyPressEvent and the dotted focus
    // frame both need.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Left click: show this month's page. Right click: load its picture or edit "
                  "its page. Drop a JPEG or BMP here to use it for this month."));
}

void MonthBox::SetSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void MonthBox::paintEvent(QPaintEvent* event) {
    PictureBoxView::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(selected_ ? palette().color(QPalette::Highlight) : QColor(160, 160, 160),
                        selected_ ? 3 : 1));
    // QRect's right and bottom edges are inclusive, so shrinking by one keeps the frame inside the
    // widget. The focus frame sits 4 pixels further in.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void MonthBox::keyPressEvent(QKeyEvent* event) {
    const QPoint centre = mapToGlobal(rect().center());
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Released(month_, Qt::LeftButton, centre);
        return;
    case Qt::Key_Menu:
        emit Released(month_, Qt::RightButton, centre);
        return;
    case Qt::Key_F10:
        if (event->modifiers() & Qt::ShiftModifier) {
            emit Released(month_, Qt::RightButton, centre);
            return;
        }
        // Plain F10 falls through to the base class, as does every other key.
        break;
    default:
        break;
    }
    PictureBoxView::keyPressEvent(event);
}

void MonthBox::mouseReleaseEvent(QMouseEvent* event) {
    // Emitting only when the button comes up inside the box lets the user cancel a press by
    // dragging off the box. The event is accepted either way, so it never reaches the parent.
    if (rect().contains(event->position().toPoint()))
        emit Released(month_, event->button(), event->globalPosition().toPoint());
    event->accept();
}

void MonthBox::dragEnterEvent(QDragEnterEvent* event) {
    // Ignoring the event refuses the drag, so no drop follows for files that are not pictures or
    // for drags carrying several files.
    if (KindOfDroppedFile(DraggedFile(event->mimeData())) == DroppedFile::Picture)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MonthBox::dropEvent(QDropEvent* event) {
    const QString path = DraggedFile(event->mimeData());
    if (KindOfDroppedFile(path) != DroppedFile::Picture) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit PictureDropped(month_, path);
}

} // namespace vellora::mainwindow
