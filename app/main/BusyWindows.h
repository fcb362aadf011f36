// Keeps the program's windows painted but out of reach while a long job runs on their thread
// (printing): from the first Refresh on, the windows open then take no input - clicks, keys,
// shortcuts, the wheel, drops, closing - yet repaint whenever Refresh lets pending events run.
// Escape asks the job to stop. Dialogs asked before it (the month choice, the printer dialog)
// are not touched, nor are windows opened meanwhile (message boxes). Input that came in while
// busy is dropped at the end, so that it does not act on the document afterwards.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace vellora::mainwindow {

class BusyWindows final : public QObject {
public:
    BusyWindows();
    // Drops the input that came in, then lets the windows go.
    ~BusyWindows() override;
    BusyWindows(const BusyWindows&) = delete;
    BusyWindows& operator=(const BusyWindows&) = delete;

    // Runs the pending events (painting, layout, timers) without their input.
    void Refresh();
    // True once Escape was pressed in one of the windows.
    bool StopAsked() const { return stopAsked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the windows open now out of reach.
    void Hold();
    bool Held(const QObject* object) const;

    QList<QPointer<QWidget>> windows_;
    bool held_ = false;
    bool stopAsked_ = false;
};

} // namespace vellora::mainwindow
