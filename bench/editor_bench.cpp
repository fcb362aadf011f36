// The page properties editor's redraws for a month with a 12-megapixel photo, mask, outline,
// shadow, scale frame and background art, all files cached: the preview after a slider change
// (what the user waits for after letting go of a slider), and the over-zoom path, which also
// rebuilds the bordered source and the full-size source view.
#include "app/document/CalendarRecord.h"
#include "app/layout/PageSession.h"
#include "app/properties/PageEditor.h"
#include "app/properties/PropertiesHost.h"
#include "bench/BenchPictures.h"
#include "bench/BusyMonth.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace vellora;
using Clock = std::chrono::steady_clock;

struct Files {
    QTemporaryDir dir;
    QString photo, mask, art;
    Files() {
        photo = dir.filePath("photo-12mp.jpg");
        mask = dir.filePath("oval.jpg");
        art = dir.filePath("art.jpg");
        bench::WriteJpeg(photo, 4000, 3000, 1);
        bench::WriteJpeg(art, 1600, 2260, 3);
        bench::WriteMask(mask, 800, 600);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// Draws as the main window does: the session's preview of the displayed month.
class Host final : public properties::PropertiesHost {
public:
    explicit Host(layout::PageSession& session) : session_(session) {}
    void DiplayCalendar(bool) override { session_.Preview(); }
    void PictureMonthPreviewRefresh(int) override {}
    void SelectLoadFrontArt() override {}
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }

private:
    layout::PageSession& session_;
    bool modified_ = false;
};

class EditedMonth {
public:
    EditedMonth() : session_(calendar_), host_(session_), editor_(session_, host_) {
        document::NewDocument(calendar_, 2005);
        bench::SetUpBusyMonth(calendar_, 0, TheFiles().photo, TheFiles().mask, TheFiles().art);
        editor_.SetSurfaceSizes(properties::SourceViewPixels, properties::PreviewPixels);
        session_.ShowYear(2005);
        session_.SelectMonth(0);
        editor_.BeginInitialise();
        editor_.EndInitialise(); // loads and caches every file
    }

    properties::PageEditor& Editor() { return editor_; }
    properties::PropertiesHost& PageHost() { return host_; }
    bool Ok() { return session_.Views().PictureErrors().empty(); }

private:
    document::CalendarRecord calendar_;
    layout::PageSession session_;
    Host host_;
    properties::PageEditor editor_;
};

void Run(benchmark::State& state, properties::PageSlider slider, int a, int b) {
    EditedMonth month;
    if (!month.Ok()) {
        state.SkipWithError("a fixture picture did not load");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        month.Editor().StoreSlider(slider, flip ? a : b);
        const auto t0 = Clock::now();
        month.Editor().RefreshAfter(slider);
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

// The page the main window draws, alone: what RefreshPreview adds is the difference.
void BM_PageOnly(benchmark::State& state) {
    EditedMonth month;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        month.Editor().StoreSlider(properties::PageSlider::OutlineBrushSize, flip ? 10 : 11);
        const auto t0 = Clock::now();
        month.PageHost().DiplayCalendar(false);
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

void BM_RefreshPreview(benchmark::State& state) {
    Run(state, properties::PageSlider::OutlineBrushSize, 10, 11);
}

void BM_OverZoom(benchmark::State& state) {
    Run(state, properties::PageSlider::OverZoom, 10, 11);
}

} // namespace

BENCHMARK(BM_RefreshPreview)
    ->Name("RefreshPreview/12MP_cached")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PageOnly)
    ->Name("RefreshPreview/12MP_cached_page_only")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OverZoom)
    ->Name("RedrawSourceView/12MP_overzoom")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // The page's texts need fonts, which need an application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
