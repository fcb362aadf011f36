// Opens the page properties window on a made-up month with a photo, mask, outline, drop shadow,
// scale frame and background art, with a few library slots filled, for looking at the window
// by hand (for instance under xvfb-run with a screenshot). Not a test.
//   properties_window_sandbox [seconds]   (0 or nothing: stays until closed)
#include "app/properties/tests/FormFixture.h"

#include <QApplication>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTimer>

using namespace vellora;
using namespace vellora::properties::testing;

namespace {

QImage Landscape(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(0.6, QColor(200, 220, 240));
    sky.setColorAt(0.61, QColor(60, 120, 60));
    sky.setColorAt(1, QColor(30, 80, 30));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(w * 0.75, h * 0.25, h * 0.12);
    sun.setColorAt(0, QColor(255, 240, 180));
    sun.setColorAt(1, QColor(255, 200, 80));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.75, h * 0.25), h * 0.12, h * 0.12);
    p.setBrush(QColor(90, 90, 110));
    p.drawPolygon(
        QPolygonF({QPointF(0, h * 0.62), QPointF(w * 0.3, h * 0.3), QPointF(w * 0.55, h * 0.62)}));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FormEnv env;
    const QString photo = env.files.Write("valley.bmp", Landscape(1600, 1200));
    document::CalendarRecord& c = env.calendar;
    c.SourceFile[4] = photo;
    c.MaskFile[4] = env.files.mask;
    c.BackArtFile[4] = env.files.art;
    c.ViewWindow[4] = {0.1f, 0.15f, 0.85f, 0.9f};
    document::PageSettings& s = c.Settings[4];
    s.OutlineColour = 0x0080FF;
    s.DoColourOutline = true;
    s.OutlineBrushSize = 12;
    s.OutlineFluffiness = 30;
    s.BackArtBrightness = 90;
    c.Effects[4].DropShadowHard = true;
    c.Effects[4].DoScaleFrame = true;

    properties::PropertiesForm& form = *env.form;
    form.LoadMasks();
    form.LoadBackArts();
    env.dialogs->openAnswers = {env.files.art, env.files.art2, photo};
    for (int slot = 1; slot <= 3; ++slot)
        form.Libraries().LoadNewBackArtFile(slot);
    env.dialogs->openAnswers = {env.files.mask};
    form.Libraries().LoadNewMaskFile(1);
    env.Open(4);
    form.move(20, 20);
    form.show();

    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (seconds > 0) QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
