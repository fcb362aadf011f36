#include "app/layout/PaginatedDevice.h"

#include "platform/Colour.h"
#include "platform/SmoothScale.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace vellora::layout {
namespace {

constexpr double TwipsPerInch = 1440;
constexpr double InchesPerMeter = 1 / 0.0254;

QFont FontOf(const QString& name, double points) {
    QFont font(name);
    font.setPointSizeF(points > 0 ? points : 1);
    return font;
}

// A one-pixel image of the target's resolution: fonts measure by resolution alone, so text is
// measured on it exactly as on the target. Null when the resolution cannot be matched.
QImage MetricsStandIn(const QPaintDevice& target) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(target.logicalDpiX() * InchesPerMeter)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(target.logicalDpiY() * InchesPerMeter)));
    if (image.logicalDpiX() != target.logicalDpiX() || image.logicalDpiY() != target.logicalDpiY())
        return {};
    return image;
}

} // namespace

// Runs drawing steps in order on a thread of its own.
class PaginatedDevice::Worker {
public:
    Worker(std::atomic<bool>& failed, std::atomic<bool>& outOfMemory)
        : failed_(failed), outOfMemory_(outOfMemory), thread_([this] { Loop(); }) {}
    // Draws what is queued, then ends the thread.
    ~Worker() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // pageEnd: the step ends a page.
    void Post(std::function<void()> step, bool pageEnd = false) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back({std::move(step), pageEnd});
            if (pageEnd) ++pages_;
        }
        wake_.notify_all();
    }
    // Until no more than `pages` ended pages are waiting or being drawn.
    void WaitForPages(int pages) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return pages_ <= pages; });
    }
    void WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }

private:
    struct Step {
        std::function<void()> run;
        bool pageEnd = false;
    };

    void Loop() {
        for (;;) {
            Step step;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (queue_.empty()) return;
                step = std::move(queue_.front());
                queue_.pop_front();
                busy_ = true;
            }
            try {
                step.run();
            } catch (const std::bad_alloc&) {
                failed_ = true;
                outOfMemory_ = true;
            } catch (...) {
                failed_ = true;
            }
            const bool pageEnd = step.pageEnd;
            step = {}; // frees the page's pixels before the caller is told
            {
                const std::lock_guard lock(mutex_);
                busy_ = false;
                if (pageEnd) --pages_;
            }
            done_.notify_all();
        }
    }

    std::atomic<bool>& failed_;
    std::atomic<bool>& outOfMemory_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Step> queue_;
    int pages_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_; // last: started once the rest is ready
};

PaginatedDevice::PaginatedDevice(QPaintDevice& target, QPagedPaintDevice* pages, QImage* image,
                                 int pictureDpi, bool overlap)
    : target_(target), pages_(pages), image_(image), pictureDpi_(pictureDpi),
      dotsPerTwipX_(target.logicalDpiX() / TwipsPerInch),
      dotsPerTwipY_(target.logicalDpiY() / TwipsPerInch) {
    if (overlap) metrics_ = MetricsStandIn(target);
    if (metrics_.isNull()) return;
    try {
        worker_ = std::make_unique<Worker>(failed_, outOfMemory_);
    } catch (const std::system_error&) {
        metrics_ = QImage(); // no thread to spare: pages are drawn on the caller's
    }
}

PaginatedDevice::PaginatedDevice(QPagedPaintDevice& pages, int pictureDpi, bool overlap)
    : PaginatedDevice(pages, &pages, nullptr, pictureDpi, overlap) {}

PaginatedDevice::PaginatedDevice(QImage& page)
    : PaginatedDevice(page, nullptr, &page, page.logicalDpiX(), false) {}

PaginatedDevice::~PaginatedDevice() {
    if (worker_) {
        worker_->Post([this] { EndDocument(); });
        worker_.reset();
    } else {
        EndDocument();
    }
}

void PaginatedDevice::EndDocument() {
    // Ending a PDF writes its last page, which may need memory that is not there; a destructor
    // must not pass that on.
    try {
        if (painter_->isActive()) painter_->end();
    } catch (const std::bad_alloc&) {
        // Its engine stopped half-way through the page; destroying it would end it again and
        // throw again. It is abandoned: the process is out of memory and about to report it.
        (void)painter_.release();
    }
}

void PaginatedDevice::Draw(std::function<void()> step) {
    if (worker_)
        worker_->Post(std::move(step));
    else
        step();
}

