// The slot tiles of a library picker, as the library sees them. The window implements it; the
// library paints thumbnails and writes captions through it and never touches a widget.
#pragma once

#include <QSize>
#include <QString>

namespace vellora::image {
class cDIBSection;
}

namespace vellora::properties {

class ArtTiles {
public:
    virtual ~ArtTiles() = default;

    // The pixel size of tile `slot` (1..16): the size a thumbnail is built at.
    virtual QSize TileSize(int slot) const = 0;
    // Shows the thumbnail in tile `slot`. May come before or after BuildPicker.
    virtual void PaintTile(int slot, const image::cDIBSection& thumb) = 0;
    virtual void SetTileCaption(int slot, const QString& caption) = 0;
    // Creates (or reuses) tiles 1..16 and captions them (the store's Caption: the display name
    // for slots within the library, "Not Used" beyond it). Keeps what the tiles show.
    virtual void BuildPicker() = 0;
};

} // namespace vellora::properties
