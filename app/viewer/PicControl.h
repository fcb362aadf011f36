// A zoomable, scrolled view of one image, drawn as a grid of 8 x 8 cells that are repainted
// only where something changed.
//
// The control shows ShownImage. BufferImage holds the whole view: each marked cell is scaled
// into its place there and copied from there into the cell's own picture box. Nothing is
// drawn until InitializePictureGrid has run. Code that draws into ShownImage marks what it
// changed with MarkRectDirty and then calls PaintDirtyCells (or RefreshPictureGrid for all).
//
// Paint methods: 1 paints with the brush image (SetBrushImage): moving the pointer shows the
// brush as a cursor stamped with an undo copy, pressing the left button paints; 2 is the circle
// test. Any other value only views: dragging with the left button moves the picture. The brush
// cursor disappears when the pointer leaves the picture (checked by a timer).
//
// The brush cursor lives in the image library's one undo slot; code that uses that slot itself
// while the cursor shows should call SetPaintMethod(0) first, which erases the cursor.
#pragma once

#include "app/viewer/ViewGeometry.h"
#include "image/cDIBSection.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QImage;
class QScrollBar;
class QTimer;

namespace vellora::platform {
class PictureBox;
}

namespace vellora::viewer {

class PicCell;

class PicControl : public QWidget {
    Q_OBJECT

public:
    // Colour of the circle test.
    static constexpr int32_t CircleColour = 255555;
    // Zoom limits of SetPicZoom and ZoomAt, in percent.
    static constexpr double MinZoom = 1;
    static constexpr double MaxZoom = 10000;

    explicit PicControl(QWidget* parent = nullptr);
    ~PicControl() override;

    // Stores the paint method (1 brush painting, 2 circle test, anything else viewing); a
    // brush cursor on screen is erased when the method changes.
    void SetPaintMethod(int32_t PaintMethod);
    int32_t PaintMethod() const { return paintMethod_; }
    // Refreshes 20 times and shows the elapsed seconds in a message box.
    void RefreshPictureGridTest();
    // Marks every cell and paints.
    void RefreshPictureGrid();
    // Fills ShownImage with the colour value and refreshes.
    void ClsToColour(int32_t colour);
    // Builds the grid at the control's size, shows a blank picture at zoom 100 from the
    // top-left corner and starts the cursor timer.
    void InitializePictureGrid();
    // Zoom in percent; the view's top-left corner stays on the same image point. Values
    // outside MinZoom .. MaxZoom are pinned to them; a zoom that is not a positive number is
    // ignored.
    void SetPicZoom(double zoom);

    // Zooms keeping the image point under anchor (pixels of the control) in place.
    void ZoomAt(double zoom, QPointF anchor);
    double Zoom() const { return geometry_.Zoom; }
    // The view's top-left corner in image pixels; negative on an axis where a picture smaller
    // than the view is centred.
    double ScrollX() const { return geometry_.ScrollX; }
    double ScrollY() const { return geometry_.ScrollY; }

    // Replaces ShownImage with a copy of the picture (the brush cursor is erased first),
    // keeps the zoom, moves to the top-left corner and refreshes.
    void ShowPicture(const platform::PictureBox& picture);
    void ShowPicture(const QImage& picture);
    void ShowPicture(const image::cDIBSection& picture);

    // The brush of paint method 1, read when it paints (for example the composition's
    // BrushImage): its blue byte is the weight. It must outlive its use here; null turns
    // brush painting off.
    void SetBrushImage(const image::cDIBSection* brush);
    void SetBrushColour(int32_t colour) { brushColour_ = colour; }
    bool CursorShown() const { return cursorShown_; }

    // Image twips of a point of the control (pixels).
    QPointF ControlToImage(QPointF controlPixels) const;
    // Marks the cells that the image rectangle centred on (x, y) touches; all in image twips.
    void MarkRectDirty(double x, double y, double halfWidth, double halfHeight);
    // Repaints the marked cells, then lets other events run. A call while it runs returns at
    // once; what it marked is painted right after.
    void PaintDirtyCells();

    image::cDIBSection& BufferImage() { return bufferImage_; }
    image::cDIBSection& ShownImage() { return shownImage_; }
    image::cDIBSection& PatternImage() { return patternImage_; }

    bool IsInitialised() const { return initialised_; }
    int Columns() const { return geometry_.Columns; }
    int Rows() const { return geometry_.Rows; }
    // Cell k = row x Columns + column; null before InitializePictureGrid.
    PicCell* Cell(int k) const;
    // The area the cells cover, in pixels of the control.
    QRect GridRect() const { return {0, 0, geometry_.GridWidth(), geometry_.GridHeight()}; }
    QScrollBar* HorizontalScrollBar() const { return hScroll_; }
    QScrollBar* VerticalScrollBar() const { return vScroll_; }

signals:
    // Ctrl + wheel: steps up (positive) or down at the pointer (pixels of the control).
    void ZoomRequested(int steps, QPointF anchor);
    void ZoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EraseBrushCursor();
    // Puts back the pixels under the cursor and marks them, without painting.
    void UndoBrushCursor();
    void ShowBrushCursor(QPointF imageTwips);
    // Paints permanently along the line from the last stamp to the point.
    void PaintStroke(QPointF imageTwips);
    void Stamp(QPointF imageTwips, bool createUndo);
    bool HasBrush() const;
    void DrawCircleTest(QPointF imageTwips);
    void TimerTick();
    void PaintBeyondImage(PicCell& cell, const QRect& place, const QRect& imageArea);
    // Cell sizes, cell places and BufferImage for the control's current size.
    void LayoutGrid();
    // Scroll bar ranges for the image, zoom and grid; the view position follows the bars.
    void SyncScrollBars();
    void ScrollBarMoved();
    void UpdatePointer();
    // Set where the cell must be repainted.
    unsigned char& Flag(int row, int column) {
        return cellFlags_[std::size_t(row * geometry_.Columns + column)];
    }

    image::cDIBSection bufferImage_;
    image::cDIBSection shownImage_;
    image::cDIBSection patternImage_;
    bool cursorShown_ = false;
    ViewGeometry geometry_;
    bool initialised_ = false;
    QPointF cursor_;                       // last pointer position, image twips
    std::vector<unsigned char> cellFlags_; // rows x columns
    bool paintFlag_ = false;
    int32_t paintMethod_ = 0;

    std::vector<PicCell*> cells_; // owned as children
    QScrollBar* vScroll_;
    QScrollBar* hScroll_;
    QTimer* timer_;
    const image::cDIBSection* brush_ = nullptr;
    int32_t brushColour_ = 0;
    bool painting_ = false;
    bool repaintQueued_ = false;
    bool syncing_ = false;
    QSize syncedImageSize_;
    // Mouse state: a brush stroke or a drag of the picture in progress.
    bool stroking_ = false;
    bool panning_ = false;
    QPointF panStart_;
    QPointF panScrollStart_;
    int wheelRemainder_ = 0;
};

} // namespace vellora::viewer
