// The main window's start-up and "ReLoad" with a twelve-month project of 12-megapixel JPEGs
// (made-up photos, an oval mask, background art and effects on every month).
//   StartUp/12x12MP: from creating the window to its first shown frame, with the project
//   remembered from the last run (its stored thumbnails and preview are shown, nothing is
//   recomposed).
//   ReLoad/12x12MP: the "ReLoad" button, twelve months rebuilt from their photos.
#include "app/document/ProjectFile.h"
#include "app/main/Main.h"
#include "app/settings/IniFile.h"
#include "bench/BenchPictures.h"
#include "platform/testing/RecordingDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace vellora;

struct Project {
    QTemporaryDir dir;
    QString file;

    Project() {
        const QString mask = dir.filePath("oval.jpg"), art = dir.filePath("art.jpg");
        bench::WriteMask(mask, 800, 600);
        bench::WriteJpeg(art, 1600, 2260, 99);
        document::CalendarRecord c;
        document::NewDocument(c, 2027);
        for (int m = 0; m < 12; ++m) {
            const QString photo = dir.filePath(QString::asprintf("month%02d.jpg", m + 1));
            bench::WriteJpeg(photo, 4000, 3000, static_cast<uint32_t>(m + 1));
            c.SourceFile[m] = photo;
            c.Rotation[m] = m % 4 == 3 ? 1 : 0;
            c.ViewWindow[m] = {0.05f, 0.05f, 0.95f, 0.95f};
            c.Settings[m].OutlineColour = 0x2060C0;
            c.Settings[m].DoColourOutline = true;
            c.Settings[m].OutlineBrushSize = 20;
            c.Settings[m].OutlineFluffiness = 0.5f;
            c.Settings[m].BackArtBrightness = 60;
            c.Effects[m].DropShadowLight = m % 3 == 0;
            c.Effects[m].DoScaleFrame = m % 2 == 1;
            c.MaskFile[m] = mask;
            c.BackArtFile[m] = art;
        }
        file = dir.filePath("calendar.vel");
        QString error;
        if (!document::WriteProjectFile(file, c, error)) qFatal("%s", qPrintable(error));

        // Drawn and saved once through the window, as a user's project is: with its thumbnails
        // and previews stored, and remembered for the next start.
        document::CalendarRecord calendar;
        mainwindow::Main window(calendar, dir.path());
        window.Load(file);
        window.findChild<QPushButton*>("Command2")->click();
        window.findChild<QPushButton*>("Command3")->click();
        settings::IniFile(dir.path()).WriteSetting("Main", "LastProjectPath", file);
    }
};

Project& Files() {
    static Project project;
    return project;
}

void StartUp(benchmark::State& state) {
    Project& project = Files();
    for (auto _ : state) {
        document::CalendarRecord calendar;
        auto window = std::make_unique<mainwindow::Main>(calendar, project.dir.path());
        window->resize(1280, 860);
        window->Load();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) state.SkipWithError("not shown");
        QApplication::processEvents();
        state.PauseTiming();
        if (window->windowTitle() != QStringLiteral("Vellora: ") + project.file)
            state.SkipWithError("the remembered project was not loaded");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUp)->Name("StartUp/12x12MP")->Unit(benchmark::kMillisecond)->UseRealTime();

void ReLoad(benchmark::State& state) {
    Project& project = Files();
    document::CalendarRecord calendar;
    mainwindow::Main window(calendar, project.dir.path());
    window.resize(1280, 860);
    window.Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("not shown");
    auto* reload = window.findChild<QPushButton*>("Command2");
    for (auto _ : state) {
        QTest::mouseClick(reload, Qt::LeftButton);
        QApplication::processEvents();
    }
    if (!calendar.MonthThumb[0].Valid) state.SkipWithError("nothing drawn");
}
BENCHMARK(ReLoad)->Name("ReLoad/12x12MP")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Messages (none expected) are recorded instead of waiting for a click.
    platform::testing::ScopedRecorder dialogs;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
