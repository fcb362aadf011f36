/*
 * Pins the byte layout that EncodeProject produces and checks that DecodeProject accepts
 * everything the encoder writes. Damaged input must be rejected with a readable message. Fixed
 * offsets into the empty record let tests patch single members in place, and the packing test
 * shows later members moving by the size a filled pixel array adds. DamagedFile runs one decode
 * per Damage entry, each changing bytes of the empty record and expecting a fragment of the error
 * text.
 */
#include "app/document/ProjectFormat.h"

#include "SampleRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vellora::document;
using vellora::testing::EmptyRecord;
using vellora::testing::RichRecord;

namespace {

// Fails the current test on an encoding error but still returns an empty array, so the caller can
// go on.
QByteArray Encode(const CalendarRecord& c) {
    QString error;
    std::optional<QByteArray> bytes = EncodeProject(c, error);
    EXPECT_TRUE(bytes) << error.toStdString();
    return bytes.value_or(QByteArray());
}

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Offsets of members in the all-empty record.
constexpr qsizetype PagePreviewAt = 8;
// The pixel array head of PagePreview, straight after its width and height.
constexpr qsizetype PagePixelsAt = 16;
constexpr qsizetype SourceFileAt = 164;
constexpr qsizetype PreViewIndexAt = 188;
constexpr qsizetype RotationAt = 192;
constexpr qsizetype ViewWindowAt = 240;
constexpr qsizetype SettingsAt = 432;
constexpr qsizetype EffectsAt = 1080;
// The last member block: 12 doubles of 8 bytes, or 96 bytes, reaching exactly the 1944-byte end.
constexpr qsizetype MaskFileDateAt = 1848;

} // namespace

TEST(ProjectFormat, EmptyRecordIs1944BytesInTheFileOrder) {
    const QByteArray bytes = Encode(EmptyRecord(2005));
    ASSERT_EQ(bytes.size(), 1944);
    EXPECT_EQ(bytes.left(20), Hex("01000000"
                                  "d5070000"
                                  "000000000000000000000000"));
    EXPECT_EQ(bytes.count('\0'), 1944 - 3); // only the version and the year bytes are set
}

TEST(ProjectFormat, MembersArePackedWithoutPadding) {
    CalendarRecord c = EmptyRecord();
    c.Settings[0].DoColourOutline = true;
    c.Settings[0].OutlineBrushSize = 1.0f;
    c.Effects[0].DoScaleFrame = true;
    c.Effects[0].Reserved[0] = 5;
    c.MaskFileDate[0] = 1.5;
    // One row of 4 bytes: S = 4, stored as S + 1 = 5 elements.
    c.PagePreview = vellora::testing::MakePicture(1, 1, 0xA0);

    const QByteArray bytes = Encode(c);
    // An empty array takes two bytes for its dimension count. A filled one adds the count and
    // lower bound (8 bytes) and 5 elements of 4 bytes, so every later member moves by 28 bytes.
    const qsizetype shift = 8 + 5 * 4; // the array's head and its elements
    ASSERT_EQ(bytes.size(), 1944 + shift);
    // 40 bytes in all: width, height, dimension count, element count, lower bound, the five
    // elements and the valid flag, that is 4+4+2+4+4+20+2.
    EXPECT_EQ(bytes.mid(PagePreviewAt, 40), Hex("01000000"
                                                "01000000"
                                                "0100"
                                                "05000000"
                                                "00000000"
                                                "a0a7aeb5"
                                                "00000000000000000000000000000000"
                                                "ffff"));
    // The Boolean is followed straight by the float: no gap.
    EXPECT_EQ(bytes.mid(SettingsAt + shift + 12, 6), Hex("ffff0000803f"));
    // Effects and MaskFileDate also sit exactly 28 bytes after their empty-record offsets.
    EXPECT_EQ(bytes.mid(EffectsAt + shift, 10), Hex("00000000ffff05000000"));
    EXPECT_EQ(bytes.mid(MaskFileDateAt + shift, 8), Hex("000000000000f83f"));
}

TEST(ProjectFormat, RichRecordRoundTripsByteForByte) {
    const CalendarRecord original = RichRecord();
    const QByteArray bytes = Encode(original);

    QString error;
    std::optional<CalendarRecord> decoded = DecodeProject(bytes, error);
    ASSERT_TRUE(decoded) << error.toStdString();
    // Equal records and identical re-encoded bytes both hold only if no member is lost or
    // reordered.
    EXPECT_EQ(*decoded, original);
    EXPECT_EQ(Encode(*decoded), bytes);
    // Texts are stored as UTF-8 bytes behind a 16-bit length.
    EXPECT_TRUE(bytes.contains(QByteArray("\x1b\x00/home/user/Bilder/M\xc3\xa4rz.jpg", 29)));
}

