// A library picker: a column of 16 slot tiles with their captions in a frame, and the scroll
// bar that brings every slot into view. A left click chooses a slot's art, a right click loads
// a new file into the slot (the window decides what a click does).
#pragma once

#include "app/properties/ArtTiles.h"

#include <QGroupBox>
#include <QImage>

#include <array>

class QLabel;
class QScrollBar;

namespace vellora::properties {

class ArtLibraryStore;

// One tile: the slot's thumbnail.
class ArtTile : public QWidget {
    Q_OBJECT
public:
    ArtTile(int slot, QWidget* parent);
    int Slot() const { return slot_; }
    void SetThumb(QImage thumb);
    const QImage& Thumb() const { return thumb_; }

signals:
    void clicked(int slot, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int slot_;
    QImage thumb_;
};

struct ArtPickerNames {
    QString title; // the frame's caption
    QString tile;  // object names
    QString label;
    QString scrollBar;
    QString tileTip;
};

class ArtPicker : public QGroupBox, public ArtTiles {
    Q_OBJECT
public:
    static constexpr int SlotCount = 16;
    static constexpr int VisibleTiles = 4;

    ArtPicker(const ArtPickerNames& names, QWidget* parent = nullptr);

    // The library whose captions BuildPicker writes; may be set after construction.
    void SetStore(const ArtLibraryStore* store) { store_ = store; }

    QSize TileSize(int slot) const override;
    void PaintTile(int slot, const image::cDIBSection& thumb) override;
    void SetTileCaption(int slot, const QString& caption) override;
    void BuildPicker() override;

    // Places every tile from the scroll bar's value (the first slot shown is value + 1).
    void Scroll();
    QScrollBar* ScrollBar() const { return scroll_; }
    ArtTile* Tile(int slot) const;
    QLabel* Label(int slot) const;

signals:
    void tileClicked(int slot, Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Gap() const;
    QSize TilePixels() const;

    QWidget* container_;
    QScrollBar* scroll_;
    std::array<ArtTile*, SlotCount + 1> tiles_{};
    std::array<QLabel*, SlotCount + 1> labels_{};
    const ArtLibraryStore* store_ = nullptr;
};

} // namespace vellora::properties
