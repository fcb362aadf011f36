/*
 * Answers screen and pointer queries through Qt only while a QGuiApplication exists, and falls
 * back to fixed values otherwise. The wait cursor's state is one static flag: SetWaitCursor
 * changes Qt's override cursor only when the flag changes, and IsWaitCursor reads that same flag.
 */
#include "platform/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vellora::platform {
namespace {

constexpr double NoScreenTwipsPerPixel = 15.0; // 1440 / 96

QScreen* PrimaryScreen() {
    return HasGui() ? QGuiApplication::primaryScreen() : nullptr;
}

bool& WaitCursorShown() {
    static bool shown = false;
    return shown;
}

} // namespace

bool HasGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

double TwipsPerPixelX() {
    QScreen* screen = PrimaryScreen();
    // A zero or negative DPI would divide by zero or give a negative scale, so it takes the
    // no-screen value; at 96 DPI both paths give 15.
    if (!screen || screen->logicalDotsPerInchX() <= 0) return NoScreenTwipsPerPixel;
    return 1440.0 / screen->logicalDotsPerInchX();
}

double TwipsPerPixelY() {
    QScreen* screen = PrimaryScreen();
    if (!screen || screen->logicalDotsPerInchY() <= 0) return NoScreenTwipsPerPixel;
    return 1440.0 / screen->logicalDotsPerInchY();
}

void SetWaitCursor(bool on) {
    // Skipping when nothing changes keeps Qt's override stack at most one deep, so one restore
    // always removes it.
    if (!HasGui() || WaitCursorShown() == on) return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    WaitCursorShown() = on;
}

bool IsWaitCursor() {
    return WaitCursorShown();
}

QPoint CursorPos() {
    return HasGui() ? QCursor::pos() : QPoint(0, 0);
}

} // namespace vellora::platform
