#include "app/layout/PaginatedDevice.h"

#include "platform/Colour.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>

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
    if (painter_.isActive()) painter_.end();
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
    if (!Page()) return false; // an empty page is still a page
    pageOpen_ = false;
    // An image holds one page: it is complete once the painter lets go of it. Ending a
    // printer's document sends it as a job.
    if ((image_ || documentPerPage_) && !painter_.end()) failed_ = true;
    if (!failed_) ++pagesEnded_;
    return !failed_;
}

bool PaginatedDevice::Finish() {
    if (painter_.isActive() && !painter_.end()) failed_ = true;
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
