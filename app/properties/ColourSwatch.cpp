/*
 * A framed patch filled with one colour value that reports that value when it is left-clicked.
 */
#include "app/properties/ColourSwatch.h"

#include "platform/Colour.h"

#include <QMouseEvent>

namespace vellora::properties {

// colour_ starts at -1 so the SetColour call below, which skips unchanged values, applies any
// non-negative starting colour.
ColourSwatch::ColourSwatch(int32_t colour, QWidget* parent) : QFrame(parent), colour_(-1) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    SetColour(colour);
}

void ColourSwatch::SetColour(int32_t colour) {
    if (colour == colour_) return;
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::ToQColor(colour));
    setPalette(p);
    setProperty("colour", colour);
    update();
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked(colour_);
}

} // namespace vellora::properties
