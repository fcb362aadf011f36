/*
 * Checks the byte layout that EncodeArtLibrary writes and DecodeArtLibrary reads, and checks
 * ConvertLibrary. A small library is pinned byte for byte and read back. Richer samples must
 * re-encode to identical bytes. Every shorter prefix, and a table of single-field patches, must be
 * refused with an error text that names the problem. Patched builds the same small library as the
 * first test, but without a time, so the offsets listed before the damage table hold for it.
 */
#include "app/properties/ArtLibrary.h"
#include "app/properties/tests/SampleLibraries.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vellora::properties;
using vellora::document::PictureData;

namespace {

// Returns an empty array when encoding fails, after recording the writer's error text. A byte
// comparison then fails plainly instead of the test stopping on an empty optional.
QByteArray Encode(const ArtLibrary& library) {
    QString error;
    const std::optional<QByteArray> bytes = EncodeArtLibrary(library, error);
    EXPECT_TRUE(bytes) << error.toStdString();
    return bytes.value_or(QByteArray());
}

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex));
}

} // namespace

TEST(ArtLibraryFormat, BytesOfASmallLibrary) {
    ArtLibrary library = EmptyArtLibrary();
    ArtSlot slot;
    slot.Width = 1;
    slot.Height = 1;
    slot.Pixels = {0x00332211, 0};
    slot.Valid = true;
    slot.FileName = QStringLiteral("a.jpg");
    slot.FileDate = 1.5;
    library.Slots.push_back(slot);

    // Slot 0, the unused slot of EmptyArtLibrary, takes the 22 bytes after the 10-byte header, so
    // slot 1 starts at offset 32. The file name is spliced in as plain text between the hex parts.
    const QByteArray expected = Hex("0100"
                                    "02000000"
                                    "00000000"
                                    // slot 0: no size, no pixel array, not valid, no name, time 0
                                    "00000000"
                                    "00000000"
                                    "0000"
                                    "0000"
                                    "0000"
                                    "0000000000000000"
                                    // slot 1
                                    "01000000"
                                    "01000000"
                                    "0100"
                                    "02000000"
                                    "00000000"
                                    "11223300"
                                    "00000000"
                                    "ffff"
                                    "0500") +
                                QByteArray("a.jpg") + Hex("000000000000f83f");
    // Comparing hex text prints both layouts readably on failure. Decoding the same bytes then
    // checks the reader against the writer for this layout.
    EXPECT_EQ(Encode(library).toHex(), expected.toHex());

    QString error;
    const std::optional<ArtLibrary> read = DecodeArtLibrary(expected, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, library);
}

TEST(ArtLibraryFormat, EmptyLibraryIsOneUnusedSlot) {
    const QByteArray bytes = Encode(EmptyArtLibrary());
    // 10 header bytes plus one 22-byte record for the unused slot 0.
    EXPECT_EQ(bytes.size(), 10 + 22);
    // UpperBound is the last slot index: 0 with one slot, -1 with none.
    EXPECT_EQ(EmptyArtLibrary().UpperBound(), 0);
    EXPECT_EQ(ArtLibrary{}.UpperBound(), -1);
}

TEST(ArtLibraryFormat, RoundTripIsByteIdentical) {
    const ArtLibrary library = vellora::testing::RichLibrary();
    const QByteArray bytes = Encode(library);
    QString error;
    const std::optional<ArtLibrary> read = DecodeArtLibrary(bytes, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, library);
    // Slot 3 of the rich sample keeps a name without pixels and slot 4 has neither, so the round
    // trip covers both ways a slot can lack its picture.
    EXPECT_TRUE(read->Slots[3].Pixels.empty());
    EXPECT_FALSE(read->Slots[3].FileName.isEmpty());
    EXPECT_TRUE(read->Slots[4].Pixels.empty());
    EXPECT_TRUE(read->Slots[4].FileName.isEmpty());
    EXPECT_EQ(Encode(*read), bytes);

    // A library with no slot array at all (never written by the program) also survives.
    const QByteArray none = Encode(ArtLibrary{});
    // With no slot array the writer emits only the two dimension bytes, both zero, and no count or
    // lower bound.
    EXPECT_EQ(none, Hex("0000"));
    const std::optional<ArtLibrary> empty = DecodeArtLibrary(none, error);
    ASSERT_TRUE(empty) << error.toStdString();
    EXPECT_TRUE(empty->Slots.empty());
}

TEST(ArtLibraryFormat, NameTooLongIsRefusedByTheWriter) {
    ArtLibrary library = EmptyArtLibrary();
    library.Slots.push_back({});
    // 70000 characters is more than the two-byte name length can record, so the writer refuses
    // instead of writing. The error names the field by its path.
    library.Slots[1].FileName = QString(70000, QLatin1Char('x'));
    QString error;
    EXPECT_FALSE(EncodeArtLibrary(library, error));
    EXPECT_TRUE(error.contains(QStringLiteral("Slots(1).FileName"))) << error.toStdString();
}

