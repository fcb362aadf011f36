/*
 * Shows a picture box's image at a fixed size equal to that image, so mouse positions reported
 * through the signals are the image's own pixels, and repaints whenever the surface calls its
 * refresh handler. Presses, moves, releases and arrow keys become signals rather than actions.
 * ViewShape is a mouse-transparent overlay that draws a rectangle outline, white solid under black
 * dotted or dash-dot.
 */
#include "app/properties/SurfaceView.h"

#include "platform/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellora::properties {

SurfaceView::SurfaceView(platform::PictureBox& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size is taken once, here; if the surface's image later changes size, the widget keeps
    // the old one.
    setFixedSize(surface_.Image().size());
    // The handler captures this, which is why the destructor clears it before the widget is gone.
    surface_.SetRefreshHandler([this] { update(); });
}

SurfaceView::~SurfaceView() {
    surface_.SetRefreshHandler({});
}

QSize SurfaceView::sizeHint() const {
    return surface_.Image().size();
}

void SurfaceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, surface_.Image());
    // The focus frame is a 2-pixel highlight inset by one pixel so the whole stroke stays inside
    // the widget.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void SurfaceView::keyPressEvent(QKeyEvent* event) {
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        // Keys other than arrows go to the base class, so they keep their default handling.
        QWidget::keyPressEvent(event);
        return;
    }
    emit arrowKey(step, event->modifiers());
}

void SurfaceView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints to add or remove the focus frame.
    update();
}

void SurfaceView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint(), event->button());
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
    // Moves report every button held, while press and release report the single button involved.
    emit moved(event->position().toPoint(), event->buttons());
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->position().toPoint(), event->button());
}

ViewShape::ViewShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ViewShape::SetRect(const QRectF& rect) {
    rect_ = rect;
    // The widget covers the rectangle's outline, whose right and bottom edges lie on the last
    // pixel inside it.
    const int left = int(std::floor(rect.left()));
    const int top = int(std::floor(rect.top()));
    const int right = int(std::ceil(rect.left() + rect.width()));
    const int bottom = int(std::ceil(rect.top() + rect.height()));
    // For left 10.5 and width 20, left becomes 10 and right ceil(30.5) = 31, so the width is 22
    // and column 31 is covered; max keeps at least one pixel.
    setGeometry(left, top, std::max(1, right - left + 1), std::max(1, bottom - top + 1));
    update();
}

void ViewShape::SetDashDot(bool dashDot) {
    if (dashDot_ == dashDot) return;
    dashDot_ = dashDot;
    update();
}

void ViewShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A black line on white dashes reads on light and dark pictures alike.
    const QRect outline = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 1, dashDot_ ? Qt::DashDotLine : Qt::DotLine));
    painter.drawRect(outline);
}

} // namespace vellora::properties
