// The undo slot: SaveUndo through PasteBrushAlpha's flag, RestoreUndo through DoUndo.
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>

using rastrel_test::Image;

// The library takes the saved pixels with the non-throwing operator new. This test binary
// replaces that one function so that a test can make the next such allocation fail; otherwise it
// hands the request to the ordinary operator new, so the library's operator delete matches.
namespace {
int g_failNextNothrowNew = 0;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failNextNothrowNew > 0) {
        --g_failNextNothrowNew;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// Empties the slot when a test ends, before the test's images are freed: declare it after them.
struct EmptySlotAtEnd {
    ~EmptySlotAtEnd() { DoUndo(); }
};

// An opaque brush (every mask weight 255) of the given size: with transparency 0 it paints the
// colour over the whole rectangle it covers.
Image Opaque(int w, int h) {
    return Image(w, h, 255);
}

int32_t Stamp(Image& dest, Image& mask, int x, int y, int32_t colour, int32_t save = 1) {
    DibInfo d = dest.info();
    DibInfo m = mask.info();
    DibPoint p{x, y};
    return PasteBrushAlpha(&d, colour, 0, &m, &p, save);
}

TEST(Undo, EmptySlotDoesNothing) {
    EXPECT_EQ(DoUndo(), 999);
    EXPECT_EQ(DoUndo(), 999);
}

TEST(Undo, StampThenUndoRestoresEveryByte) {
    const Image original = Image::Random(7, 5, 1);
    Image img = original;
    Image mask = Opaque(3, 2);
    EmptySlotAtEnd guard;
    Stamp(img, mask, 2, 1, 0x123456);
    EXPECT_NE(img.bytes, original.bytes);
    EXPECT_EQ(DoUndo(), 999);
    EXPECT_EQ(img.bytes, original.bytes);
    // The slot is empty now: a second DoUndo writes nothing.
    img.set(2, 1, 1, 2, 3);
    DoUndo();
    EXPECT_EQ(img.px(2, 1)[0], 1);
}

// Two saves in a row: the first rectangle is put back before the second is taken, so undo
// gives the picture as it was before both stamps, even where they overlap.
TEST(Undo, TwoSavesInARowOverlapping) {
    const Image original = Image::Random(8, 6, 2);
    Image img = original;
    Image mask = Opaque(4, 3);
    EmptySlotAtEnd guard;
    Stamp(img, mask, 1, 1, 0xFF0000);
    Stamp(img, mask, 3, 2, 0x00FF00);
    // Only the latest stamp shows: the first one was erased by the second save.
    Image want = original;
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x)
            want.set(x, y, 0x00, 0xFF, 0x00);
    EXPECT_EQ(img.bytes, want.bytes);
    DoUndo();
    EXPECT_EQ(img.bytes, original.bytes);
}

// Rectangles partly outside are clamped: only the inside is saved and restored.
TEST(Undo, ClampedRectangles) {
    struct Case {
        int x, y, w, h;
    } cases[] = {{-2, -1, 4, 3},           {5, 4, 6, 6},
                 {-10, -10, 30, 30},       {INT32_MIN, 0, 5, 2},
                 {6, INT32_MAX - 1, 3, 3}, {INT32_MAX - 2, 1, 3, 3}};
    for (const Case& c : cases) {
        const Image original = Image::Random(7, 5, 3);
        Image img = original;
        Image mask = Opaque(c.w, c.h);
        EmptySlotAtEnd guard;
        Stamp(img, mask, c.x, c.y, 0xFFFFFF);
        DoUndo();
        EXPECT_EQ(img.bytes, original.bytes) << c.x << "," << c.y;
    }
}

// A mask wholly left of the image saves nothing (the slot stays empty), but it still first
// restores what the slot held.
TEST(Undo, WhollyOutsideLeavesSlotEmpty) {
    const Image original = Image::Random(6, 4, 4);
    Image img = original;
    Image mask = Opaque(3, 3);
    EmptySlotAtEnd guard;
    Stamp(img, mask, 1, 1, 0xFFFFFF);
    Stamp(img, mask, -3, 1, 0xFFFFFF); // x + width = 0: nothing to save
    EXPECT_EQ(img.bytes, original.bytes);
    img.set(1, 1, 9, 9, 9);
    DoUndo();
    EXPECT_EQ(img.px(1, 1)[0], 9) << "DoUndo wrote from an empty slot";
}

