// One art library (background art or masks) with its file: load once per run, verify against
// the picture files, reload a slot, put a new file into a slot, write the file. Headless: the
// picker's tiles are reached through ArtTiles, messages and the open dialog through the dialog
// service.
//
// The library file lives in the data folder (the program's folder for its own files). Sound
// behaviour beyond the plain format:
//  - a damaged library file is reported once, kept beside as "<name>.damaged" and replaced by a
//    fresh empty library;
//  - writes replace the file only once the new one is complete; a failed write is reported and
//    the program goes on with the library in memory;
//  - a verify that re-read stale slots writes the library, so the new thumbnails are kept.
#pragma once

#include "app/properties/ArtLibrary.h"

#include <QString>

namespace vellora::composition {
class MakeViews;
}
namespace vellora::image {
class cDIBSection;
}

namespace vellora::properties {

class ArtTiles;

enum class ArtKind { BackArt, Mask };

// Caption of a tile beyond the library.
inline const QString NotUsedCaption = QStringLiteral("Not Used");

// The open dialog for a slot's picture (both libraries use this title).
inline const QString SelectArtTitle = QStringLiteral("Select Mask to Load");
inline const QString ArtFileFilter =
    QStringLiteral("JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp");

// "BackArtData.bin" / "MaskData.bin".
QString ArtDataFileName(ArtKind kind);
// "BackGrounds" / "Masks": where a moved program looks for the library's pictures.
QString ArtSubFolder(ArtKind kind);
// "Error Loading Backgound File" / "Error Loading Mask File".
QString ArtLoadErrorText(ArtKind kind);

class ArtLibraryStore {
public:
    // `views` lends its work images (ShadowImage for every picture read, MaskImage for mask
    // thumbnails); background-art thumbnails are built in `editorImage`. `dataFolder` holds the
    // library file and is the folder compared with the recorded install folder; empty means
    // settings::DataFolder().
    ArtLibraryStore(ArtKind kind, composition::MakeViews& views, image::cDIBSection& editorImage,
                    ArtTiles& tiles, QString dataFolder = {});
    ArtLibraryStore(const ArtLibraryStore&) = delete;
    ArtLibraryStore& operator=(const ArtLibraryStore&) = delete;

    ArtKind Kind() const { return kind_; }

    // Once per run: reads the library file (creating it when missing), shows the thumbnails,
    // builds the picker and verifies. Later calls do nothing.
    void Load();
    // When the data folder is not the recorded install folder (the program has moved): every
    // named slot is pointed at the same file name in the library's sub-folder, and the file is
    // written when that changed a name. Otherwise every slot whose file is missing or has
    // another time than the slot remembers is read again.
    void CheckMods();
    // Writes the library file; false (after telling the user) when it could not be written.
    bool Save();
    // Reads slot i's picture into its thumbnail and tile. True on success and for an unnamed
    // slot; false for a slot outside the library and for a picture that cannot be read (its
    // tile turns red and the user is told; the slot keeps its thumbnail and name, and its time
    // becomes now, so the next verify tries again).
    bool ReloadSlot(int i);
    // Asks for a picture for slot i (1..16), growing the library up to i, reads it and writes
    // the library. Cancelling changes nothing.
    void LoadNewFile(int i);
    // Writes ConvertLibrary(Library()) to the library file (the library in memory is unchanged).
    bool SaveConverted();

    const ArtLibrary& Library() const { return library_; }
    QString DataFile() const { return dataFile_; }
    bool Loaded() const { return loaded_; }
    // The tile caption of a slot: its display name within the library, "Not Used" beyond.
    QString Caption(int slot) const;

private:
    // The image thumbnails are built and shown in.
    image::cDIBSection& ThumbImage();
    // The image stored thumbnails are restored into at load.
    image::cDIBSection& RestoreImage();
    void ReadLibraryFile();
    void SetAsideDamaged(const QString& description);
    bool WriteLibrary(const ArtLibrary& library);
    void Rebase();
    void Refresh();

    ArtKind kind_;
    composition::MakeViews& views_;
    image::cDIBSection& editorImage_;
    ArtTiles& tiles_;
    QString dataFolder_;
    QString dataFile_;
    ArtLibrary library_;
    bool loaded_ = false;
};

} // namespace vellora::properties
