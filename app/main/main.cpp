// Vellora: the splash window first, then the main window with the remembered project or the
// project named on the command line.
#include "app/main/Main.h"
#include "app/main/Splash.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Without a display Qt aborts with a long message; one line says what is wrong instead.
bool HasDisplay() {
    // A platform other than xcb or wayland, such as offscreen, is trusted as given. xcb needs
    // DISPLAY, wayland needs WAYLAND_DISPLAY, and when no platform is chosen either variable will
    // do.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    if (platform.startsWith("wayland")) return !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (platform.startsWith("xcb")) return !qgetenv("DISPLAY").isEmpty();
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    // This runs before QApplication is built, because building it is the step that fails without a
    // display.
    if (!HasDisplay()) {
        std::fputs("vellora: no display (DISPLAY is not set); run it on a desktop, or under "
                   "xvfb-run to try it without one.\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellora"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vellora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellora/vellora.svg")));
    vellora::platform::SetDialogs(std::make_unique<vellora::platform::QtDialogs>());

    const QStringList arguments = QApplication::arguments();
    // Accepts either no arguments or exactly one that is not an option. "vellora a.vel" runs,
    // while "vellora -x" and "vellora a b" exit with code 2.
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-'))) {
        std::fputs("usage: vellora [PROJECT.vel]\n", stderr);
        return 2;
    }
    const QString project = arguments.size() == 2 ? arguments[1] : QString();

    vellora::mainwindow::Main window;
    std::unique_ptr<vellora::mainwindow::Splash> splash;
    // Captures window and project by reference. Both live until exec returns, and the callback can
    // only run before then.
    splash = std::make_unique<vellora::mainwindow::Splash>([&] {
        window.Load(project);
        window.show();
    });
    QObject::connect(&window, &vellora::mainwindow::Main::StartUpFinished, splash.get(),
                     &QWidget::close);
    // The connection is queued, so quit runs from the event loop after the Closing emission has
    // returned, not during it.
    QObject::connect(&window, &vellora::mainwindow::Main::Closing, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    // Showing the splash starts its timer, and the timer then loads and shows the main window.
    splash->show();
    return QApplication::exec();
}
