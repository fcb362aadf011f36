/*
 * Drives ArtLibraries and its two ArtLibraryStore objects, one for background art and one for
 * masks, against real files in the fixture's folders. A dialog double records messages and answers
 * open requests from a queue, and recording tile sets collect captions and paints. Loading reads
 * each library file once per run and shows stored thumbnails without reading their pictures. It
 * then verifies each named slot against its file's modification time. Choosing a file for a slot
 * reads the picture, builds a 40 x 30 thumbnail, paints it and writes the library at once. A
 * missing or undecodable picture gives a critical message and a red tile, and a damaged library
 * file is renamed aside and replaced by an empty one.
 */
#include "app/properties/tests/Fixture.h"
#include "app/properties/tests/SampleLibraries.h"

#include <QDir>
#include <QFileInfo>

using namespace vellora;
using namespace vellora::properties;
using namespace vellora::properties::testing;
using platform::MsgIcon;

namespace {

// Exact colours: BMP pictures keep them, while JPEG results are compared with Near.
const Rgb Red{255, 0, 0};
const Rgb Blue{0, 0, 255};
const Rgb Green{0, 255, 0};

} // namespace

TEST_F(LibraryTest, FirstLoadCreatesBothFilesWithOneEmptySlot) {
    libraries->LoadLibraries();

    // The streamed text is built only when the check fails, so front() is reached only when a
    // message exists.
    EXPECT_TRUE(dialogs->messages.empty()) << dialogs->Texts().front().toStdString();
    EXPECT_EQ(libraries->MaskDataFile(), MaskFile());
    EXPECT_EQ(libraries->BackArtDataFile(), BackArtFile());
    for (const QString& file : {MaskFile(), BackArtFile()}) {
        ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_EQ(ReadLibrary(file), EmptyArtLibrary());
    }
    // Both tile sets are built once, with a caption for each of the 16 slots the picker offers.
    // Nothing is painted because no slot holds a picture.
    for (RecordingTiles* tiles : {&backArtTiles, &maskTiles}) {
        EXPECT_EQ(tiles->builds, 1);
        ASSERT_EQ(tiles->captions.size(), 16u);
        for (const auto& [slot, caption] : tiles->captions)
            EXPECT_EQ(caption, QStringLiteral("Not Used")) << slot;
        EXPECT_EQ(tiles->PaintCount(), 0);
    }
    EXPECT_TRUE(libraries->MaskStore().Loaded());
    EXPECT_TRUE(libraries->BackArtStore().Loaded());

    // Loaded once per run: a second project load reads nothing again.
    WriteAll(MaskFile(), "not a library");
    libraries->LoadMasks();
    EXPECT_EQ(maskTiles.builds, 1);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(LibraryTest, LoadShowsStoredThumbnailsAndLeavesCurrentSlotsAlone) {
    const QString sun = WritePicture(QStringLiteral("sun.bmp"), 8, 6, Qt::green);
    const document::OleDate stamp = *document::FileModificationDate(sun);
    ArtLibrary library = EmptyArtLibrary();
    library.Slots.push_back({});
    // Stamping the slot with the picture's own modification date makes it current, so the verify
    // after the load has nothing to read again.
    library.Slots.push_back(vellora::testing::MakeSlot(5, 4, 3, sun, stamp));
    WriteLibrary(BackArtFile(), library);
    const QByteArray before = ReadAll(BackArtFile());

    libraries->LoadBackArts();

    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(libraries->BackArts(), library);
    // The stored thumbnail is shown as stored; the picture is not read again.
    ASSERT_EQ(backArtTiles.paints[2].size(), 1u);
    EXPECT_EQ(backArtTiles.paints[2][0],
              static_cast<const document::PictureData&>(library.Slots[2]));
    // One paint in all, for slot 2 from its stored pixels. The empty slot 1 inside the library is
    // captioned UnSet, slot 3 past its end is Not Used, and a named slot shows its file's base
    // name.
    EXPECT_EQ(backArtTiles.PaintCount(), 1);
    EXPECT_EQ(backArtTiles.captions[1], QStringLiteral("UnSet"));
    EXPECT_EQ(backArtTiles.captions[2], QStringLiteral("sun"));
    EXPECT_EQ(backArtTiles.captions[3], QStringLiteral("Not Used"));
    // A load that changes nothing leaves the file byte for byte as it was.
    EXPECT_EQ(ReadAll(BackArtFile()), before);
}

TEST_F(LibraryTest, RightClickBeyondTheLibraryGrowsItUpToThatSlot) {
    const QString a = WritePicture(QStringLiteral("a1.bmp"), 10, 10, Qt::green);
    const QString b = WritePicture(QStringLiteral("b2.bmp"), 10, 10, Qt::green);
    ArtLibrary library = EmptyArtLibrary();
    library.Slots.push_back(
        vellora::testing::MakeSlot(2, 2, 1, a, *document::FileModificationDate(a)));
    library.Slots.push_back(
        vellora::testing::MakeSlot(2, 2, 2, b, *document::FileModificationDate(b)));
    WriteLibrary(MaskFile(), library);
    libraries->LoadMasks();
    ASSERT_EQ(libraries->Masks().UpperBound(), 2);

    const QString heart = WritePicture(QStringLiteral("heart.bmp"), 60, 30, Qt::blue);
    dialogs->openAnswers.push_back(heart);
    // Slot 5 lies past UpperBound 2, so slots 3 and 4 are added as default ArtSlot values before
    // slot 5 is filled.
    libraries->LoadNewMaskFile(5);

    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_EQ(dialogs->openRequests[0].title, QStringLiteral("Select Mask to Load"));
    EXPECT_EQ(dialogs->openRequests[0].filter,
              QStringLiteral("JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp"));
    EXPECT_TRUE(dialogs->openRequests[0].initialFile.isEmpty());
    EXPECT_TRUE(dialogs->messages.empty());

    const ArtLibrary& masks = libraries->Masks();
    ASSERT_EQ(masks.UpperBound(), 5);
    EXPECT_EQ(masks.Slots[1], library.Slots[1]);
    EXPECT_EQ(masks.Slots[2], library.Slots[2]);
    EXPECT_EQ(masks.Slots[3], ArtSlot{});
    EXPECT_EQ(masks.Slots[4], ArtSlot{});
    const ArtSlot& slot = masks.Slots[5];
    EXPECT_EQ(slot.FileName, heart);
    EXPECT_EQ(slot.FileDate, *document::FileModificationDate(heart));
    ASSERT_TRUE(slot.Valid);
    EXPECT_EQ(slot.Width, 40);
    EXPECT_EQ(slot.Height, 30);
    // A 2:1 picture fitted into a 40 x 30 tile: blue in the middle, white above and below.
    EXPECT_EQ(StoredPixel(slot, 20, 15), Blue);
    EXPECT_EQ(StoredPixel(slot, 20, 1), (Rgb{255, 255, 255}));
    ASSERT_EQ(maskTiles.paints[5].size(), 1u);
    EXPECT_EQ(maskTiles.paints[5][0], static_cast<const document::PictureData&>(slot));
    EXPECT_EQ(maskTiles.captions[5], QStringLiteral("heart"));

    // Written at once: the file holds six slot records.
    const ArtLibrary written = ReadLibrary(MaskFile());
    // Six records, slots 0 through 5, because the written library holds every slot up to
    // UpperBound.
    EXPECT_EQ(written.Slots.size(), 6u);
    EXPECT_EQ(written, masks);
    // The mask thumbnail was built in the composition's MaskImage, not the editor image.
    EXPECT_EQ(views.MaskImage().Width(), 40);
    EXPECT_EQ(editorImage.Width(), 0);
}

TEST_F(LibraryTest, CancellingTheDialogChangesNothing) {
    libraries->LoadBackArts();
    const QByteArray before = ReadAll(BackArtFile());
    backArtTiles.captions.clear();

    dialogs->openAnswers.push_back(std::nullopt);
    // A cancelled dialog returns nullopt: no slot is added, the file keeps its bytes, and no
    // caption or paint is sent.
    libraries->LoadNewBackArtFile(7);

    EXPECT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_EQ(libraries->BackArts(), EmptyArtLibrary());
    EXPECT_EQ(ReadAll(BackArtFile()), before);
    EXPECT_TRUE(backArtTiles.captions.empty());
    EXPECT_EQ(backArtTiles.PaintCount(), 0);

    // Slots the picker does not offer ask for nothing.
    libraries->LoadNewBackArtFile(0);
    libraries->LoadNewBackArtFile(17);
    EXPECT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_FALSE(libraries->ReloadBackArtSlot(0));
    EXPECT_FALSE(libraries->ReloadBackArtSlot(1));
    EXPECT_FALSE(libraries->ReloadBackArtSlot(-3));
}

TEST_F(LibraryTest, BackgroundThumbnailsAreBuiltInTheEditorImage) {
    libraries->LoadBackArts();
    const QString sky = WritePicture(QStringLiteral("sky.jpg"), 30, 30, Qt::blue);
    dialogs->openAnswers.push_back(sky);
    libraries->LoadNewBackArtFile(1);

    ASSERT_TRUE(dialogs->messages.empty()) << dialogs->Texts().front().toStdString();
    EXPECT_EQ(editorImage.Width(), 40);
    EXPECT_EQ(editorImage.Height(), 30);
    const ArtSlot& slot = libraries->BackArts().Slots[1];
    // A JPEG does not keep exact colours, so the centre is checked only with Near.
    EXPECT_TRUE(Near(StoredPixel(slot, 20, 15), Blue));
    EXPECT_EQ(backArtTiles.captions[1], QStringLiteral("sky"));
    EXPECT_EQ(ReadLibrary(BackArtFile()), libraries->BackArts());
}

TEST_F(LibraryTest, PictureChangedOnDiskIsReadAgainAtVerify) {
    const QString leaf = WritePicture(QStringLiteral("leaf.jpg"), 20, 15, Qt::green);
    // Setting the time explicitly gives the stored FileDate a known value. The later edit then
    // gets a distinct time, whatever the delay between the two writes.
    SetModified(leaf, QDateTime(QDate(2020, 5, 1), QTime(10, 0)));
    libraries->LoadBackArts();
    dialogs->openAnswers.push_back(leaf);
    libraries->LoadNewBackArtFile(2);
    ASSERT_TRUE(Near(backArtTiles.LastCentre(2), Green));

    // Unchanged: verify reads nothing.
    backArtTiles.paints.clear();
    // CheckBackArtMods compares each slot's FileDate with its file's modification time, and equal
    // times mean no read and no paint.
    libraries->CheckBackArtMods();
    EXPECT_EQ(backArtTiles.PaintCount(), 0);

    // Edited on disk: verify reads it again, shows the new thumbnail and keeps it in the file.
    WritePicture(QStringLiteral("leaf.jpg"), 20, 15, Qt::blue);
    const QDateTime edited(QDate(2021, 6, 2), QTime(11, 30));
    SetModified(leaf, edited);
    libraries->CheckBackArtMods();

    EXPECT_TRUE(dialogs->messages.empty());
    ASSERT_EQ(backArtTiles.paints[2].size(), 1u);
    EXPECT_TRUE(Near(backArtTiles.LastCentre(2), Blue));
    const ArtSlot& slot = libraries->BackArts().Slots[2];
    // After the re-read the slot takes the new modification time, so the next verify finds it
    // current again.
    EXPECT_EQ(slot.FileDate, document::FromDateTime(edited));
    EXPECT_TRUE(Near(StoredPixel(slot, 20, 15), Blue));
    EXPECT_EQ(ReadLibrary(BackArtFile()), libraries->BackArts());

    // The next start shows the new thumbnail without reading the picture.
    MakeLibraries();
    libraries->LoadBackArts();
    ASSERT_EQ(backArtTiles.paints[2].size(), 1u);
    EXPECT_TRUE(Near(backArtTiles.LastCentre(2), Blue));
    // A single paint in all shows that the thumbnail came from the file and the picture was not
    // read again.
    EXPECT_EQ(backArtTiles.PaintCount(), 1);
}

TEST_F(LibraryTest, DeletedPictureGivesARedTileAndTheMessageAtEveryVerify) {
    struct Case {
        ArtKind kind;
        const char* text;
    };
    // Both kinds behave alike and differ only in the store, the tile set and the first line of the
    // message.
    for (const Case c : {Case{ArtKind::BackArt, "Error Loading Backgound File"},
                         Case{ArtKind::Mask, "Error Loading Mask File"}}) {
        SCOPED_TRACE(c.text);
        ArtLibraryStore& store = libraries->Store(c.kind);
        RecordingTiles& tiles = c.kind == ArtKind::BackArt ? backArtTiles : maskTiles;
        store.Load();
        const QString star = WritePicture(QStringLiteral("star.bmp"), 12, 12, Qt::green);
        SetModified(star, QDateTime(QDate(2019, 3, 4), QTime(5, 6)));
        dialogs->openAnswers.push_back(star);
        store.LoadNewFile(3);
        const ArtSlot kept = store.Library().Slots[3];
        ASSERT_TRUE(kept.Valid);
        ASSERT_TRUE(QFile::remove(star));

        // Each of two verifies in a row gives the message and the red tile, because the failure
        // moves FileDate away from the stored time, so the slot is never taken as current.
        for (int verify = 1; verify <= 2; ++verify) {
            dialogs->messages.clear();
            tiles.paints.clear();
            store.CheckMods();

            ASSERT_EQ(dialogs->messages.size(), 1u) << "verify " << verify;
            EXPECT_EQ(dialogs->messages[0].icon, MsgIcon::Critical);
            EXPECT_EQ(dialogs->messages[0].text,
                      QString::fromLatin1(c.text) + QStringLiteral("\r\n") + star +
                          QStringLiteral("\r\nNo such file or directory"));
            ASSERT_EQ(tiles.paints[3].size(), 1u);
            const document::PictureData& red = tiles.paints[3][0];
            EXPECT_EQ(red.Width, 40);
            EXPECT_EQ(red.Height, 30);
            // Every seventh pixel in each direction is sampled to check that the 40 x 30 tile is
            // red throughout.
            for (int y = 0; y < red.Height; y += 7)
                for (int x = 0; x < red.Width; x += 7)
                    EXPECT_EQ(StoredPixel(red, x, y), Red);
            // The slot keeps its thumbnail and name; its time is now, so it is tried again.
            const ArtSlot& slot = store.Library().Slots[3];
            EXPECT_EQ(static_cast<const document::PictureData&>(slot),
                      static_cast<const document::PictureData&>(kept));
            EXPECT_EQ(slot.FileName, star);
            EXPECT_NE(slot.FileDate, kept.FileDate);
        }
        // A failed re-read does not write the library.
        EXPECT_EQ(ReadLibrary(store.DataFile()).Slots[3], kept);
    }
}

TEST_F(LibraryTest, UnreadablePictureIsReportedWithTheDecoderWords) {
    libraries->LoadMasks();
    const QString bad = pictureDir.filePath(QStringLiteral("broken.jpg"));
    WriteAll(bad, "this is no picture");
    dialogs->openAnswers.push_back(bad);
    libraries->LoadNewMaskFile(1);

    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(QStringLiteral("Error Loading Mask File\r\n") +
                                                     bad + QStringLiteral("\r\n")));
    EXPECT_GT(dialogs->messages[0].text.size(), 25 + bad.size());
    // An undecodable picture is painted as a red tile, as a missing one is.
    EXPECT_EQ(maskTiles.LastCentre(1), Red);
    // The name is kept and written, so the next verify tries again.
    const ArtLibrary written = ReadLibrary(MaskFile());
    // Unlike a failed verify, a newly chosen file that cannot be read is written at once. Slot 1
    // holds the name with Valid false, so the next verify tries the file again.
    ASSERT_EQ(written.Slots.size(), 2u);
    EXPECT_EQ(written.Slots[1].FileName, bad);
    EXPECT_FALSE(written.Slots[1].Valid);
    EXPECT_EQ(maskTiles.captions[1], QStringLiteral("broken"));
}

