/*
 * Checks the screen helpers on a running GUI: twips per pixel derived from the primary screen's
 * logical dots per inch, the wait cursor kept on Qt's override-cursor stack, and images put on the
 * clipboard.
 */
#include "platform/Screen.h"
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

namespace vellora::platform {
namespace {

TEST(Screen, TwipsPerPixelFollowTheScreen) {
    ASSERT_TRUE(HasGui());
    EXPECT_EQ(TwipsPerPixelX(), 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    // 1440 twips per inch / 96 dots per inch = 15.
    EXPECT_EQ(TwipsPerPixelY(), 15.0); // offscreen is 96 dots per inch
}

TEST(Screen, WaitCursorTurnsOnAndPutsBackWhatItFound) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { WaitCursor inner; }
        EXPECT_TRUE(IsWaitCursor()); // the inner one found it on
        SetWaitCursor(false);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        SetWaitCursor(false); // a second "off" does not unbalance Qt's stack
    }
    // The outer guard ending after the explicit off must not pop Qt's stack any further.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(IsWaitCursor());
}

TEST(Screen, ClipboardTakesPictures) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(SetClipboardImage(image));
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), image);
    // A null image is refused.
    EXPECT_FALSE(SetClipboardImage(QImage()));
}

} // namespace
} // namespace vellora::platform
