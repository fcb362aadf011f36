// A widget that shows a picture box surface at its own size and reports the mouse on it in
// the surface's pixels.
#pragma once

#include <QWidget>

namespace vellora::platform {
class PictureBox;
}

namespace vellora::properties {

class SurfaceView : public QWidget {
    Q_OBJECT
public:
    // The surface must outlive the widget.
    SurfaceView(platform::PictureBox& surface, QWidget* parent = nullptr);
    ~SurfaceView() override;

    QSize sizeHint() const override;

signals:
    void pressed(QPoint pos, Qt::MouseButton button);
    void moved(QPoint pos, Qt::MouseButtons buttons);
    void released(QPoint pos, Qt::MouseButton button);
    // An arrow key, as a step of one pixel (dx, dy), while the view has the focus.
    void arrowKey(QPoint step, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    platform::PictureBox& surface_;
};

// The view rectangle: a moving dotted or dash-dot outline over the source view. It lets the
// mouse through to the view below.
class ViewShape : public QWidget {
    Q_OBJECT
public:
    explicit ViewShape(QWidget* parent);

    // The rectangle in the parent's pixels.
    void SetRect(const QRectF& rect);
    QRectF Rect() const { return rect_; }
    // Dotted or dash-dot.
    void SetDashDot(bool dashDot);
    bool DashDot() const { return dashDot_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF rect_;
    bool dashDot_ = false;
};

} // namespace vellora::properties
