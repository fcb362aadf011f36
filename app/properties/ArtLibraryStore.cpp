/*
 * Keeps one library in memory beside its file, and keeps the file, the picker tiles and the
 * picture files in step. Load runs once: it reads or creates the file, restores the stored
 * thumbnails into tiles, then verifies through CheckMods. CheckMods either rebases the names after
 * a move or re-reads stale slots through ReloadSlot. Every write goes through WriteLibrary, which
 * encodes and saves the whole file and reports any failure in a message box. A file that cannot be
 * read is renamed aside by SetAsideDamaged and replaced by an empty library.
 */
#include "app/properties/ArtLibraryStore.h"

#include "app/composition/LoadSupport.h"
#include "app/composition/MakeViews.h"
#include "app/document/PictureStore.h"
#include "app/properties/ArtNames.h"
#include "app/properties/ArtTiles.h"
#include "app/settings/DataFolder.h"
#include "app/settings/FileUtility.h"
#include "app/settings/InstallData.h"
#include "image/cDIBSection.h"
#include "platform/Dialogs.h"
#include "platform/PictureLoader.h"
#include "platform/SaveFile.h"
#include "platform/Screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vellora::properties {
namespace {

using composition::detail::CrLf;

// Far beyond 17 tile-size thumbnails; keeps a wrong file in the library's place from being read
// into memory whole.
constexpr qint64 MaxLibraryFileBytes = qint64{1} << 29;

// Pure red, red in the low byte.
constexpr std::int32_t FailedTileColour = 0x0000FF;

// The library's name as it appears in the damaged-file and save-error messages.
QString LibraryName(ArtKind kind) {
    return kind == ArtKind::BackArt ? QStringLiteral("BackGround") : QStringLiteral("Mask");
}

void ShowCritical(const QString& text) {
    platform::ui().MsgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
}

// The first of "<file>.damaged", "<file>.damaged.2", ... that does not exist yet.
QString FreeDamagedName(const QString& file) {
    // QFileInfo::exists follows links, so a dangling link reports false; the isSymLink test keeps
    // it from being chosen too. For example, if "X.damaged" and "X.damaged.2" both exist, the
    // result is "X.damaged.3".
    const QString base = file + QStringLiteral(".damaged");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('.') + QString::number(n);
    return name;
}

} // namespace

QString ArtDataFileName(ArtKind kind) {
    return kind == ArtKind::BackArt ? QStringLiteral("BackArtData.bin")
                                    : QStringLiteral("MaskData.bin");
}

QString ArtSubFolder(ArtKind kind) {
    return kind == ArtKind::BackArt ? QStringLiteral("BackGrounds") : QStringLiteral("Masks");
}

QString ArtLoadErrorText(ArtKind kind) {
    // The background-art text is the program's own, spelling included.
    return kind == ArtKind::BackArt ? QStringLiteral("Error Loading Backgound File")
                                    : QStringLiteral("Error Loading Mask File");
}

// dataFile_ is built from dataFolder_, which works only because dataFolder_ is declared, and so
// initialised, before it.
ArtLibraryStore::ArtLibraryStore(ArtKind kind, composition::MakeViews& views,
                                 image::cDIBSection& editorImage, ArtTiles& tiles,
                                 QString dataFolder)
    : kind_(kind), views_(views), editorImage_(editorImage), tiles_(tiles),
      dataFolder_(dataFolder.isEmpty() ? settings::DataFolder() : std::move(dataFolder)),
      dataFile_(QDir(dataFolder_).filePath(ArtDataFileName(kind))) {}

// Background thumbnails are drawn in the editor image, mask thumbnails in the views' mask image.
image::cDIBSection& ArtLibraryStore::ThumbImage() {
    return kind_ == ArtKind::BackArt ? editorImage_ : views_.MaskImage();
}

// The background art restores into the shadow image, so the shadow image is free again once the
// restore is done.
image::cDIBSection& ArtLibraryStore::RestoreImage() {
    return kind_ == ArtKind::BackArt ? views_.ShadowImage() : views_.MaskImage();
}