TEST_F(LibraryTest, MovedProgramRebasesEveryNamedSlotOnce) {
    ArtLibrary library = EmptyArtLibrary();
    library.Slots.push_back(
        vellora::testing::MakeSlot(2, 2, 1, QStringLiteral("C:\\Vellora\\Masks\\oval.jpg"), 100));
    library.Slots.push_back({});
    library.Slots.push_back(
        vellora::testing::MakeSlot(3, 1, 2, QStringLiteral("/old/place/Masks/star.bmp"), 200));
    WriteLibrary(MaskFile(), library);
    // The recorded install folder differs from the current one, which makes the load treat the
    // program as moved.
    settings::Install.InstallPath = QStringLiteral("/old/place");

    libraries->LoadMasks();

    EXPECT_TRUE(dialogs->messages.empty());
    ArtLibrary expected = library;
    expected.Slots[1].FileName = DataPath(QStringLiteral("Masks/oval.jpg"));
    expected.Slots[3].FileName = DataPath(QStringLiteral("Masks/star.bmp"));
    EXPECT_EQ(libraries->Masks(), expected); // thumbnails and times kept, the empty slot empty
    EXPECT_EQ(ReadLibrary(MaskFile()), expected);
    // The stored thumbnails are shown; no picture is read.
    EXPECT_EQ(maskTiles.PaintCount(), 2);

    // Verified again before the new folder is recorded: nothing left to rebase, nothing written.
    const QByteArray marker = QByteArrayLiteral("written by the test");
    // The marker overwrites the library file, so any write by CheckMaskMods would show. The
    // rebased names need no further change, so nothing is written.
    WriteAll(MaskFile(), marker);
    libraries->CheckMaskMods();
    EXPECT_EQ(ReadAll(MaskFile()), marker);
    EXPECT_EQ(libraries->Masks(), expected);
}

