// The small window shown first: the program's name and version. 100 ms after it appears its
// timer turns the wait pointer on and runs `showMain`, whose start-up closes the splash.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

namespace vellora::mainwindow {

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(std::function<void()> showMain, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTimer timer_;
    std::function<void()> showMain_;
};

} // namespace vellora::mainwindow
