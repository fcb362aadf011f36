/*
 * Lays out one scrollable view per composition surface in a four-column grid, with an inspection
 * panel in the last cell. Each view keeps a reference to its surface's picture box and draws that
 * box's current image. Refresh resizes and repaints the views, so they show what the composition
 * last drew. A click on a view hands its image to Inspect, which shows the image and its size.
 */
#include "app/main/TempFormWindow.h"

#include "app/composition/MakeViews.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vellora::mainwindow {
namespace {

// One work surface at its own size, scrolled when larger than the window.
class SurfaceView : public QWidget {
public:
    // The box is held by reference, so it must outlive the view. clicked receives the box's image
    // on every mouse release.
    SurfaceView(const platform::PictureBox& box, std::function<void(const QImage&)> clicked)
        : box_(box), clicked_(std::move(clicked)) {}

    // A floor of 16 by 16 keeps an empty image's view visible and clickable.
    QSize sizeHint() const override { return box_.Image().size().expandedTo(QSize(16, 16)); }
    void Resync() {
        // The scroll area does not resize this widget, so a fixed size equal to the picture makes
        // the scroll area show scroll bars when the picture is larger than it.
        setFixedSize(sizeHint());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.drawImage(QPoint(0, 0), box_.Image());
    }
    void mouseReleaseEvent(QMouseEvent*) override { clicked_(box_.Image()); }

private:
    const platform::PictureBox& box_;
    std::function<void(const QImage&)> clicked_;
};

} // namespace

// Qt::Window makes this a top-level window of its own, even though it has a parent.
TempFormWindow::TempFormWindow(composition::TempForm& surfaces, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TempForm"));
    setWindowTitle(tr("Vellora: work surfaces"));

    const std::pair<const char*, const platform::PictureBox*> boxes[] = {
        {"MasterFrontPic", &surfaces.MasterFrontPic},
        {"MaskPic", &surfaces.MaskPic},
        {"MasterBackgroundPic", &surfaces.MasterBackgroundPic},
        {"BrushPic", &surfaces.BrushPic},
        {"ZozTempPreview", &surfaces.ZozTempPreview},
        {"DibLoadTemp", &surfaces.DibLoadTemp},
        {"TempPic", &surfaces.TempPic},
    };

    auto* grid = new QGridLayout;
    int i = 0;
    // With seven surfaces, i/4 and i%4 put the first four in row 0 and the other three in row 1,
    // columns 0 to 2. That leaves row 1, column 3 for the inspection panel.
    for (const auto& [name, box] : boxes) {
        auto* view = new SurfaceView(*box, [this](const QImage& p) { Inspect(p); });
        view->setObjectName(QString::fromLatin1(name));
        auto* scroll = new QScrollArea;
        scroll->setWidget(view);
        scroll->setMinimumSize(160, 120);
        auto* group = new QGroupBox(QString::fromLatin1(name));
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(scroll);
        grid->addWidget(group, i / 4, i % 4);
        ++i;
    }

    inspected_ = new QLabel;
    inspected_->setObjectName(QStringLiteral("Image1"));
    inspected_->setMinimumSize(160, 120);
    inspected_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* inspectScroll = new QScrollArea;
    inspectScroll->setWidget(inspected_);
    // Unlike the surface views, the inspection label is resized by its own scroll area.
    inspectScroll->setWidgetResizable(true);
    sizeLabel_ = new QLabel;
    sizeLabel_->setObjectName(QStringLiteral("Label1"));
    auto* inspect = new QGroupBox(tr("Inspected picture"));
    auto* inspectLayout = new QVBoxLayout(inspect);
    inspectLayout->addWidget(sizeLabel_);
    inspectLayout->addWidget(inspectScroll);
    grid->addWidget(inspect, 1, 3);

    setLayout(grid);
    resize(1100, 700);
}

void TempFormWindow::Refresh() {
    for (QWidget* child : findChildren<QWidget*>()) {
        // SurfaceView has no Q_OBJECT macro, so qobject_cast cannot pick it out, but dynamic_cast
        // can.
        if (auto* view = dynamic_cast<SurfaceView*>(child)) view->Resync();
    }
}

void TempFormWindow::Inspect(const QImage& picture) {
    inspected_->setPixmap(QPixmap::fromImage(picture));
    inspected_->adjustSize();
    sizeLabel_->setText(QStringLiteral("X: %1  Y: %2").arg(picture.width()).arg(picture.height()));
}

} // namespace vellora::mainwindow