// Whatever the writer can produce must load again: numbers that are not finite keep their
// bytes, and any non-zero Boolean reads as true.
TEST(ProjectFormat, EverySavedValueLoadsAgain) {
    // NaN makes record equality fail, so this round trip is checked on bytes instead.
    CalendarRecord c = EmptyRecord();
    c.ViewWindow[3] = {std::nanf(""), INFINITY, -INFINITY, 0.5f};
    c.Settings[1].OverZoom = std::nanf("");
    c.SourceFileDate[4] = -std::numeric_limits<double>::infinity();
    const QByteArray bytes = Encode(c);
    QString error;
    std::optional<CalendarRecord> decoded = DecodeProject(bytes, error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(Encode(*decoded), bytes);

    QByteArray oddBoolean = Encode(EmptyRecord());
    // A non-zero Boolean that differs from the writer's own value must still decode.
    oddBoolean.replace(SettingsAt + 12, 2, Hex("0100")); // January's DoColourOutline
    decoded = DecodeProject(oddBoolean, error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_TRUE(decoded->Settings[0].DoColourOutline);
}

TEST(ProjectFormat, OtherVersionsAreRejectedWithTheVersionMessage) {
    QByteArray bytes = Encode(EmptyRecord());
    // Only the first version byte changes; the rest of the file stays valid.
    bytes[0] = 2;
    QString error;
    EXPECT_FALSE(DecodeProject(bytes, error));
    // The CRLF separators and both version numbers are part of the expected text.
    EXPECT_EQ(error, QStringLiteral("Wrong Version Number.\r\nFile = 2\r\nVellora = 1"));
}

TEST(ProjectFormat, TextsTooLongForTheFormatAreNotWritten) {
    CalendarRecord c = EmptyRecord();
    // 65536 one-byte characters, one more than the 16-bit length can hold.
    c.MaskFile[2] = QString(65536, QLatin1Char('a'));
    QString error;
    EXPECT_FALSE(EncodeProject(c, error));
    EXPECT_TRUE(error.contains(QStringLiteral("MaskFile(2)")));

    // The text is plain ASCII, so characters and bytes count alike.
    c.MaskFile[2].chop(1); // 65535 bytes is the longest text the format holds
    EXPECT_TRUE(EncodeProject(c, error));
}

TEST(ProjectFormat, EveryTruncationIsAnError) {
    const QByteArray bytes = Encode(RichRecord());
    // Every proper prefix, the empty one included, must fail with a message rather than decode or
    // read past the end.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        QString error;
        EXPECT_FALSE(DecodeProject(bytes.left(length), error)) << "length " << length;
        EXPECT_FALSE(error.isEmpty()) << "length " << length;
    }
}

// A damaged copy of the empty record: `remove` bytes at `at` are replaced by `insert`.
struct Damage {
    const char* name;
    // Where the change starts. A negative value means insertHex is appended at the end instead.
    qsizetype at;
    qsizetype remove;
    const char* insertHex;
    const char* expected; // part of the error text
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// The message must name the fault, not just report that decoding failed.
TEST_P(DamagedFile, IsRejectedWithADescription) {
    const Damage& d = GetParam();
    QByteArray bytes = Encode(EmptyRecord());
    if (d.at < 0) {
        bytes.append(Hex(d.insertHex));
    } else {
        bytes.replace(d.at, d.remove, Hex(d.insertHex));
    }
    QString error;
    EXPECT_FALSE(DecodeProject(bytes, error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(d.expected))) << error.toStdString();
}

// Each entry's name becomes its test name, so names must be unique identifiers. The pixel entries
// replace the two-byte zero dimension count with a full array head, which is read as dimension
// count, element count and lower bound.
INSTANTIATE_TEST_SUITE_P(
    ProjectFormat, DamagedFile,
    ::testing::Values(Damage{"StringPastEnd", SourceFileAt, 2, "ffff", "SourceFile(0)"},
                      Damage{"ElementCount2Pow31", PagePixelsAt, 2,
                             "0100"
                             "00000080"
                             "00000000",
                             "element count of -2147483648"},
                      Damage{"ElementCountPastEnd", PagePixelsAt, 2,
                             "0100"
                             "ffffff7f"
                             "00000000",
                             "2147483647 elements"},
                      Damage{"ZeroElements", PagePixelsAt, 2,
                             "0100"
                             "00000000"
                             "00000000",
                             "element count of 0"},
                      Damage{"ThreeDimensions", PagePixelsAt, 2,
                             "0300"
                             "01000000"
                             "00000000"
                             "01000000"
                             "00000000"
                             "01000000"
                             "00000000"
                             "00000000",
                             "3 dimensions"},
                      Damage{"LowerBoundOne", PagePixelsAt, 2,
                             "0100"
                             "01000000"
                             "01000000"
                             "00000000",
                             "lower bound of 1"},
                      Damage{"ValidPictureLargerThanItsPixels", PagePreviewAt, 12,
                             "64000000"
                             "32000000"
                             "0100"
                             "01000000"
                             "00000000"
                             "00000000"
                             "ffff",
                             "does not fit"},
                      Damage{"ValidPictureWithoutPixels", PagePreviewAt, 12,
                             "01000000"
                             "01000000"
                             "0000"
                             "ffff",
                             "does not fit"},
                      Damage{"NegativeWidth", PagePreviewAt, 4, "ffffffff", "PagePreview.Height"},
                      Damage{"Year99", 4, 4, "63000000",
                             "year 99 is outside the years 100 to 9999"},
                      Damage{"Year10000", 4, 4, "10270000", "year 10000"},
                      Damage{"YearNegative", 4, 4, "ffffffff", "year -1"},
                      Damage{"MonthIndex12", PreViewIndexAt, 4, "0c000000", "month 12"},
                      Damage{"RotationCode4", RotationAt + 4, 4, "04000000", "Rotation(1)"},
                      Damage{"TrailingByte", -1, 0, "00", "1 unexpected bytes"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
