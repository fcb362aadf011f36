/*
 * Builds the start window from three centred labels and delays the main window's start with a
 * single-shot timer. The timer starts from showEvent, so the delay counts from when the splash is
 * shown. The callback given at construction runs when the timer fires.
 */
#include "app/main/Splash.h"

#include "platform/Screen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vellora::mainwindow {

Splash::Splash(std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), showMain_(std::move(showMain)) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Vellora"));

    auto* name = new QLabel(QStringLiteral("Vellora"));
    QFont big = name->font();
    // The program's name is drawn at 2.4 times the default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);

    auto* line = new QLabel(tr("Photo calendar designer"));
    line->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(VELLORA_VERSION)));
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 28, 36, 28);
    layout->addWidget(name);
    layout->addWidget(line);
    layout->addSpacing(8);
    layout->addWidget(version);
    setStyleSheet(QStringLiteral("Splash { background: #fdfaf2; border: 1px solid #8a7a5a; }"));
    setAttribute(Qt::WA_StyledBackground);

    timer_.setSingleShot(true);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        platform::SetWaitCursor(true);
        showMain_();
    });
}

void Splash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The check stops a repeated show from restarting a countdown that is still pending.
    if (!timer_.isActive()) timer_.start();
}

} // namespace vellora::mainwindow
