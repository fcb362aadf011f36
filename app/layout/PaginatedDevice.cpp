#include "app/layout/PaginatedDevice.h"

#include "platform/Colour.h"
#include "platform/SmoothScale.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>
#include <new>

namespace vellora::layout {
namespace {

constexpr double TwipsPerInch = 1440;
constexpr double InchesPerMeter = 1 / 0.0254;

} // namespace

PaginatedDevice::PaginatedDevice(QPaintDevice& target, QPagedPaintDevice* pages, QImage* image,
                                 int pictureDpi)
    : target_(target), pages_(pages), image_(image), pictureDpi_(pictureDpi),
      dotsPerTwipX_(target.logicalDpiX() / TwipsPerInch),
      dotsPerTwipY_(target.logicalDpiY() / TwipsPerInch) {}

PaginatedDevice::PaginatedDevice(QPagedPaintDevice& pages, int pictureDpi)
    : PaginatedDevice(pages, &pages, nullptr, pictureDpi) {}

PaginatedDevice::PaginatedDevice(QImage& page)
    : PaginatedDevice(page, nullptr, &page, page.logicalDpiX()) {}

PaginatedDevice::~PaginatedDevice() {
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
    if (!Page()) return false; // an empty page is still a page
    pageOpen_ = false;
    // An image holds one page: it is complete once the painter lets go of it. Ending a
    // printer's document sends it as a job.
    if ((image_ || documentPerPage_) && !painter_->end()) failed_ = true;
    if (!failed_) ++pagesEnded_;
    return !failed_;
}

bool PaginatedDevice::Finish() {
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
    QFont font(fontName_);
    font.setPointSizeF(fontSize_ > 0 ? fontSize_ : 1);
    return font;
}

void PaginatedDevice::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    QPainter* painter = Page();
    if (!painter) return;
    painter->setPen(QPen(platform::ToQColor(colour), drawWidth_, Qt::SolidLine, Qt::SquareCap));
    painter->drawLine(QPointF(x1 * dotsPerTwipX_, y1 * dotsPerTwipY_),
                      QPointF(x2 * dotsPerTwipX_, y2 * dotsPerTwipY_));
    currentX_ = x2;
    currentY_ = y2;
}

void PaginatedDevice::Print(const QString& text) {
    const QFont font = CurrentFont();
    const QFontMetricsF metrics(font, &target_);
    if (QPainter* painter = Page()) {
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawText(
            QPointF(currentX_ * dotsPerTwipX_, currentY_ * dotsPerTwipY_ + metrics.ascent()), text);
    }
    currentX_ = 0;
    currentY_ += metrics.height() / dotsPerTwipY_;
}

double PaginatedDevice::TextWidth(const QString& text) const {
    const QFontMetricsF metrics(CurrentFont(), &target_);
    return metrics.horizontalAdvance(text) / dotsPerTwipX_;
}

void PaginatedDevice::PaintPicture(const QImage& picture, double x, double y, double width,
                                   double height) {
    if (picture.isNull() || !(width > 0) || !(height > 0)) return;
    QPainter* painter = Page();
    if (!painter) return;
    const QRectF rect(x * dotsPerTwipX_, y * dotsPerTwipY_, width * dotsPerTwipX_,
                      height * dotsPerTwipY_);
    // Scaled here, on this thread: Qt's smooth scaling waits for worker threads that may never
    // start when memory is short. A picture that cannot be made fails the page.
    const auto scaled = [&](QSize size) {
        QImage result = platform::SmoothScaled(picture, size);
        if (result.isNull()) {
            failed_ = true;
            outOfMemory_ = true;
        }
        return result;
    };
    if (image_) {
        // Shrunk smoothly to exactly the pixels it covers, then copied as it is.
        const QRect pixels = rect.toRect();
        if (pixels.isEmpty()) return;
        if (picture.size() == pixels.size() && !picture.hasAlphaChannel()) {
            painter->drawImage(pixels.topLeft(), picture);
            return;
        }
        const QImage fitted = scaled(pixels.size());
        if (!fitted.isNull()) painter->drawImage(pixels.topLeft(), fitted);
        return;
    }
    // A printer or PDF gets the picture at no more detail than it can use: less to encode and
    // to send. Pictures without transparency go to a PDF as JPEG with no mask.
    const int maxW = static_cast<int>(std::ceil(width / TwipsPerInch * pictureDpi_));
    const int maxH = static_cast<int>(std::ceil(height / TwipsPerInch * pictureDpi_));
    const bool shrink = pictureDpi_ > 0 && (picture.width() > maxW || picture.height() > maxH);
    if (!shrink && !picture.hasAlphaChannel()) {
        painter->drawImage(rect, picture);
        return;
    }
    const QImage source =
        scaled(shrink ? QSize(std::min(picture.width(), maxW), std::min(picture.height(), maxH))
                      : picture.size());
    if (!source.isNull()) painter->drawImage(rect, source);
}

} // namespace vellora::layout
