// The composition's work surfaces on screen ("view temp form"): the decoded source picture,
// mask and background art, the outline brush, the page target and the two scratch boxes.
// Clicking one copies its picture into the inspection image and shows its size in pixels.
// Closing only hides the window; the surfaces live in the composition.
#pragma once

#include <QWidget>

class QLabel;

namespace vellora::composition {
struct TempForm;
}

namespace vellora::mainwindow {

class TempFormWindow : public QWidget {
    Q_OBJECT
public:
    explicit TempFormWindow(composition::TempForm& surfaces, QWidget* parent = nullptr);

    // Repaints every surface (after the composition drew into them).
    void Refresh();

private:
    void Inspect(const QImage& picture);

    QLabel* inspected_;
    QLabel* sizeLabel_;
};

} // namespace vellora::mainwindow
