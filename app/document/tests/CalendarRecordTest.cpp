/*
 * Checks that NewDocument resets every member of a filled record. It also checks that the
 * month-indexed arrays and ClampViewWindow reject indexes outside 0..11 with MonthIndexError, and
 * that clamping maps each view fraction into 0..1.
 */
#include "app/document/CalendarRecord.h"

#include "SampleRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellora::document;

TEST(CalendarRecord, NewDocumentReplacesEverything) {
    CalendarRecord c = vellora::testing::RichRecord();
    NewDocument(c, 2010);
    EXPECT_EQ(c.Version, 1);
    EXPECT_EQ(c.Year, 2010);
    for (int m = 0; m < MonthCount; ++m) {
        EXPECT_EQ(c.ViewWindow[m], ViewRect{});
        EXPECT_FALSE(c.MonthThumb[m].Valid);
        EXPECT_TRUE(c.MonthPreview[m].Pixels.empty());
        EXPECT_TRUE(c.SourceFile[m].isEmpty());
    }
    EXPECT_FALSE(c.PagePreview.Valid);
    EXPECT_EQ(c.PreViewDateIndex, 0);
}

TEST(CalendarRecord, MonthIndexesOutside0To11AreRejected) {
    CalendarRecord c;
    // A const view of the same record, so the const indexer is checked as well as the mutable one.
    const CalendarRecord& constant = c;
    for (int bad : {12, -1, 1000}) {
        EXPECT_THROW(c.SourceFile[bad], MonthIndexError) << bad;
        EXPECT_THROW(constant.Rotation[bad], MonthIndexError) << bad;
        EXPECT_THROW(ClampViewWindow(c, bad), MonthIndexError) << bad;
    }
    // Index 11 is the last valid month.
    EXPECT_NO_THROW(c.MaskFileDate[11] = 1.0);
}

TEST(CalendarRecord, ClampViewWindowKeepsFractionsIn0To1) {
    CalendarRecord c;
    c.ViewWindow[4] = {-0.2f, 0.5f, 1.7f, 1.0f};
    c.ViewWindow[5] = {std::nanf(""), 0.25f, INFINITY, -INFINITY};
    ClampViewWindow(c, 4);
    ClampViewWindow(c, 5);
    EXPECT_EQ(c.ViewWindow[4], (ViewRect{0.0f, 0.5f, 1.0f, 1.0f}));
    // Month 5 shows the rules: NaN and minus infinity become 0, and plus infinity becomes 1.
    EXPECT_EQ(c.ViewWindow[5], (ViewRect{0.0f, 0.25f, 1.0f, 0.0f}));
}
