// The full-size page window: the print-quality page in a picture viewer at 100 %, with scroll
// bars, zoom from 25 % to 400 % (Ctrl + wheel, + and -, Ctrl+0 for 100 %) and the zoom in its
// status line. Closing hides it and lets go of the page.
#pragma once

#include <QMainWindow>

class QAction;
class QImage;
class QLabel;

namespace vellora::platform {
class PictureBox;
}

namespace vellora::viewer {

class PicControl;

class MainViewForm : public QMainWindow {
    Q_OBJECT

public:
    // With a parent the form is still a window of its own, owned by the parent.
    explicit MainViewForm(QWidget* parent = nullptr);

    // Shows a copy of the page at 100 % from its top-left corner, then shows and raises the
    // window (not modal).
    void ShowPage(const platform::PictureBox& pictureFullSize);
    void ShowPage(const QImage& page);

    PicControl& Viewer() { return *viewer_; }
    double Zoom() const;

    void ZoomIn();
    void ZoomOut();
    void ActualSize();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Zooms by steps keeping the page point under anchor (pixels of the viewer) in place.
    void StepZoom(int steps, QPointF anchor);
    void SetZoom(double zoom, QPointF anchor);
    QPointF ViewCentre() const;
    void ShowZoom(double zoom);
    void Present();

    PicControl* viewer_;
    QLabel* zoomLabel_;
    QLabel* sizeLabel_;
    QAction* zoomInAction_;
    QAction* zoomOutAction_;
    QAction* actualSizeAction_;
    bool sized_ = false;
};

} // namespace vellora::viewer