TEST(ArtLibraryFormat, EveryTruncationIsRefused) {
    const QByteArray bytes = Encode(vellora::testing::RichLibrary());
    // Every prefix, from the empty array up to one byte short of the whole file, must fail and
    // give a reason.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        QString error;
        EXPECT_FALSE(DecodeArtLibrary(bytes.left(length), error)) << "length " << length;
        EXPECT_FALSE(error.isEmpty()) << "length " << length;
    }
}

namespace {

// The small library above with one field of the file overwritten.
QByteArray Patched(qsizetype offset, const QByteArray& with) {
    ArtLibrary library = EmptyArtLibrary();
    ArtSlot slot;
    slot.Width = 1;
    slot.Height = 1;
    slot.Pixels = {0x00332211, 0};
    slot.Valid = true;
    slot.FileName = QStringLiteral("a.jpg");
    library.Slots.push_back(slot);
    QString error;
    QByteArray bytes = *EncodeArtLibrary(library, error);
    // An offset equal to the length appends, which gives trailing bytes. Any other offset
    // overwrites with.size() bytes in place and keeps the file's length.
    if (offset == bytes.size()) {
        bytes.append(with);
    } else {
        bytes.replace(offset, with.size(), with);
    }
    return bytes;
}

struct Damage {
    const char* name;
    QByteArray bytes;
    const char* expected; // part of the error text
};

} // namespace

// Offsets in the small library: 0 dimensions, 2 slot count, 6 lower bound; slot 1 starts at 32
// (width), 36 height, 40 pixel dimensions, 42 pixel count, 46 pixel lower bound, 50 pixels,
// 58 valid, 60 name length, 62 name, 67 time; 75 is the end.
TEST(ArtLibraryFormat, DamagedFilesAreRefusedWithAReason) {
    // 18 slots is refused by its count alone, while 17 passes that check and fails only when the
    // bytes run out. Zero slots is refused although a library with no slot array is accepted,
    // because here the dimensions stay 1. A width of 16 at height 1 needs more than the 2 stored
    // elements. The last case keeps the bytes as built and cuts them at 70, inside the 8-byte time
    // that starts at 67.
    const Damage cases[] = {
        {"huge slot count", Patched(2, Hex("ffffff7f")), "2147483647 slots"},
        {"negative slot count", Patched(2, Hex("ffffffff")), "-1 slots"},
        {"zero slots", Patched(2, Hex("00000000")), "0 slots"},
        {"18 slots", Patched(2, Hex("12000000")), "18 slots"},
        {"more slots than bytes", Patched(2, Hex("11000000")), "17 slots need"},
        {"two-dimensional slots", Patched(0, Hex("0200")), "2 dimensions"},
        {"slot lower bound", Patched(6, Hex("01000000")), "lower bound of 1"},
        {"negative width", Patched(32, Hex("ffffffff")), "-1 x 1"},
        {"huge pixel count", Patched(42, Hex("ffffff7f")), "2147483647 elements"},
        {"negative pixel count", Patched(42, Hex("00000080")), "element count of -2147483648"},
        {"pixel lower bound", Patched(46, Hex("05000000")), "lower bound of 5"},
        {"pixel dimensions", Patched(40, Hex("0300")), "3 dimensions"},
        {"picture larger than its pixels", Patched(32, Hex("10000000")), "does not fit"},
        {"name past the end", Patched(60, Hex("ffff")), "a text of 65535 bytes"},
        {"trailing byte", Patched(75, Hex("00")), "1 unexpected bytes"},
        {"trailing slot", Patched(75, QByteArray(22, '\0')), "22 unexpected bytes"},
        {"no time", Patched(0, {}).left(70), "FileDate"},
    };
    for (const Damage& d : cases) {
        QString error;
        EXPECT_FALSE(DecodeArtLibrary(d.bytes, error)) << d.name;
        // Only part of the error text is matched, so the wording around the quoted numbers can
        // change without breaking these cases.
        EXPECT_TRUE(error.contains(QString::fromLatin1(d.expected)))
            << d.name << ": " << error.toStdString();
    }
}

TEST(ArtLibraryFormat, ConvertKeepsEverythingButTheTimes) {
    const ArtLibrary library = vellora::testing::RichLibrary();
    const ArtLibrary copy = ConvertLibrary(library);
    ASSERT_EQ(copy.Slots.size(), library.Slots.size());
    // Conversion changes only the times: each slot's PictureData part and file name compare equal
    // to the source, and every FileDate is 0.
    for (std::size_t i = 0; i < copy.Slots.size(); ++i) {
        EXPECT_EQ(static_cast<const PictureData&>(copy.Slots[i]),
                  static_cast<const PictureData&>(library.Slots[i]));
        EXPECT_EQ(copy.Slots[i].FileName, library.Slots[i].FileName);
        EXPECT_EQ(copy.Slots[i].FileDate, 0.0);
    }
}
