// A widget that shows a picture box: the box follows the widget's size and every refresh of
// the box repaints the widget.
#pragma once

#include "platform/PictureBox.h"

#include <QWidget>

namespace vellora::mainwindow {

class PictureBoxView : public QWidget {
    Q_OBJECT
public:
    explicit PictureBoxView(QWidget* parent = nullptr);

    platform::PictureBox& Box() { return box_; }
    const platform::PictureBox& Box() const { return box_; }

    // Fills the box with white.
    void Clear();
    // Shows the picture stretched over the whole box.
    void ShowStretched(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::PictureBox box_;
};

} // namespace vellora::mainwindow
