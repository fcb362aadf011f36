// A paginated drawing device: A4 portrait pages of 11904 x 16836 twips drawn with a QPainter,
// onto a printer or PDF writer (one page after another) or into a raster image (each page
// starts on white). Lines are DrawWidth dots of the paint device wide; text sizes are points.
#pragma once

#include "app/composition/ComposeMonth.h"
#include "app/layout/DrawingDevice.h"

#include <QImage>
#include <QPainter>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPaintDevice;

namespace vellora::layout {

inline constexpr double PageWidthTwips = composition::A4WidthTwips;
inline constexpr double PageHeightTwips = composition::A4HeightTwips;

class PaginatedDevice final : public PrinterDevice {
public:
    // Pages of a printer or PDF writer, which must outlive the device. A picture painted with
    // more detail than pictureDpi over its rectangle is first shrunk to that (0: no limit).
    // Overlapped, the drawing of a page (shrinking, encoding, text) runs on a worker thread of
    // the device while its caller makes the next page, with the same output: a page's pixels
    // are kept until they are out, EndPage waits only for the page before, and a failure shows
    // at a later EndPage or at Finish. The pages must then be touched only through the device
    // until Finish.
    explicit PaginatedDevice(QPagedPaintDevice& pages, int pictureDpi = 0, bool overlap = false);
    // Pages drawn into the image (see NewPageImage), which must outlive the device.
    explicit PaginatedDevice(QImage& page);
    // Ends the document if Finish was not called.
    ~PaginatedDevice() override;
    PaginatedDevice(const PaginatedDevice&) = delete;
    PaginatedDevice& operator=(const PaginatedDevice&) = delete;

    // A white A4 portrait image at dpi dots per inch, for the image constructor.
    static QImage NewPageImage(int dpi);

    int PagesEnded() const { return pagesEnded_; }
    // True: every page ends its document, so that each page of a printer is a print job of its
    // own; the next page starts a new document.
    void SetDocumentPerPage(bool perPage) { documentPerPage_ = perPage; }
    // Names each document just before it begins (a printer's job title), on the thread that
    // draws it, so that nothing else touches the pages while they are drawn.
    void SetDocumentNamer(std::function<void(const QString& name)> namer);
    // The name the next document begins with; a document already begun keeps its name (all
    // pages of a file share the first).
    void NameNextDocument(const QString& name);
    // True once a page could not be output.
    bool Failed() const { return failed_; }
    // Ends the document (after every page handed over is out); false when anything could not
    // be output.
    bool Finish();
    // Waits until every page handed over is out (or failed).
    void WaitUntilOut();
    // True once a picture could not be drawn for want of memory (the page then fails).
    bool OutOfMemory() const { return outOfMemory_; }

    void SetPortraitA4() override;
    bool EndPage() override;

    double Width() const override { return PageWidthTwips; }
    double Height() const override { return PageHeightTwips; }
    double CurrentX() const override { return currentX_; }
    double CurrentY() const override { return currentY_; }
    void SetCurrentX(double x) override { currentX_ = x; }
    void SetCurrentY(double y) override { currentY_ = y; }
    int32_t FillColor() const override { return fillColour_; }
    void SetFillColor(int32_t colour) override { fillColour_ = colour; }
    int DrawWidth() const override { return drawWidth_; }
    void SetDrawWidth(int dots) override { drawWidth_ = dots < 1 ? 1 : dots; }
    QString FontName() const override { return fontName_; }
    void SetFontName(const QString& name) override { fontName_ = name; }
    double FontSize() const override { return fontSize_; }
    void SetFontSize(double points) override { fontSize_ = points; }
    void SetTransparentText() override {} // text never paints a background here
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
    void Print(const QString& text) override;
    double TextWidth(const QString& text) const override;
    void PaintPicture(const QImage& picture, double x, double y, double width,
                      double height) override;
    void PaintDib(DibPicture picture, double x, double y, double width, double height) override;

private:
    class Worker;
    class Source;

    PaginatedDevice(QPaintDevice& target, QPagedPaintDevice* pages, QImage* image, int pictureDpi,
                    bool overlap);
    // The painter on the current page, opening a page when none is open; null after a failure.
    QPainter* Page();
    QFont CurrentFont() const;
    // Runs the drawing step now, or queues it for the worker.
    void Draw(std::function<void()> step);
    void DrawPicture(const Source& picture, const QRectF& rect, double width, double height);
    bool EndPageNow();
    bool FinishNow();
    // Ends the painter for good, as the device goes.
    void EndDocument();
    // Where text is measured: a stand-in of the target's resolution when the target is being
    // drawn on by the worker.
    const QPaintDevice& MetricsDevice() const;

    QPaintDevice& target_;
    QPagedPaintDevice* pages_;
    QImage* image_;
    int pictureDpi_;
    double dotsPerTwipX_;
    double dotsPerTwipY_;
    // Held by pointer so that a painter whose end ran out of memory can be abandoned.
    std::unique_ptr<QPainter> painter_ = std::make_unique<QPainter>();
    bool pageOpen_ = false;
    bool documentPerPage_ = false;
    bool a4Set_ = false;
    std::atomic<bool> failed_ = false;
    std::atomic<bool> outOfMemory_ = false;
    std::atomic<int> pagesEnded_ = 0;
    QImage metrics_;
    // Touched by the drawing steps only.
    std::function<void(const QString&)> namer_;
    std::optional<QString> nextName_;
    // Last: it finishes its queue before the rest goes.
    std::unique_ptr<Worker> worker_;

    double currentX_ = 0;
    double currentY_ = 0;
    int32_t fillColour_ = 0;
    int drawWidth_ = 1;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 8.25;
};

} // namespace vellora::layout