TEST_F(LibraryTest, SameFolderWithATrailingSeparatorIsNoMove) {
    ArtLibrary library = EmptyArtLibrary();
    library.Slots.push_back(
        vellora::testing::MakeSlot(2, 2, 1, QStringLiteral("/elsewhere/x.jpg"), 1));
    WriteLibrary(BackArtFile(), library);
    // The current data folder with a trailing separator compares equal to it, so the load does not
    // rebase.
    settings::Install.InstallPath = dataDir.path() + QLatin1Char('/');

    libraries->LoadBackArts();

    // Not moved, so the missing picture is verified (and reported), not rebased.
    EXPECT_EQ(libraries->BackArts().Slots[1].FileName, QStringLiteral("/elsewhere/x.jpg"));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(
        dialogs->messages[0].text.startsWith(QStringLiteral("Error Loading Backgound File")));
}

TEST_F(LibraryTest, ConvertedLibraryIsReadAgainOnTheNextStart) {
    const QString sea = WritePicture(QStringLiteral("sea.bmp"), 16, 16, Qt::blue);
    libraries->LoadBackArts();
    dialogs->openAnswers.push_back(sea);
    libraries->LoadNewBackArtFile(1);
    const ArtLibrary before = libraries->BackArts();

    // ConvertBackArt writes the converted form, with every time zero, and leaves the library in
    // memory as it was.
    ASSERT_TRUE(libraries->ConvertBackArt());
    EXPECT_EQ(libraries->BackArts(), before); // memory unchanged
    EXPECT_EQ(ReadLibrary(BackArtFile()), ConvertLibrary(before));

    MakeLibraries();
    libraries->LoadBackArts();
    // Shown from the file, then read again by the verify because its time is zero.
    EXPECT_EQ(backArtTiles.paints[1].size(), 2u);
    EXPECT_EQ(libraries->BackArts(), before);
    EXPECT_EQ(ReadLibrary(BackArtFile()), before);
}

