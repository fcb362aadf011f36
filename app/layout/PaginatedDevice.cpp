#include "app/layout/PaginatedDevice.h"

#include "platform/Colour.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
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
    explicit Worker(std::atomic<bool>& failed) : failed_(failed), thread_([this] { Loop(); }) {}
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
            } catch (...) {
                failed_ = true; // out of memory while drawing: the output is incomplete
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
    if (!metrics_.isNull()) worker_ = std::make_unique<Worker>(failed_);
}

PaginatedDevice::PaginatedDevice(QPagedPaintDevice& pages, int pictureDpi, bool overlap)
    : PaginatedDevice(pages, &pages, nullptr, pictureDpi, overlap) {}

PaginatedDevice::PaginatedDevice(QImage& page)
    : PaginatedDevice(page, nullptr, &page, page.logicalDpiX(), false) {}

PaginatedDevice::~PaginatedDevice() {
    if (worker_) {
        worker_->Post([this] {
            if (painter_.isActive()) painter_.end();
        });
        worker_.reset();
    } else if (painter_.isActive()) {
        painter_.end();
    }
}

void PaginatedDevice::Draw(std::function<void()> step) {
    if (worker_)
        worker_->Post(std::move(step));
    else
        step();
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
    if (pageOpen_) return &painter_;
    if (!painter_.isActive()) {
        if (image_) image_->fill(Qt::white);
        if (!painter_.begin(&target_)) {
            failed_ = true;
            return nullptr;
        }
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    } else if (pages_ && !pages_->newPage()) {
        failed_ = true;
        return nullptr;
    }
    pageOpen_ = true;
    return &painter_;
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
    // An image holds one page: it is complete once the painter lets go of it.
    if (image_ && !painter_.end()) failed_ = true;
    if (!failed_) ++pagesEnded_;
    return !failed_;
}

bool PaginatedDevice::Finish() {
    if (!worker_) return FinishNow();
    worker_->Post([this] { FinishNow(); });
    worker_->WaitUntilIdle();
    return !failed_;
}

bool PaginatedDevice::FinishNow() {
    if (painter_.isActive() && !painter_.end()) failed_ = true;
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

void PaginatedDevice::PaintPicture(const QImage& picture, double x, double y, double width,
                                   double height) {
    if (picture.isNull() || !(width > 0) || !(height > 0)) return;
    const QRectF rect(x * dotsPerTwipX_, y * dotsPerTwipY_, width * dotsPerTwipX_,
                      height * dotsPerTwipY_);
    Draw([this, picture, rect, width, height] { DrawPicture(picture, rect, width, height); });
}

void PaginatedDevice::PaintDib(DibPicture picture, double x, double y, double width,
                               double height) {
    if (!worker_) {
        DrawingDevice::PaintDib(std::move(picture), x, y, width, height);
        return;
    }
    if (!(width > 0) || !(height > 0)) return;
    const QRectF rect(x * dotsPerTwipX_, y * dotsPerTwipY_, width * dotsPerTwipX_,
                      height * dotsPerTwipY_);
    // Made into a 32-bit image by the worker too; std::function wants a copyable step.
    auto pixels = std::make_shared<DibPicture>(std::move(picture));
    Draw([this, pixels, rect, width, height] {
        QImage image = ToImage(*pixels);
        pixels->pixels.reset();
        if (!image.isNull()) DrawPicture(image, rect, width, height);
    });
}

void PaginatedDevice::DrawPicture(const QImage& picture, const QRectF& rect, double width,
                                  double height) {
    QPainter* painter = Page();
    if (!painter) return;
    if (image_) {
        // Shrunk smoothly to exactly the pixels it covers, then copied as it is.
        const QRect pixels = rect.toRect();
        if (pixels.isEmpty()) return;
        if (picture.size() == pixels.size()) {
            painter->drawImage(pixels.topLeft(), picture);
        } else {
            painter->drawImage(
                pixels.topLeft(),
                picture.scaled(pixels.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        return;
    }
    // A printer or PDF gets the picture at no more detail than it can use: less to encode and
    // to send.
    const int maxW = static_cast<int>(std::ceil(width / TwipsPerInch * pictureDpi_));
    const int maxH = static_cast<int>(std::ceil(height / TwipsPerInch * pictureDpi_));
    QImage source = picture;
    if (pictureDpi_ > 0 && (source.width() > maxW || source.height() > maxH))
        source = source.scaled(std::min(source.width(), maxW), std::min(source.height(), maxH),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Pictures without transparency go to a PDF as JPEG with no mask.
    if (source.hasAlphaChannel()) source = source.convertToFormat(QImage::Format_RGB32);
    painter->drawImage(rect, source);
}

} // namespace vellora::layout
