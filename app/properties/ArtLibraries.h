// The two process-wide art libraries, background art and masks, under the names the properties
// window forwards to. Headless; the window owns one for the life of the program.
#pragma once

#include "app/properties/ArtLibrary.h"
#include "app/properties/ArtLibraryStore.h"
#include "app/properties/ArtNames.h"
#include "app/properties/ArtTiles.h"

namespace vellora::properties {

class ArtLibraries {
public:
    // See ArtLibraryStore: `editorImage` carries the background-art thumbnails; an empty
    // `dataFolder` means settings::DataFolder().
    ArtLibraries(composition::MakeViews& views, image::cDIBSection& editorImage,
                 ArtTiles& backArtTiles, ArtTiles& maskTiles, const QString& dataFolder = {});

    // The project loader's order: masks first, then background art. Each loads once per run.
    void LoadLibraries() {
        LoadMasks();
        LoadBackArts();
    }

    void LoadBackArts() { backArts_.Load(); }
    void LoadMasks() { masks_.Load(); }
    void CheckBackArtMods() { backArts_.CheckMods(); }
    void CheckMaskMods() { masks_.CheckMods(); }
    bool SaveBackArts() { return backArts_.Save(); }
    bool SaveMasks() { return masks_.Save(); }
    bool ReloadBackArtSlot(int i) { return backArts_.ReloadSlot(i); }
    bool ReloadMaskSlot(int i) { return masks_.ReloadSlot(i); }
    void LoadNewBackArtFile(int i) { backArts_.LoadNewFile(i); }
    void LoadNewMaskFile(int i) { masks_.LoadNewFile(i); }
    // The two maintenance copies: each library written with every file time zero.
    bool ConvertBackArt() { return backArts_.SaveConverted(); }
    bool ConvertMask() { return masks_.SaveConverted(); }

    const ArtLibrary& BackArts() const { return backArts_.Library(); }
    const ArtLibrary& Masks() const { return masks_.Library(); }
    QString BackArtDataFile() const { return backArts_.DataFile(); }
    QString MaskDataFile() const { return masks_.DataFile(); }

    ArtLibraryStore& BackArtStore() { return backArts_; }
    ArtLibraryStore& MaskStore() { return masks_; }
    const ArtLibraryStore& BackArtStore() const { return backArts_; }
    const ArtLibraryStore& MaskStore() const { return masks_; }
    ArtLibraryStore& Store(ArtKind kind) { return kind == ArtKind::BackArt ? backArts_ : masks_; }

private:
    ArtLibraryStore backArts_;
    ArtLibraryStore masks_;
};

} // namespace vellora::properties