void ArtLibraryStore::Load() {
    // loaded_ is set only at the end, so a Load that returns part-way is not marked done.
    if (loaded_) return;
    platform::WaitCursor wait;
    const QFileInfo info(dataFile_);
    // A dangling link counts as present and goes to ReadLibraryFile, where the isFile test sends
    // it aside instead of writing through it.
    if (!info.exists() && !info.isSymLink()) {
        library_ = EmptyArtLibrary();
        // The fresh file is written at once; if the write fails it is reported and Load carries on
        // with the empty library in memory.
        Save();
    } else {
        ReadLibraryFile();
    }
    // A library written with no slots at all still gets the unused slot 0.
    if (library_.Slots.empty()) library_ = EmptyArtLibrary();

    // The picker must exist before PaintTile draws into it.
    tiles_.BuildPicker();
    image::cDIBSection& restore = RestoreImage();
    // Slot 0 is skipped; a slot that is not valid, or whose thumbnail cannot be restored, keeps
    // the tile BuildPicker gave it.
    for (int i = 1; i <= library_.UpperBound(); ++i) {
        const ArtSlot& slot = library_.Slots[static_cast<std::size_t>(i)];
        if (slot.Valid && document::PictureToDib(slot, restore)) tiles_.PaintTile(i, restore);
    }
    // The verify runs before loaded_ is set, so a ReloadSlot message can appear during the first
    // Load.
    CheckMods();
    loaded_ = true;
}

void ArtLibraryStore::ReadLibraryFile() {
    QFile file(dataFile_);
    QString problem;
    // Checking isFile first means a folder or a dangling link is reported as the problem rather
    // than opened.
    if (!QFileInfo(dataFile_).isFile()) {
        problem = QStringLiteral("It is not a file.");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (file.size() > MaxLibraryFileBytes) {
        problem = QStringLiteral("The file is %1 bytes long, too large for a library file.")
                      .arg(file.size());
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            problem = file.errorString();
        } else if (std::optional<ArtLibrary> read = DecodeArtLibrary(bytes, problem)) {
            library_ = std::move(*read);
            return;
        }
    }
    // The file is closed before SetAsideDamaged renames it, so the rename does not act on an open
    // file.
    file.close();
    SetAsideDamaged(problem);
}

void ArtLibraryStore::SetAsideDamaged(const QString& description) {
    // Nothing is lost: the unreadable file stays beside the fresh one.
    const QString keptAs = FreeDamagedName(dataFile_);
    const bool kept = QFile::rename(dataFile_, keptAs);
    // The library starts empty whether or not the rename worked.
    library_ = EmptyArtLibrary();
    QString text = QStringLiteral("Damaged %1 Library File").arg(LibraryName(kind_)) + CrLf +
                   dataFile_ + CrLf + description + CrLf;
    if (kept) {
        text += QStringLiteral("The file was kept as %1; the library starts empty.").arg(keptAs);
    } else {
        text += QStringLiteral("It could not be kept as %1 and is left as it is; the library "
                               "starts empty.")
                    .arg(keptAs);
    }
    ShowCritical(text);
    // A file that could not be moved aside is not written over.
    if (kept) WriteLibrary(library_);
}

bool ArtLibraryStore::Save() {
    platform::WaitCursor wait;
    return WriteLibrary(library_);
}

bool ArtLibraryStore::SaveConverted() {
    platform::WaitCursor wait;
    // The converted copy is a temporary; library_ keeps its file times.
    return WriteLibrary(ConvertLibrary(library_));
}

bool ArtLibraryStore::WriteLibrary(const ArtLibrary& library) {
    QString error;
    const std::optional<QByteArray> bytes = EncodeArtLibrary(library, error);
    // `error` is filled by whichever step failed, the encoding or the save, and is shown below the
    // file name.
    if (bytes && platform::SaveWholeFile(dataFile_, *bytes, error)) return true;
    ShowCritical(QStringLiteral("Error Saving %1 Library File").arg(LibraryName(kind_)) + CrLf +
                 dataFile_ + CrLf + error);
    return false;
}

void ArtLibraryStore::CheckMods() {
    platform::WaitCursor wait;
    // cleanPath normalises both paths before comparing, so "C:/App/" and "C:/App" count as the
    // same folder.
    if (QDir::cleanPath(dataFolder_) != QDir::cleanPath(settings::Install.InstallPath)) {
        Rebase();
    } else {
        Refresh();
    }
}

void ArtLibraryStore::Rebase() {
    // The sub-folder of the current data folder, such as "<data>/Masks".
    const QDir folder(QDir(dataFolder_).filePath(ArtSubFolder(kind_)));
    bool changed = false;
    for (int i = 1; i <= library_.UpperBound(); ++i) {
        QString& name = library_.Slots[static_cast<std::size_t>(i)].FileName;
        if (name.isEmpty()) continue;
        // Only the file name part is kept, so "D:\Old\Masks\star.jpg" becomes
        // "<data>/Masks/star.jpg".
        const QString moved = folder.filePath(ArtFileNamePart(name));
        // Only a name that actually changes counts, so a second verify after the move writes
        // nothing.
        if (moved != name) {
            name = moved;
            changed = true;
        }
    }
    // Verified again while the move is still unrecorded, the names are already right: the file
    // is written once per move.
    if (changed) Save();
}

