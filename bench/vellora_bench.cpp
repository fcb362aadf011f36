// Program-level timings: composing one month page from a 12-megapixel photo, and loading a
// 24-megapixel JPEG into an image next to a plain TurboJPEG decode of the same file into a
// buffer that is allocated (and touched) once. The photos are made here: a smooth plasma with
// a little grain, encoded at quality 90.
#include "app/composition/ComposeMonth.h"
#include "app/composition/MakeViews.h"
#include "bench/BenchPictures.h"
#include "bench/BusyMonth.h"
#include "platform/PictureLoader.h"
#include "platform/PixelBuffer.h"
#include "platform/SmoothScale.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace vellora;
using bench::WriteJpeg;
using bench::WriteMask;
using Clock = std::chrono::steady_clock;

// Seconds between two steady-clock points, as a double.
double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Deleter that lets unique_ptr release a TurboJPEG handle through tjDestroy.
struct TjFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// The temporary folder and the fixture files in it. The paths are filled in the constructor body
// once dir exists, and the files go away with dir.
struct Fixtures {
    QTemporaryDir dir;
    QString photo12, photo24, mask, art;

    Fixtures() {
        photo12 = dir.filePath("photo-12mp.jpg");
        photo24 = dir.filePath("photo-24mp.jpg");
        mask = dir.filePath("oval.jpg");
        art = dir.filePath("art.jpg");
        // Seeds 1, 2 and 3 give the three pictures different content.
        WriteJpeg(photo12, 4000, 3000, 1);
        WriteJpeg(photo24, 6000, 4000, 2);
        WriteJpeg(art, 1600, 2260, 3);
        WriteMask(mask, 800, 600);
    }
};

// Function-local static: the fixtures are written on the first call, by whichever benchmark runs
// first, and every later call shares them.
Fixtures& Files() {
    static Fixtures fixtures;
    return fixtures;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Throws rather than returning an empty array, so an unreadable fixture stops PlainDecoder's
    // construction.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read");
    return file.readAll();
}

// A plain decode of JPEG bytes into a buffer of the image layout that already exists.
class PlainDecoder {
public:
    // jpeg_ is declared before tj_, so it is filled before the header read in the body uses
    // Bytes() and Size().
    explicit PlainDecoder(const QString& path) : jpeg_(ReadAll(path)), tj_(tjInitDecompress()) {
        int subsampling = 0, colourSpace = 0;
        tjDecompressHeader3(tj_.get(), Bytes(), Size(), &w_, &h_, &subsampling, &colourSpace);
        // Sized and zeroed here, so Decode neither allocates nor first touches memory inside the
        // timed interval.
        bits_.assign(static_cast<size_t>(platform::DibStride(w_) * h_), 0);
    }
    void Decode() {
        // BGR output, bottom-up rows and DibStride padding give the layout the class comment
        // names, so both decodes produce the same pixel layout.
        tjDecompress2(tj_.get(), Bytes(), Size(), bits_.data(), w_,
                      static_cast<int>(platform::DibStride(w_)), h_, TJPF_BGR, TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(bits_.data());
    }

private:
    const unsigned char* Bytes() const {
        return reinterpret_cast<const unsigned char*>(jpeg_.constData());
    }
    unsigned long Size() const { return static_cast<unsigned long>(jpeg_.size()); }

    QByteArray jpeg_;
    std::unique_ptr<void, TjFree> tj_;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> bits_;
};

void BM_LoadJpeg24MP(benchmark::State& state) {
    PlainDecoder plain(Files().photo24);
    image::cDIBSection image;
    double loadSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        image.ClearUp(); // freeing the previous picture is not part of loading
        const auto t0 = Clock::now();
        plain.Decode();
        const auto t1 = Clock::now();
        // This load is the only interval reported. The plain decode before it is timed, but only
        // into its own counter.
        image.CreateFromPicture(platform::LoadPicture(Files().photo24));
        benchmark::DoNotOptimize(image.DIBSectionBitsPtr());
        const auto t2 = Clock::now();
        plainSeconds += Seconds(t0, t1);
        loadSeconds += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_decode_ms"] = plainSeconds / n * 1e3;
    // Load time over plain decode time: 2 means loading took twice as long as the bare decode.
    state.counters["ratio"] = loadSeconds / plainSeconds;
}

// One month with every effect on, composed as the page layout does it.
class MonthPage {
public:
    // calendar_ is declared before views_, so it is constructed before views_ receives it.
    // NewDocument then fills it after views_ exists.
    explicit MonthPage(bool highQuality) : views_(calendar_) {
        document::NewDocument(calendar_, 2005);
        bench::SetUpBusyMonth(calendar_, 0, Files().photo12, Files().mask, Files().art);
        views_.SetHighQuality(highQuality);
    }