// The far corner is a 32-bit sum: a mask of width -1 at INT32_MIN wraps to the image's right
// edge, so the whole row is saved and a later DoUndo puts it back.
TEST(Undo, FarCornerWrapsLike32BitArithmetic) {
    const Image original = Image::Random(2, 1, 11);
    Image img = original;
    DibInfo d = img.info();
    const DibInfo mask{nullptr, -1, 1};
    const DibPoint p{INT32_MIN, 0};
    EmptySlotAtEnd guard;
    EXPECT_EQ(PasteBrushAlpha(&d, 0xFFFFFF, 0, &mask, &p, 1), 999);
    EXPECT_EQ(img.bytes, original.bytes);
    SetColour(&d, 0);
    DoUndo();
    EXPECT_EQ(img.bytes, original.bytes);
}

// Without the flag the slot is neither restored nor refilled.
TEST(Undo, StampWithoutFlagKeepsSlot) {
    const Image original = Image::Random(6, 4, 5);
    Image img = original;
    Image mask = Opaque(2, 2);
    EmptySlotAtEnd guard;
    Stamp(img, mask, 0, 0, 0x0000FF);
    Stamp(img, mask, 3, 2, 0x00FF00, 0);
    EXPECT_EQ(img.px(0, 0)[2], 0xFF);
    EXPECT_EQ(img.px(3, 2)[1], 0xFF);
    DoUndo(); // puts back (0..1, 0..1) only
    Image want = original;
    for (int y = 2; y < 4; ++y)
        for (int x = 3; x < 5; ++x)
            want.set(x, y, 0, 0xFF, 0);
    EXPECT_EQ(img.bytes, want.bytes);
}

// A save on another image first restores the old image, using the old image's stride.
TEST(Undo, RestoresIntoTheRecordedImage) {
    const Image originalA = Image::Random(5, 4, 6); // stride 16
    const Image originalB = Image::Random(9, 3, 7); // stride 28
    Image a = originalA, b = originalB;
    Image mask = Opaque(3, 3);
    EmptySlotAtEnd guard;
    Stamp(a, mask, 1, 1, 0xFFFFFF);
    Stamp(b, mask, 4, 0, 0xFFFFFF);
    EXPECT_EQ(a.bytes, originalA.bytes);
    DoUndo();
    EXPECT_EQ(b.bytes, originalB.bytes);
}

// A failed allocation leaves the slot empty; the stamp itself still paints, and the earlier
// slot was restored first.
TEST(Undo, AllocationFailureLeavesSlotEmpty) {
    const Image original = Image::Random(6, 4, 8);
    Image img = original;
    Image mask = Opaque(2, 2);
    EmptySlotAtEnd guard;
    Stamp(img, mask, 0, 0, 0xFFFFFF);
    g_failNextNothrowNew = 1;
    Stamp(img, mask, 3, 1, 0x000000);
    const bool allocationSeen = g_failNextNothrowNew == 0;
    g_failNextNothrowNew = 0;
    ASSERT_TRUE(allocationSeen) << "the library did not use operator new(nothrow)";
    Image want = original;
    for (int y = 1; y < 3; ++y)
        for (int x = 3; x < 5; ++x)
            want.set(x, y, 0, 0, 0);
    EXPECT_EQ(img.bytes, want.bytes);
    DoUndo(); // empty slot: nothing written
    EXPECT_EQ(img.bytes, want.bytes);
}

// An empty destination or mask makes PasteBrushAlpha do nothing at all: not even the restore
// that a save would begin with.
// A stamp on an empty destination or with an empty mask paints nothing, yet its save still
// restores the previous stamp and leaves the slot empty.
TEST(Undo, EmptyImagesStillRestorePreviousStamp) {
    const Image original = Image::Random(6, 4, 9);
    Image mask = Opaque(2, 2);
    DibInfo m = mask.info();
    DibPoint p{0, 0};
    DibInfo emptyDest{nullptr, 0, 4};
    DibInfo emptyMask{mask.bytes.data(), 2, 0};
    for (bool emptyIsDest : {true, false}) {
        Image img = original;
        EmptySlotAtEnd guard;
        Stamp(img, mask, 0, 0, 0xFFFFFF);
        DibInfo d = img.info();
        if (emptyIsDest)
            EXPECT_EQ(PasteBrushAlpha(&emptyDest, 0, 0, &m, &p, 1), 999);
        else
            EXPECT_EQ(PasteBrushAlpha(&d, 0, 0, &emptyMask, &p, 1), 999);
        EXPECT_EQ(img.bytes, original.bytes);
        img.set(0, 0, 7, 7, 7);
        DoUndo();
        EXPECT_EQ(img.px(0, 0)[0], 7) << "the slot should be empty";
    }
}

} // namespace
