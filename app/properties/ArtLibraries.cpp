/*
 * Builds both library stores, background art and masks, over the same views, editor image and data
 * folder, each with its own tiles.
 */
#include "app/properties/ArtLibraries.h"

namespace vellora::properties {

ArtLibraries::ArtLibraries(composition::MakeViews& views, image::cDIBSection& editorImage,
                           ArtTiles& backArtTiles, ArtTiles& maskTiles, const QString& dataFolder)
    : backArts_(ArtKind::BackArt, views, editorImage, backArtTiles, dataFolder),
      masks_(ArtKind::Mask, views, editorImage, maskTiles, dataFolder) {}

} // namespace vellora::properties