void PaginatedDevice::SetDocumentNamer(std::function<void(const QString& name)> namer) {
    Draw([this, namer = std::move(namer)] { namer_ = namer; });
}

void PaginatedDevice::NameNextDocument(const QString& name) {
    Draw([this, name] { nextName_ = name; });
}

const QPaintDevice& PaginatedDevice::MetricsDevice() const {
    return worker_ ? static_cast<const QPaintDevice&>(metrics_) : target_;
}

QImage PaginatedDevice::NewPageImage(int dpi) {
    const int w = static_cast<int>(std::lround(PageWidthTwips / TwipsPerInch * dpi));
    const int h = static_cast<int>(std::lround(PageHeightTwips / TwipsPerInch * dpi));
    QImage page(w, h, QImage::Format_RGB32);
    if (page.isNull()) return page;
    page.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi * InchesPerMeter));
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    return page;
}

void PaginatedDevice::SetPortraitA4() {
    if (!pages_) return; // an image is made A4 portrait
    // Nothing else sets the layout of pages being drawn by the worker: once is enough.
    if (worker_ && a4Set_) return;
    if (worker_) worker_->WaitUntilIdle();
    a4Set_ = true;
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // The drawing covers the whole sheet; the print area keeps it off unprintable edges.
    layout.setMode(QPageLayout::FullPageMode);
    if (!pages_->pageLayout().isEquivalentTo(layout) ||
        pages_->pageLayout().mode() != QPageLayout::FullPageMode)
        pages_->setPageLayout(layout);
    dotsPerTwipX_ = target_.logicalDpiX() / TwipsPerInch;
    dotsPerTwipY_ = target_.logicalDpiY() / TwipsPerInch;
}

QPainter* PaginatedDevice::Page() {
    if (failed_) return nullptr;
    if (pageOpen_) return painter_.get();
    if (!painter_->isActive()) {
        if (image_) image_->fill(Qt::white);
        if (namer_ && nextName_) namer_(*nextName_);
        nextName_.reset();
        if (!painter_->begin(&target_)) {
            failed_ = true;
            return nullptr;
        }
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    } else if (pages_ && !pages_->newPage()) {
        failed_ = true;
        return nullptr;
    }
    pageOpen_ = true;
    return painter_.get();
}

bool PaginatedDevice::EndPage() {
    if (!worker_) return EndPageNow();
    worker_->Post([this] { EndPageNow(); }, true);
    // The page before must be out: at most one page waits while the next is made.
    worker_->WaitForPages(1);
    return !failed_;
}

bool PaginatedDevice::EndPageNow() {
    if (!Page()) return false; // an empty page is still a page
    pageOpen_ = false;
    // An image holds one page: it is complete once the painter lets go of it. Ending a
    // printer's document sends it as a job.
    if ((image_ || documentPerPage_) && !painter_->end()) failed_ = true;
    if (!failed_) ++pagesEnded_;
    return !failed_;
}

bool PaginatedDevice::Finish() {
    if (!worker_) return FinishNow();
    worker_->Post([this] { FinishNow(); });
    worker_->WaitUntilIdle();
    return !failed_;
}

void PaginatedDevice::WaitUntilOut() {
    if (worker_) worker_->WaitUntilIdle();
}

bool PaginatedDevice::FinishNow() {
    try {
        if (painter_->isActive() && !painter_->end()) failed_ = true;
    } catch (const std::bad_alloc&) {
        failed_ = true;
        outOfMemory_ = true;
    }
    pageOpen_ = false;
    return !failed_;
}

QFont PaginatedDevice::CurrentFont() const {
    return FontOf(fontName_, fontSize_);
}

void PaginatedDevice::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    const QPointF from(x1 * dotsPerTwipX_, y1 * dotsPerTwipY_);
    const QPointF to(x2 * dotsPerTwipX_, y2 * dotsPerTwipY_);
    Draw([this, from, to, colour, width = drawWidth_] {
        QPainter* painter = Page();
        if (!painter) return;
        painter->setPen(QPen(platform::ToQColor(colour), width, Qt::SolidLine, Qt::SquareCap));
        painter->drawLine(from, to);
    });
    currentX_ = x2;
    currentY_ = y2;
}

