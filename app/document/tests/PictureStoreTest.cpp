/*
 * Checks how PictureFromDib packs a cDIBSection into a PictureData and how PictureToDib restores
 * it, both directly and after encoding and decoding a project file. The stored array holds S + 1
 * Int32 elements for S bytes of image, with the image bytes first and zeros after them.
 */
#include "app/document/PictureStore.h"

#include "SampleRecords.h"
#include "app/document/ProjectFormat.h"
#include "image/cDIBSection.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vellora::document;
using vellora::image::cDIBSection;

namespace {
void Fill(cDIBSection& image) {
    const int bytes = image.BytesPerScanLine() * image.Height();
    for (int i = 0; i < bytes; ++i)
        image.DIBSectionBitsPtr()[i] = static_cast<uint8_t>(i * 13 + 5);
}
} // namespace

TEST(PictureStore, StoresSPlusOneElementsWithThePixelsFirst) {
    cDIBSection image;
    ASSERT_TRUE(image.Create(100, 50));
    ASSERT_EQ(image.BytesPerScanLine(), 300);
    Fill(image);

    PictureData record;
    PictureFromDib(record, image);
    EXPECT_EQ(record.Width, 100);
    EXPECT_EQ(record.Height, 50);
    EXPECT_TRUE(record.Valid);
    // S is 300 bytes per row times 50 rows, or 15000 bytes. That gives 15001 elements, or 60004
    // bytes, and every byte from 15000 onward must be zero.
    ASSERT_EQ(record.Pixels.size(), 15001u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(record.Pixels.data());
    EXPECT_EQ(std::memcmp(bytes, image.DIBSectionBitsPtr(), 15000), 0);
    for (std::size_t i = 15000; i < 60004; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST(PictureStore, RestoresThroughTheProjectFile) {
    cDIBSection image;
    ASSERT_TRUE(image.Create(7, 3)); // rows of 21 pixel bytes padded to 24
    Fill(image);
    CalendarRecord c = vellora::testing::EmptyRecord();
    PictureFromDib(c.MonthPreview[4], image);

    QString error;
    const std::optional<CalendarRecord> back = DecodeProject(*EncodeProject(c, error), error);
    ASSERT_TRUE(back) << error.toStdString();
    cDIBSection restored;
    ASSERT_TRUE(PictureToDib(back->MonthPreview[4], restored));
    EXPECT_EQ(restored.Width(), 7);
    EXPECT_EQ(restored.Height(), 3);
    // 3 rows of 24 padded bytes: all 72 bytes must match, padding included.
    EXPECT_EQ(std::memcmp(restored.DIBSectionBitsPtr(), image.DIBSectionBitsPtr(), 72), 0);
}

TEST(PictureStore, ARecordWithoutAPictureLeavesTheImageAlone) {
    cDIBSection image;
    ASSERT_TRUE(image.Create(4, 4));
    Fill(image);
    const uint8_t first = image.DIBSectionBitsPtr()[0];

    PictureData tooShort = vellora::testing::MakePicture(4, 4, 0);
    tooShort.Pixels.resize(3); // 12 bytes for a 48-byte picture
    // Neither a default record nor one too short for its rows may resize or overwrite the image.
    for (const PictureData& record : {PictureData{}, tooShort}) {
        EXPECT_FALSE(PictureToDib(record, image));
        EXPECT_EQ(image.Width(), 4);
        EXPECT_EQ(image.DIBSectionBitsPtr()[0], first);
    }
}
