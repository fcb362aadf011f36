// One month selector box of the main window: shows the month's thumbnail, reports a released
// mouse button, and takes a JPEG or BMP dropped on it.
#pragma once

#include "app/main/PictureBoxView.h"

class QMimeData;

namespace vellora::mainwindow {

class MonthBox : public PictureBoxView {
    Q_OBJECT
public:
    MonthBox(int month, QWidget* parent = nullptr);

    int Month() const { return month_; }
    // The box of the month being edited is framed.
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }

signals:
    void Released(int month, Qt::MouseButton button, QPoint globalPos);
    void PictureDropped(int month, const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space or Enter acts as a left click, the menu key or Shift+F10 as a right click.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int month_;
    bool selected_ = false;
};

// The local file of a drag, when it carries exactly one.
QString DraggedFile(const QMimeData* mime);

} // namespace vellora::mainwindow
