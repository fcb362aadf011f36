// The libraries working on a composition, an editor image, two recording tile sets, a recording
// dialog service, a data folder and a folder for pictures.
#pragma once

#include "app/composition/MakeViews.h"
#include "app/document/PictureStore.h"
#include "app/properties/ArtLibraries.h"
#include "app/settings/InstallData.h"
#include "platform/PixelBuffer.h"
#include "platform/testing/RecordingDialogs.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vellora::properties::testing {

// Compared by value, so EXPECT_EQ can check a pixel against an expected colour directly.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Lets gtest print a failing Rgb as "(r, g, b)" instead of raw bytes.
inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Pixel (x, y) from the top-left of a stored picture.
inline Rgb StoredPixel(const document::PictureData& p, int x, int y) {
    // DibPixelOffset turns a top-left (x, y) into the byte offset inside the stored DIB pixels,
    // using the picture's width and height.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.Pixels.data());
    const std::uint8_t* at = bytes + platform::DibPixelOffset(x, y, p.Width, p.Height);
    // The stored order is blue, green, red, so red is read from the third byte.
    return {at[2], at[1], at[0]};
}

// Within a JPEG's rounding of a plain colour.
inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
    // Every channel must be within tolerance. For example, (250, 0, 0) and (255, 3, 0) match with
    // the default of 6.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The tiles of one picker: everything painted and captioned is recorded.
class RecordingTiles final : public ArtTiles {
public:
    // MakeLibraries sets this pointer. It must point at a store before BuildPicker runs, because
    // BuildPicker reads every caption through it.
    const ArtLibraryStore* store = nullptr;
    // TileSize returns this one size for every slot.
    QSize size{40, 30};
    // Every thumbnail painted into a slot is kept in painting order, so a test can count repaints
    // and inspect the latest one.
    std::map<int, std::vector<document::PictureData>> paints;
    std::map<int, QString> captions;
    // Counts BuildPicker calls, so a test can tell whether the picker was rebuilt.
    int builds = 0;

    QSize TileSize(int) const override { return size; }
    void PaintTile(int slot, const image::cDIBSection& thumb) override {
        document::PictureData shown;
        // The thumbnail is converted to PictureData so its pixels can be read later with
        // StoredPixel.
        document::PictureFromDib(shown, thumb);
        paints[slot].push_back(shown);
    }
    void SetTileCaption(int slot, const QString& caption) override { captions[slot] = caption; }
    // A rebuild copies the caption of every slot from 1 to MaxArtSlot out of the store,
    // overwriting any caption set one at a time.
    void BuildPicker() override {
        ++builds;
        for (int i = 1; i <= MaxArtSlot; ++i)
            captions[i] = store->Caption(i);
    }

    // Total paints over all slots, counting repaints of the same slot.
    int PaintCount() const {
        int n = 0;
        for (const auto& [slot, shown] : paints)
            n += static_cast<int>(shown.size());
        return n;
    }
    // The centre pixel of the last picture painted into the tile.
    Rgb LastCentre(int slot) const {
        // paints.at throws std::out_of_range for a slot that was never painted.
        const document::PictureData& p = paints.at(slot).back();
        // For the default 40 x 30 tile this reads pixel (20, 15).
        return StoredPixel(p, p.Width / 2, p.Height / 2);
    }
};

// Each test gets its own data and picture folders and its own libraries built on the data folder.
// The global install settings are saved on entry and restored on exit.
class LibraryTest : public ::testing::Test {
protected:
    QTemporaryDir dataDir;
    QTemporaryDir pictureDir;
    document::CalendarRecord calendar;
    composition::MakeViews views{calendar};
    image::cDIBSection editorImage;
    RecordingTiles backArtTiles;
    RecordingTiles maskTiles;
    platform::testing::ScopedRecorder dialogs;
    // Members are initialised in declaration order, so this copy is taken before the constructor
    // body changes settings::Install. The destructor puts the copy back.
    settings::InstallData savedInstall = settings::Install;
    std::unique_ptr<ArtLibraries> libraries;

    LibraryTest() {
        // The program has not moved since the last run.
        settings::Install.InstallPath = dataDir.path();
        // The libraries are built only after the install path points at the data folder they are
        // given.
        MakeLibraries();
    }
    ~LibraryTest() override { settings::Install = savedInstall; }

    // A fresh start of the program: new libraries on the same folder.
    void MakeLibraries() {
        // The libraries hold references to both tile objects. Resetting those objects below by
        // assignment keeps the references valid.
        libraries = std::make_unique<ArtLibraries>(views, editorImage, backArtTiles, maskTiles,
                                                   dataDir.path());
        // This clears the paints, captions and build count the constructor may have recorded, and
        // returns size to 40 x 30. Only activity after the construction is then counted.
        backArtTiles = {};
        maskTiles = {};
        // Store pointers are set again after each rebuild, because the old stores are destroyed
        // with the old libraries.
        backArtTiles.store = &libraries->BackArtStore();
        maskTiles.store = &libraries->MaskStore();
    }

    QString DataPath(const QString& name) const { return dataDir.filePath(name); }
    // The two library files inside the data folder that tests read and overwrite.
    QString MaskFile() const { return DataPath(QStringLiteral("MaskData.bin")); }
    QString BackArtFile() const { return DataPath(QStringLiteral("BackArtData.bin")); }

    // A picture of one colour; the format follows the name.
    QString WritePicture(const QString& name, int w, int h, QColor colour) {
        QImage picture(w, h, QImage::Format_RGB32);
        // Every pixel gets the same colour. JPEG output may still shift the channels slightly,
        // which is why Near exists.
        picture.fill(colour);
        const QString path = pictureDir.filePath(name);
        // The format is taken from the file suffix because none is given. Quality is 95. EXPECT is
        // used because ASSERT_* can only be used in functions returning void.
        EXPECT_TRUE(picture.save(path, nullptr, 95)) << path.toStdString();
        return path;
    }

    static void SetModified(const QString& path, const QDateTime& when) {
        QFile file(path);
        // The file must be open before setFileTime can change its modification time.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as an empty array, so the failure shows up where the
        // bytes are checked.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteAll(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // write returns the number of bytes written, or -1 on failure, so a short write stops the
        // test.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static void WriteLibrary(const QString& path, const ArtLibrary& library) {
        QString error;
        const std::optional<QByteArray> bytes = EncodeArtLibrary(library, error);
        // An empty result stops the test and shows the encoder's error text.
        ASSERT_TRUE(bytes) << error.toStdString();
        WriteAll(path, *bytes);
    }

    static ArtLibrary ReadLibrary(const QString& path) {
        QString error;
        const std::optional<ArtLibrary> library = DecodeArtLibrary(ReadAll(path), error);
        // A failed decode is recorded but does not stop the test. The caller gets an empty
        // ArtLibrary and carries on.
        EXPECT_TRUE(library) << path.toStdString() << ": " << error.toStdString();
        return library.value_or(ArtLibrary{});
    }
};

} // namespace vellora::properties::testing
