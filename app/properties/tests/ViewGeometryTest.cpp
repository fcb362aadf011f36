/*
 * Checks the view-window geometry helpers against hand-worked numbers: quarter turns between
 * orientations, turning a view window with its picture, mapping it onto the picture's pixels and
 * back, and finding and dragging its corners. View coordinates run from 0 to 1 with Y counted from
 * the bottom; Area is the picture's pixel extent shared by the later cases.
 */
#include "app/properties/ViewGeometry.h"

#include <gtest/gtest.h>

namespace vellora::properties {
namespace {

using document::ViewRect;

void ExpectView(const ViewRect& got, const ViewRect& want) {
    EXPECT_NEAR(got.X1, want.X1, 1e-6);
    EXPECT_NEAR(got.Y1, want.Y1, 1e-6);
    EXPECT_NEAR(got.X2, want.X2, 1e-6);
    EXPECT_NEAR(got.Y2, want.Y2, 1e-6);
}

TEST(QuarterTurns, ThreeTurnsOneWayAreOneTheOther) {
    struct Case {
        int from, to, d;
    };
    // The sign gives the direction and the shorter way round wins: 3 to 0 is one turn forward, not
    // three back, while a half turn keeps the sign of to minus from.
    for (const Case c : {Case{0, 1, 1}, Case{1, 0, -1}, Case{3, 0, 1}, Case{0, 3, -1},
                         Case{0, 2, 2}, Case{2, 0, -2}, Case{1, 3, 2}, Case{2, 2, 0}}) {
        EXPECT_EQ(QuarterTurns(c.from, c.to), c.d) << c.from << " -> " << c.to;
    }
}

TEST(TurnViewWindow, TurnsWithThePictureAndBack) {
    const ViewRect start{0.1f, 0.2f, 0.5f, 0.6f};
    const ViewRect cw = TurnViewWindow(start, 1);
    // Traced: new X1 0.2 is the old Y1, new Y1 0.5 is 1 - 0.5 (old X2), new X2 0.6 is the old Y2,
    // new Y2 0.9 is 1 - 0.1 (old X1).
    ExpectView(cw, {0.2f, 0.5f, 0.6f, 0.9f});
    ExpectView(TurnViewWindow(cw, -1), start);
    ExpectView(TurnViewWindow(start, 2), {0.5f, 0.4f, 0.9f, 0.8f});
    ExpectView(TurnViewWindow(TurnViewWindow(start, 2), -2), start);
    ExpectView(TurnViewWindow(start, 0), start);
    // Four quarter turns come back.
    ViewRect v = start;
    for (int i = 0; i < 4; ++i)
        v = TurnViewWindow(v, 1);
    ExpectView(v, start);
}

TEST(SwapBiggerSingle, OrdersThePair) {
    float a = 0.7f, b = 0.2f;
    SwapBiggerSingle(a, b);
    EXPECT_EQ(a, 0.2f);
    EXPECT_EQ(b, 0.7f);
    SwapBiggerSingle(a, b);
    EXPECT_EQ(a, 0.2f);
}

const ImageArea Area{100, 50, 300, 200}; // 200 x 150 pixels

TEST(ViewRectangle, PlacedAndReadBack) {
    const ViewRect view{0.25f, 0.2f, 0.75f, 0.6f};
    const QRectF rect = PlaceViewRectangle(view, Area);
    // Traced: left 100 + 0.25 * 200 = 150, top 50 + (1 - 0.6) * 150 = 110 because Y2 is the upper
    // edge, width 0.5 * 200 = 100, height 0.4 * 150 = 60.
    EXPECT_DOUBLE_EQ(rect.left(), 150);
    EXPECT_NEAR(rect.top(), 50 + 0.4 * 150, 1e-4); // Y counts from the bottom
    EXPECT_NEAR(rect.width(), 100, 1e-4);
    EXPECT_NEAR(rect.height(), 60, 1e-4);
    ExpectView(ReadViewRectangle(rect, Area), view);
    // Read back clamped.
    ExpectView(ReadViewRectangle(QRectF(80, 40, 260, 200), Area), {0, 0, 1, 1});
}

TEST(NearestCorner, EarlierCornerWinsATie) {
    const QRectF rect(100, 100, 40, 40);
    // (120,120) is the centre, equally far from all four corners, so the tie goes to TopLeft.
    EXPECT_EQ(NearestCorner(rect, {120, 120}), TopLeft);
    EXPECT_EQ(NearestCorner(rect, {141, 99}), TopRight);
    EXPECT_EQ(NearestCorner(rect, {139, 141}), BottomRight);
    EXPECT_EQ(NearestCorner(rect, {99, 139}), BottomLeft);
    EXPECT_EQ(GrabbedCorner(rect, {105, 105}), TopLeft); // 7.07 pixels
    EXPECT_EQ(GrabbedCorner(rect, {106, 106}), -1);      // 8.49 pixels
    EXPECT_DOUBLE_EQ(CornerDistance(3, 4), 5);
}

// rect spans 150..250 by 100..160; top-left dragged to (60,10) is clamped to Area's (100,50),
// giving width 250 - 100 = 150 and height 160 - 50 = 110.
TEST(DragCorner, OppositeEdgesStayAndThePictureBounds) {
    const QRectF rect(150, 100, 100, 60);
    // Top-left past the picture's top-left corner.
    EXPECT_EQ(DragCorner(rect, TopLeft, {60, 10}, Area), QRectF(100, 50, 150, 110));
    // Bottom-right past the bottom-right corner.
    EXPECT_EQ(DragCorner(rect, BottomRight, {400, 300}, Area), QRectF(150, 100, 150, 100));
    // Top-right and bottom-left move their own edges only.
    EXPECT_EQ(DragCorner(rect, TopRight, {280, 90}, Area), QRectF(150, 90, 130, 70));
    EXPECT_EQ(DragCorner(rect, BottomLeft, {120, 180}, Area), QRectF(120, 100, 130, 80));
}

TEST(DragCorner, NarrowerOrLowerThanTwentyPixelsIsIgnored) {
    const QRectF rect(150, 100, 100, 60);
    // The minimum is 20 pixels inclusive: 250 - 235 = 15 and 119 - 100 = 19 are refused, while the
    // drag to (170,120) gives exactly 20 by 20 and is kept.
    EXPECT_EQ(DragCorner(rect, TopLeft, {235, 110}, Area), rect);     // 15 wide
    EXPECT_EQ(DragCorner(rect, BottomRight, {200, 119}, Area), rect); // 19 high
    EXPECT_EQ(DragCorner(rect, BottomRight, {170, 120}, Area), QRectF(150, 100, 20, 20));
    // A pointer position that is not a number leaves the rectangle.
    EXPECT_EQ(DragCorner(rect, TopLeft, {std::nan(""), 1}, Area), rect);
}

} // namespace
} // namespace vellora::properties
