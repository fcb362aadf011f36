/*
 * Keeps the program's top-level windows repainting during a long job while swallowing their input.
 * The first Refresh calls Hold, which records the windows visible at that moment and installs an
 * application-wide event filter. eventFilter then drops input aimed at those windows and notes
 * Escape. The destructor runs one last Refresh, so input queued during the job is swallowed,
 * before it removes the filter.
 */
#include "app/main/BusyWindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace vellora::mainwindow {
namespace {

// Close is in this list, so a held window cannot be closed while busy.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyWindows::BusyWindows() = default;

BusyWindows::~BusyWindows() {
    // This runs while the filter is still installed, so pending input is consumed rather than
    // delivered after the job. If Hold never ran, it holds first.
    Refresh();
    qApp->removeEventFilter(this);
}

void BusyWindows::Hold() {
    // Only the first call records windows; any opened later are never added.
    if (held_) return;
    held_ = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) windows_.append(window);
    qApp->installEventFilter(this);
}

void BusyWindows::Refresh() {
    Hold();
    QCoreApplication::processEvents();
}

bool BusyWindows::Held(const QObject* object) const {
    // A child widget counts as held through its top-level window.
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        return windows_.contains(widget->window());
    if (object->isWindowType()) {
        for (const QPointer<QWidget>& window : windows_)
            if (window && window->windowHandle() == object) return true;
        return false;
    }
    // A menu action's shortcut goes to the action: held when it would act on a held window.
    QWidget* active = QApplication::activeWindow();
    return active && windows_.contains(active);
}

bool BusyWindows::eventFilter(QObject* watched, QEvent* event) {
    // Events that are not input, or not aimed at a held window, pass through untouched.
    if (!IsInput(event->type()) || !Held(watched)) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        stopAsked_ = true;
    // A close event counts as accepted unless it is refused.
    event->ignore();
    return true;
}

} // namespace vellora::mainwindow