void ArtLibraryStore::Refresh() {
    bool reread = false;
    for (int i = 1; i <= library_.UpperBound(); ++i) {
        const ArtSlot& slot = library_.Slots[static_cast<std::size_t>(i)];
        if (slot.FileName.isEmpty()) continue;
        // A missing file gives no stamp, which sends the slot to ReloadSlot; that reload fails and
        // is reported.
        const std::optional<document::OleDate> stamp =
            settings::FileExists(slot.FileName) ? document::FileModificationDate(slot.FileName)
                                                : std::nullopt;
        if (stamp && *stamp == slot.FileDate) continue;
        // Only successful reloads set reread; a failure alone writes nothing, so its "now" time is
        // not recorded and the next run tries again.
        if (ReloadSlot(i)) reread = true;
    }
    // New thumbnails are kept at once rather than read again on every start.
    if (reread) Save();
}

bool ArtLibraryStore::ReloadSlot(int i) {
    // Slot 0 and indexes past the end are refused.
    if (i < 1 || i > library_.UpperBound()) return false;
    ArtSlot& slot = library_.Slots[static_cast<std::size_t>(i)];
    if (slot.FileName.isEmpty()) return true;

    const QSize tile = tiles_.TileSize(i);
    // A zero or negative tile size still gives a 1×1 image.
    const int width = std::max(1, tile.width());
    const int height = std::max(1, tile.height());
    image::cDIBSection& thumb = ThumbImage();
    try {
        // The stamp is taken before the picture is read; if FileStamp throws, the catch below sets
        // the time instead.
        const document::OleDate stamp = composition::detail::FileStamp(slot.FileName);
        slot.FileDate = stamp;
        platform::WaitCursor wait;
        image::cDIBSection& shadow = views_.ShadowImage();
        shadow.CreateFromPicture(platform::LoadPicture(slot.FileName));
        // A failed Create is raised as bad_alloc, so the same catch turns the tile red and tells
        // the user.
        if (!thumb.Create(width, height)) throw std::bad_alloc();
        // Scales the picture just read into shadow down into the tile-size thumb.
        thumb.DIBReSamplePic(shadow, 0, 0, 0, -1, -1, false);
        // The slot's stored thumbnail is replaced only here, on success; a failure leaves the
        // previous one.
        document::PictureFromDib(slot, thumb);
        tiles_.PaintTile(i, thumb);
        return true;
    } catch (const std::exception& error) {
        slot.FileDate = composition::detail::Now();
        // If the thumb cannot be created, no red tile is painted, but the message is still shown.
        if (thumb.Create(width, height)) {
            thumb.DIBSetColour(FailedTileColour);
            tiles_.PaintTile(i, thumb);
        }
        ShowCritical(ArtLoadErrorText(kind_) + CrLf + slot.FileName + CrLf +
                     composition::detail::DescriptionOf(error));
        return false;
    }
}

void ArtLibraryStore::LoadNewFile(int i) {
    // Slot 0 and slots above MaxArtSlot cannot be given a file.
    if (i < 1 || i > MaxArtSlot) return;
    const QString path = settings::ShowOpenDialog(SelectArtTitle, ArtFileFilter, QString());
    if (path.isEmpty()) return;
    // The library grows up to i; for example, slots 0–2 with i = 5 resize to six slots, with slots
    // 3 and 4 left unused.
    if (library_.UpperBound() < i) library_.Slots.resize(static_cast<std::size_t>(i) + 1);
    library_.Slots[static_cast<std::size_t>(i)].FileName = path;
    // The result is ignored: a failure has already been reported, and the slot keeps the new name,
    // so it is written and retried later.
    ReloadSlot(i);
    tiles_.SetTileCaption(i, ArtDisplayName(path));
    // Saved whether or not the reload worked, so the chosen path is recorded.
    Save();
}

QString ArtLibraryStore::Caption(int slot) const {
    // Slot 0 and any index past the end are captioned "Not Used".
    if (slot < 1 || slot > library_.UpperBound()) return NotUsedCaption;
    return ArtDisplayName(library_.Slots[static_cast<std::size_t>(slot)].FileName);
}

} // namespace vellora::properties
