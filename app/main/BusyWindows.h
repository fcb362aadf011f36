// Keeps the program's windows painted but out of reach while a long job runs on their thread
// (printing): the windows open when it begins take no input - clicks, keys, shortcuts, the
// wheel, drops, closing - yet repaint whenever Refresh lets pending events run. Escape asks the
// job to stop. Windows opened meanwhile (message boxes, dialogs) work as usual. Input that came
// in while busy is dropped at the end, so that it does not act on the document afterwards.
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
    bool Held(const QObject* object) const;

    QList<QPointer<QWidget>> windows_;
    bool stopAsked_ = false;
};

} // namespace vellora::mainwindow