    void Compose() {
        composition::ComposeMonth(views_, 0);
        benchmark::DoNotOptimize(views_.PageImage().DIBSectionBitsPtr());
    }
    // The next composition decodes the picture again.
    void ForgetPicture() { calendar_.SourceFileDate[0] = 0; }
    bool Ok() const { return views_.PictureErrors().empty(); }
    const image::cDIBSection& Page() { return views_.PageImage(); }

private:
    document::CalendarRecord calendar_;
    composition::MakeViews views_;
};

void ComposeMonth(benchmark::State& state, bool highQuality, bool reload) {
    MonthPage page(highQuality);
    page.Compose(); // loads and caches the files
    if (!page.Ok()) {
        state.SkipWithError("a fixture picture did not load");
        return;
    }
    PlainDecoder plain(Files().photo12);
    double composeSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        // ForgetPicture runs before t0, so clearing the date is untimed, while the decode it
        // causes falls inside Compose's interval.
        if (reload) page.ForgetPicture();
        const auto t0 = Clock::now();
        plain.Decode();
        const auto t1 = Clock::now();
        page.Compose();
        const auto t2 = Clock::now();
        plainSeconds += Seconds(t0, t1);
        composeSeconds += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    // The page size goes into the output so preview and print runs can be compared by pixel count.
    state.counters["page_w"] = page.Page().Width();
    state.counters["page_h"] = page.Page().Height();
    state.counters["decode12_ms"] = plainSeconds / n * 1e3;
    // Compose time measured in units of one plain 12 MP decode.
    state.counters["x_decode"] = composeSeconds / plainSeconds;
}

void BM_ComposePreview(benchmark::State& state) {
    ComposeMonth(state, false, false);
}
void BM_ComposePrint(benchmark::State& state) {
    ComposeMonth(state, true, false);
}
void BM_ComposePrintReload(benchmark::State& state) {
    ComposeMonth(state, true, true);
}
void BM_ComposePreviewReload(benchmark::State& state) {
    ComposeMonth(state, false, true);
}

} // namespace

BENCHMARK(BM_LoadJpeg24MP)
    ->Name("LoadJpeg/24MP_into_cDIBSection")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposePreview)
    ->Name("ComposeMonthPage/12MP_preview_cached")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposePreviewReload)
    ->Name("ComposeMonthPage/12MP_preview_reload")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposePrint)
    ->Name("ComposeMonthPage/12MP_print_cached")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposePrintReload)
    ->Name("ComposeMonthPage/12MP_print_reload")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The printed page's shrink to 300 dpi: a page picture composed from a 12 MP photo, to A4.
void BM_PageShrink300Dpi(benchmark::State& state) {
    // 5657 / 4000 ≈ 1.414 matches 3508 / 2481, so the shrink to the target is about 1.61 in both
    // directions.
    const int width = 4000, height = 5657;
    std::vector<uint8_t> page(static_cast<std::size_t>(platform::DibStride(width) * height));
    uint32_t seed = 1;
    // The noise is made once before the loop. Only SmoothScaledDib is timed, and by the library's
    // own timer, since no manual time is set here.
    for (uint8_t& byte : page) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    for (auto _ : state) {
        const QImage scaled = platform::SmoothScaledDib(page.data(), width, height, {2481, 3508});
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

BENCHMARK(BM_PageShrink300Dpi)->Name("PageShrink/300dpi_from_12MP")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
