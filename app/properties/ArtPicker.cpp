/*
 * Builds and lays out a library picker: a group box holding a fixed-size dark container with
 * sixteen ArtTile widgets and their caption labels, next to a vertical scroll bar whose value
 * picks the first slot shown. Scroll places every tile from that value, so the tiles outside the
 * four visible places lie outside the container and are clipped. The library fills the tiles
 * through the ArtTiles methods (PaintTile, SetTileCaption, BuildPicker). Tile clicks go out
 * through tileClicked with the slot and the mouse button, and wheel events over the container or
 * any tile are sent on to the scroll bar.
 */
#include "app/properties/ArtPicker.h"

#include "app/properties/ArtLibraryStore.h"
#include "app/settings/FormControls.h"
#include "image/cDIBSection.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vellora::properties {
namespace {

// The tile column's container, in pixels: four tiles fill its height.
constexpr int ContainerWidth = 120;
constexpr int ContainerHeight = 424;
// Gaps around and between the tiles, in twips.
constexpr double GapTwips = 150;

} // namespace

ArtTile::ArtTile(int slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    // The paint event fills the whole tile, so Qt need not clear the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ArtTile::SetThumb(QImage thumb) {
    thumb_ = std::move(thumb);
    update();
}

void ArtTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // The thumbnail is drawn at the top-left at its own size, not scaled; a null image leaves only
    // the base fill and the border.
    if (!thumb_.isNull()) painter.drawImage(0, 0, thumb_);
    painter.setPen(palette().color(QPalette::Mid));
    // Shrinking the rect by one pixel keeps the right and bottom lines of the border inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ArtTile::mousePressEvent(QMouseEvent* event) {
    // Every button is reported; the picker's owner decides what left and right clicks do.
    emit clicked(slot_, event->button());
}

ArtPicker::ArtPicker(const ArtPickerNames& names, QWidget* parent)
    : QGroupBox(names.title, parent), container_(new QWidget(this)), scroll_(new QScrollBar(this)) {
    container_->setFixedSize(ContainerWidth, ContainerHeight);
    container_->setObjectName(names.tile + QStringLiteral("Container"));
    container_->setAutoFillBackground(true);
    QPalette back = container_->palette();
    back.setColor(QPalette::Window, back.color(QPalette::Dark));
    container_->setPalette(back);
    container_->installEventFilter(this);

    scroll_->setObjectName(names.scrollBar);
    scroll_->setOrientation(Qt::Vertical);
    // Range 0..12 with a page of 4: value 12 shows slots 13 to 16, the last four.
    scroll_->setRange(0, SlotCount - VisibleTiles);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(VisibleTiles);
    scroll_->setFixedHeight(ContainerHeight);
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { Scroll(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(container_);
    layout->addWidget(scroll_);

    // Slots run from 1 to 16; index 0 of tiles_ and labels_ stays null.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        auto* tile = new ArtTile(slot, container_);
        tile->setObjectName(names.tile);
        settings::SetControlIndex(tile, slot);
        tile->setToolTip(names.tileTip);
        connect(tile, &ArtTile::clicked, this, &ArtPicker::tileClicked);
        auto* label = new QLabel(NotUsedCaption, container_);
        label->setObjectName(names.label);
        settings::SetControlIndex(label, slot);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setToolTip(names.tileTip);
        // Clicks on the caption belong to the tile under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The container has the same filter, so a wheel turned anywhere over the column reaches
        // eventFilter.
        tile->installEventFilter(this);
        tiles_[static_cast<size_t>(slot)] = tile;
        labels_[static_cast<size_t>(slot)] = label;
    }
    // Places the new tiles for scroll value 0, which shows slots 1 to 4.
    Scroll();
}

int ArtPicker::Gap() const {
    // Converts the twip gap to vertical pixels, at least 1: at 15 twips per pixel, 150 twips give
    // 10 pixels.
    return std::max(1, int(std::lround(GapTwips / platform::TwipsPerPixelY())));
}

QSize ArtPicker::TilePixels() const {
    const int gap = Gap();
    // With a 10 pixel gap: width 120 - 2 * 10 = 100, height (424 - 5 * 10) / 4 = 93 after integer
    // division.
    return {ContainerWidth - 2 * gap, (ContainerHeight - (VisibleTiles + 1) * gap) / VisibleTiles};
}

QSize ArtPicker::TileSize(int) const {
    // All slots share one size, whatever slot is asked for.
    return TilePixels();
}

ArtTile* ArtPicker::Tile(int slot) const {
    // Slots outside 1..16, 0 included, give null, so callers may pass any slot.
    return slot >= 1 && slot <= SlotCount ? tiles_[static_cast<size_t>(slot)] : nullptr;
}

QLabel* ArtPicker::Label(int slot) const {
    return slot >= 1 && slot <= SlotCount ? labels_[static_cast<size_t>(slot)] : nullptr;
}

void ArtPicker::PaintTile(int slot, const image::cDIBSection& thumb) {
    ArtTile* tile = Tile(slot);
    if (!tile) return;
    // At least 1 x 1, so a thumbnail of zero size still gives a non-null image; it is white under
    // whatever the thumbnail paints.
    QImage picture(std::max(1, thumb.Width()), std::max(1, thumb.Height()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    thumb.PaintPicture(platform::DeviceContext(picture));
    tile->SetThumb(std::move(picture));
}

void ArtPicker::SetTileCaption(int slot, const QString& caption) {
    if (QLabel* label = Label(slot)) label->setText(caption);
}

void ArtPicker::BuildPicker() {
    for (int slot = 1; slot <= SlotCount; ++slot)
        SetTileCaption(slot, store_ ? store_->Caption(slot) : NotUsedCaption);
    // Captions change but thumbnails are kept; the tiles are only placed again.
    Scroll();
}

void ArtPicker::Scroll() {
    const int gap = Gap();
    const QSize tile = TilePixels();
    const int pitch = tile.height() + gap;
    const int labelHeight = std::max(gap, fontMetrics().height() + 2);
    const int first = scroll_->value();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // With a 10 pixel gap and tiles 93 high the pitch is 103. At scroll value 2, slot 3 starts
        // at 10, slot 6 at 319 and slot 7 at 422, at the container's bottom edge, while slot 1
        // starts at -196, above the container.
        const int top = gap + pitch * (slot - 1 - first);
        tiles_[static_cast<size_t>(slot)]->setGeometry(gap, top, tile.width(), tile.height());
        // The caption lies along the bottom of its tile and is one text line plus 2 pixels high,
        // but never less than a gap.
        labels_[static_cast<size_t>(slot)]->setGeometry(gap, top + tile.height() - labelHeight,
                                                        tile.width(), labelHeight);
    }
}

bool ArtPicker::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the tiles scrolls the column.
    if (event->type() == QEvent::Wheel) {
        // The scroll bar handles the wheel and changes its value, which runs Scroll; returning
        // true keeps the tile or the container from handling it too.
        QApplication::sendEvent(scroll_, event);
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace vellora::properties
