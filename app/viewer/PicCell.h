// One cell of the picture grid: a picture box with a window of its own, so that repainting one
// cell leaves the others alone. The control paints into Box() and calls Box().Refresh().
#pragma once

#include "platform/PictureBox.h"

#include <QWidget>

namespace vellora::viewer {

class PicCell final : public QWidget {
    Q_OBJECT

public:
    explicit PicCell(QWidget* parent);

    platform::PictureBox& Box() { return box_; }
    const platform::PictureBox& Box() const { return box_; }
    // Places the cell and sizes its picture box, in pixels of the control.
    void Place(const QRect& rect);

    // How often the cell has painted itself since the last reset.
    int PaintCount() const { return paintCount_; }
    void ResetPaintCount() { paintCount_ = 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::PictureBox box_;
    int paintCount_ = 0;
};

} // namespace vellora::viewer
