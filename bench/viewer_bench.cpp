// The picture viewer control on a print-quality page: a 4961 x 7016 picture (A4 at 600 dpi) in
// an 800 x 600 control on the offscreen platform. Each iteration is what the user waits for:
// the cells scaled and copied, the cells painted, and the events let through.
//   PicControl/FullRefresh_zoom100, PicControl/FullRefresh_zoom25: RefreshPictureGrid at the
//     page's top-left corner (the view ShowPage opens with) and at its middle.
//   PicControl/BrushRepaint: one MarkRectDirty of a 64-pixel brush where four cells meet, then
//     PaintDirtyCells.
#include "app/viewer/PicCell.h"
#include "app/viewer/PicControl.h"
#include "platform/PixelBuffer.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using vellora::viewer::PicControl;

constexpr int PageWidth = 4961;
constexpr int PageHeight = 7016;

// A page with detail everywhere, so no row is a copy of the one before by accident.
void FillPage(vellora::image::cDIBSection& page) {
    page.Create(PageWidth, PageHeight);
    uint8_t* bits = page.DIBSectionBitsPtr();
    const int stride = page.BytesPerScanLine();
    for (int y = 0; y < PageHeight; ++y) {
        uint8_t* row = bits + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < PageWidth; ++x) {
            row[3 * x] = uint8_t(x * 7 + y);
            row[3 * x + 1] = uint8_t(x ^ y);
            row[3 * x + 2] = uint8_t(y * 3);
        }
    }
}

PicControl& Control() {
    static std::unique_ptr<PicControl> control = [] {
        auto c = std::make_unique<PicControl>();
        c->resize(800, 600);
        c->show();
        c->InitializePictureGrid();
        FillPage(c->ShownImage());
        c->RefreshPictureGrid();
        return c;
    }();
    return *control;
}

void ResetPaints(PicControl& c) {
    for (int k = 0; k < c.Columns() * c.Rows(); ++k)
        c.Cell(k)->ResetPaintCount();
}

// Cell paint events per iteration: the painting really happened.
double PaintsPer(PicControl& c, const benchmark::State& state) {
    int paints = 0;
    for (int k = 0; k < c.Columns() * c.Rows(); ++k)
        paints += c.Cell(k)->PaintCount();
    return state.iterations() ? double(paints) / double(state.iterations()) : 0;
}

// Moves the view to a share of the way along both bars.
void ScrollTo(PicControl& c, double share) {
    for (QScrollBar* bar : {c.HorizontalScrollBar(), c.VerticalScrollBar()})
        bar->setValue(int(bar->maximum() * share));
}

void FullRefresh(benchmark::State& state, double zoom, double share) {
    PicControl& c = Control();
    c.SetPicZoom(zoom);
    ScrollTo(c, share);
    ResetPaints(c);
    for (auto _ : state)
        c.RefreshPictureGrid();
    state.counters["cellPaints"] = PaintsPer(c, state);
    state.SetLabel(QStringLiteral("%1 x %2 cells of %3 x %4 px")
                       .arg(c.Columns())
                       .arg(c.Rows())
                       .arg(c.GridRect().width() / c.Columns())
                       .arg(c.GridRect().height() / c.Rows())
                       .toStdString());
}

void BrushRepaint(benchmark::State& state) {
    PicControl& c = Control();
    c.SetPicZoom(100);
    ScrollTo(c, 0.5);
    // Where four cells meet, in image twips.
    const QPointF at = c.ControlToImage(QRectF(c.GridRect()).center());
    const double half = 32 * vellora::platform::TwipsPerPixelX();
    c.RefreshPictureGrid();
    ResetPaints(c);
    for (auto _ : state) {
        c.MarkRectDirty(at.x(), at.y(), half, half);
        c.PaintDirtyCells();
    }
    state.counters["cellPaints"] = PaintsPer(c, state);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("PicControl/FullRefresh_zoom100", FullRefresh, 100.0, 0.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PicControl/FullRefresh_zoom25", FullRefresh, 25.0, 0.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PicControl/FullRefresh_zoom100_middle", FullRefresh, 100.0, 0.5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PicControl/FullRefresh_zoom25_middle", FullRefresh, 25.0, 0.5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PicControl/BrushRepaint", BrushRepaint)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