void PaginatedDevice::Print(const QString& text) {
    const QFontMetricsF metrics(CurrentFont(), &MetricsDevice());
    const QPointF at(currentX_ * dotsPerTwipX_, currentY_ * dotsPerTwipY_ + metrics.ascent());
    // The worker makes its own font: nothing of it is shared between threads.
    Draw([this, at, text, name = fontName_, points = fontSize_] {
        if (QPainter* painter = Page()) {
            painter->setFont(FontOf(name, points));
            painter->setPen(Qt::black);
            painter->drawText(at, text);
        }
    });
    currentX_ = 0;
    currentY_ += metrics.height() / dotsPerTwipY_;
}

double PaginatedDevice::TextWidth(const QString& text) const {
    const QFontMetricsF metrics(CurrentFont(), &MetricsDevice());
    return metrics.horizontalAdvance(text) / dotsPerTwipX_;
}

// A picture to draw: a 32-bit image, or pixels in the image layout that are scaled straight
// from there (the same result as from their 32-bit image, without making it).
class PaginatedDevice::Source {
public:
    explicit Source(const QImage& image) : image_(&image) {}
    explicit Source(const DibPicture& dib) : dib_(&dib) {}

    QSize Size() const { return image_ ? image_->size() : QSize(dib_->width, dib_->height); }
    bool HasAlpha() const { return image_ && image_->hasAlphaChannel(); }
    QImage Whole() const { return image_ ? *image_ : ToImage(*dib_); }
    QImage Scaled(QSize size) const {
        return image_ ? platform::SmoothScaled(*image_, size)
                      : platform::SmoothScaledDib(dib_->pixels.data(), dib_->width, dib_->height,
                                                  size);
    }

private:
    const QImage* image_ = nullptr;
    const DibPicture* dib_ = nullptr;
};

void PaginatedDevice::PaintPicture(const QImage& picture, double x, double y, double width,
                                   double height) {
    if (picture.isNull() || !(width > 0) || !(height > 0)) return;
    const QRectF rect(x * dotsPerTwipX_, y * dotsPerTwipY_, width * dotsPerTwipX_,
                      height * dotsPerTwipY_);
    Draw([this, picture, rect, width, height] {
        DrawPicture(Source(picture), rect, width, height);
    });
}

void PaginatedDevice::PaintDib(DibPicture picture, double x, double y, double width,
                               double height) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || !(width > 0) ||
        !(height > 0))
        return;
    const QRectF rect(x * dotsPerTwipX_, y * dotsPerTwipY_, width * dotsPerTwipX_,
                      height * dotsPerTwipY_);
    // std::function wants a copyable step.
    auto pixels = std::make_shared<DibPicture>(std::move(picture));
    Draw([this, pixels, rect, width, height] {
        DrawPicture(Source(*pixels), rect, width, height);
        pixels->pixels.reset();
    });
}

void PaginatedDevice::DrawPicture(const Source& picture, const QRectF& rect, double width,
                                  double height) {
    QPainter* painter = Page();
    if (!painter) return;
    // Scaled here, on this thread: Qt's smooth scaling waits for worker threads that may never
    // start when memory is short. A picture that cannot be made fails the page.
    const auto made = [&](QImage result) {
        if (result.isNull()) {
            failed_ = true;
            outOfMemory_ = true;
        }
        return result;
    };
    const QSize size = picture.Size();
    if (image_) {
        // Shrunk smoothly to exactly the pixels it covers, then copied as it is.
        const QRect pixels = rect.toRect();
        if (pixels.isEmpty()) return;
        const QImage fitted = size == pixels.size() && !picture.HasAlpha()
                                  ? made(picture.Whole())
                                  : made(picture.Scaled(pixels.size()));
        if (!fitted.isNull()) painter->drawImage(pixels.topLeft(), fitted);
        return;
    }
    // A printer or PDF gets the picture at no more detail than it can use: less to encode and
    // to send. Pictures without transparency go to a PDF as JPEG with no mask.
    const int maxW = static_cast<int>(std::ceil(width / TwipsPerInch * pictureDpi_));
    const int maxH = static_cast<int>(std::ceil(height / TwipsPerInch * pictureDpi_));
    const bool shrink = pictureDpi_ > 0 && (size.width() > maxW || size.height() > maxH);
    const QImage source = !shrink && !picture.HasAlpha()
                              ? made(picture.Whole())
                              : made(picture.Scaled(shrink ? QSize(std::min(size.width(), maxW),
                                                                   std::min(size.height(), maxH))
                                                           : size));
    if (!source.isNull()) painter->drawImage(rect, source);
}

} // namespace vellora::layout
