/*
 * Wraps a platform picture box in a widget. Widget resizes are passed to the box in twips, the
 * box's refresh callback schedules a repaint, and paintEvent copies the box's image to the screen.
 */
#include "app/main/PictureBoxView.h"

#include "platform/Screen.h"

#include <QPainter>
#include <QResizeEvent>

namespace vellora::mainwindow {

PictureBoxView::PictureBoxView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    box_.SetRefreshHandler([this] { update(); });
}

void PictureBoxView::Clear() {
    box_.SetBackColor(0xFFFFFF);
    box_.Cls();
    update();
}

void PictureBoxView::ShowStretched(const QImage& picture) {
    if (picture.isNull()) {
        Clear();
        return;
    }
    box_.PaintPicture(picture, 0, 0, box_.ScaleWidth(), box_.ScaleHeight());
    update();
}

void PictureBoxView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // White shows wherever the box's image is smaller than the widget.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), box_.Image());
}

void PictureBoxView::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    box_.SetSize(size.width() * platform::TwipsPerPixelX(),
                 size.height() * platform::TwipsPerPixelY());
    QWidget::resizeEvent(event);
}

} // namespace vellora::mainwindow