namespace {

struct DamagedFile {
    const char* name;
    QByteArray bytes;
    const char* expected; // part of the message
};

QByteArray GoodBytes() {
    QString error;
    return *EncodeArtLibrary(vellora::testing::RichLibrary(), error);
}

} // namespace

TEST_F(LibraryTest, DamagedLibraryFileIsReportedKeptAsideAndReplaced) {
    const QByteArray good = GoodBytes();
    QByteArray hugeCount = good;
    hugeCount.replace(2, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray hugePixels = good;
    // 32 + 10 is slot 1's pixel count field, as in the small library's offsets. The name length
    // sits in the two bytes just before the name, which is found by its text.
    hugePixels.replace(32 + 10, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray hugeName = good;
    hugeName.replace(good.indexOf("/home") - 2, 2, QByteArray::fromHex("ffff"));
    const DamagedFile cases[] = {
        {"empty file", QByteArray(), "input past end of file"},
        {"one byte", QByteArray(1, '\1'), "input past end of file"},
        {"cut in the header", good.left(7), "input past end of file"},
        {"cut in a slot", good.left(good.size() / 2), "Damaged file: Slots("},
        {"last byte missing", good.chopped(1), "FileDate"},
        {"huge slot count", hugeCount, "2147483647 slots"},
        {"huge pixel count", hugePixels, "2147483647 elements"},
        {"huge name", hugeName, "a text of 65535 bytes"},
        {"trailing bytes", good + QByteArray(3, 'x'), "3 unexpected bytes"},
        {"text file", QByteArray("[BackArts]\nslot1=sky.jpg\n"), "Damaged file"},
    };
    for (const DamagedFile& d : cases) {
        SCOPED_TRACE(d.name);
        // Each case starts with no library file and no earlier damaged copy, so the copy always
        // takes the plain .damaged name.
        QFile::remove(MaskFile());
        QFile::remove(MaskFile() + QStringLiteral(".damaged"));
        WriteAll(MaskFile(), d.bytes);
        dialogs->messages.clear();
        // A fresh ArtLibraries is needed because a store loads its file only once per run.
        MakeLibraries();

        libraries->LoadMasks();

        ASSERT_EQ(dialogs->messages.size(), 1u);
        const platform::testing::ShownMessage& shown = dialogs->messages[0];
        EXPECT_EQ(shown.icon, MsgIcon::Critical);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Damaged Mask Library File\r\n") +
                                          MaskFile() + QStringLiteral("\r\n")))
            << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QString::fromLatin1(d.expected)))
            << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(MaskFile() + QStringLiteral(".damaged")));
        // Nothing lost: the damaged bytes are kept aside; a fresh empty library replaces them.
        EXPECT_EQ(ReadAll(MaskFile() + QStringLiteral(".damaged")), d.bytes);
        EXPECT_EQ(ReadLibrary(MaskFile()), EmptyArtLibrary());
        EXPECT_EQ(libraries->Masks(), EmptyArtLibrary());
        EXPECT_EQ(maskTiles.captions[1], QStringLiteral("Not Used"));
        EXPECT_EQ(maskTiles.builds, 1);
        EXPECT_TRUE(libraries->MaskStore().Loaded());
    }
}

