// Without any application object: what the command-line tool and the lower layers' tests see.
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vellora::platform {
namespace {

// With no application object the test expects fallbacks: 15 twips per pixel on both axes, and a
// wait cursor never reported as set, not even inside a WaitCursor scope. It also expects a pointer
// position of (0, 0) and a refused clipboard image.
TEST(Headless, ScreenFactsFallBackAndPointerCallsDoNothing) {
    ASSERT_FALSE(HasGui());
    EXPECT_EQ(TwipsPerPixelX(), 15.0);
    EXPECT_EQ(TwipsPerPixelY(), 15.0);
    {
        WaitCursor busy;
        EXPECT_FALSE(IsWaitCursor());
    }
    SetWaitCursor(true);
    EXPECT_FALSE(IsWaitCursor());
    EXPECT_EQ(CursorPos(), QPoint(0, 0));
    EXPECT_FALSE(SetClipboardImage(QImage(2, 2, QImage::Format_RGB32)));
}

TEST(Headless, PictureBoxDrawsWithoutDisplayAndSkipsText) {
    // Drawing still works on the image. Print leaves the pixels untouched, and TextWidth reports
    // 0.
    PictureBox box(300, 150); // 20 x 10 pixels
    box.SetBackColor(RGB(0, 0, 255));
    box.Box(15, 15, 45, 30, RGB(255, 0, 0), true);
    EXPECT_EQ(box.Point(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(box.Point(0, 0), RGB(0, 0, 255));
    // A deep copy, so the later comparison is against a snapshot taken before Print.
    const QImage before = box.Image().copy();
    box.SetCurrentY(30);
    box.Print("text");
    EXPECT_EQ(box.Image(), before);
    EXPECT_EQ(box.TextWidth("text"), 0);
}

} // namespace
} // namespace vellora::platform
