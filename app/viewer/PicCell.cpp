#include "app/viewer/PicCell.h"

#include "platform/Screen.h"

#include <QPaintEvent>
#include <QPainter>

namespace vellora::viewer {

PicCell::PicCell(QWidget* parent) : QWidget(parent), box_(0, 0) {
    setObjectName(QStringLiteral("Picture1"));
    // The cell covers its area with its picture: nothing underneath needs painting, and the
    // pointer belongs to the control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    box_.SetRefreshHandler([this] { update(); });
}

void PicCell::Place(const QRect& rect) {
    setGeometry(rect);
    box_.SetSize(rect.width() * platform::TwipsPerPixelX(),
                 rect.height() * platform::TwipsPerPixelY());
}

void PicCell::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r = event->rect();
    painter.drawImage(r, box_.Image(), r);
}

} // namespace vellora::viewer