TEST_F(LibraryTest, EarlierDamagedCopyIsNotOverwritten) {
    WriteAll(MaskFile() + QStringLiteral(".damaged"), "first");
    WriteAll(MaskFile(), "second");
    // An existing .damaged file is kept, and the new copy takes the next free name, .damaged.2,
    // which the message reports.
    libraries->LoadMasks();
    EXPECT_EQ(ReadAll(MaskFile() + QStringLiteral(".damaged")), QByteArray("first"));
    EXPECT_EQ(ReadAll(MaskFile() + QStringLiteral(".damaged.2")), QByteArray("second"));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("MaskData.bin.damaged.2")));
}

TEST_F(LibraryTest, LibraryThatIsAFolderIsSetAside) {
    // A folder in the library file's place is moved aside under the .damaged name, like a damaged
    // file, and an empty library is written in its place.
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("BackArtData.bin")));
    libraries->LoadBackArts();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("It is not a file.")));
    EXPECT_TRUE(QFileInfo(BackArtFile() + QStringLiteral(".damaged")).isDir());
    EXPECT_EQ(ReadLibrary(BackArtFile()), EmptyArtLibrary());
}

TEST_F(LibraryTest, UnwritableLibraryIsReportedAndTheProgramGoesOn) {
    const QString gone = dataDir.filePath(QStringLiteral("no/such/folder"));
    // The data folder does not exist, so every write fails. The tile recorder is pointed at this
    // store instead of the fixture's.
    ArtLibraries elsewhere(views, editorImage, backArtTiles, maskTiles, gone);
    backArtTiles.store = &elsewhere.BackArtStore();
    elsewhere.LoadBackArts();

    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(
        QStringLiteral("Error Saving BackGround Library File\r\n") + gone +
        QStringLiteral("/BackArtData.bin\r\n")))
        << dialogs->messages[0].text.toStdString();
    // A failed save still leaves the store loaded with an empty library and all tiles captioned,
    // up to slot 16.
    EXPECT_TRUE(elsewhere.BackArtStore().Loaded());
    EXPECT_EQ(elsewhere.BackArts(), EmptyArtLibrary());
    EXPECT_EQ(backArtTiles.captions[16], QStringLiteral("Not Used"));

    // A new file for a slot still works in memory; the failed write is reported again.
    const QString sky = WritePicture(QStringLiteral("sky.bmp"), 8, 8, Qt::blue);
    dialogs->openAnswers.push_back(sky);
    // Slot 2 is set in memory and painted, and the failed save after it adds a second message.
    elsewhere.LoadNewBackArtFile(2);
    EXPECT_EQ(elsewhere.BackArts().Slots[2].FileName, sky);
    EXPECT_EQ(backArtTiles.LastCentre(2), Blue);
    EXPECT_EQ(dialogs->messages.size(), 2u);
}
